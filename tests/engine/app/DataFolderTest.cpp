#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "TempDir.h"
#include "engine/app/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using engine::DataFolder;

namespace {

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    ASSERT_FALSE(dir.path().empty());
  }
  /// Runs `body` with files limited to `bytes` (a limit that binds root too; SIGXFSZ ignored),
  /// so a write past it really fails; both are restored after.
  template <class Body>
  static auto UnderFileSizeLimit(rlim_t bytes, Body body) {
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = bytes;
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    auto result = body();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    return result;
  }
  TempDir dir;
};

TEST_F(DataFolderTest, WritesAndReadsWholeFilesInAFolderItCreates) {
  std::string folder = (dir / "a" / "b").string();
  ASSERT_TRUE(DataFolder::Init(folder));
  EXPECT_TRUE(DataFolder::persistent());
  std::string text = "{\n  \"levelScores\": []\n}\n";
  ASSERT_TRUE(DataFolder::WriteText("savedata.json", text));
  ASSERT_TRUE(DataFolder::WriteText("savedata.json", text + "x"));  // replaces
  std::string back;
  ASSERT_TRUE(DataFolder::ReadText("savedata.json", back));
  EXPECT_EQ(back, text + "x");
  EXPECT_EQ(DataFolder::PathOf("savedata.json"), folder + "/savedata.json");
  struct stat st {};
  ASSERT_EQ(::stat((folder + "/savedata.json").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 077, 0u) << "per-user data is private";
}

// Appends add lines to a private file, in a folder or in memory; one that cannot be made is one
// log line and false.
TEST_F(DataFolderTest, AppendsAddToTheEndOfAPrivateFile) {
  for (const bool onDisk : {true, false}) {
    SCOPED_TRACE(onDisk ? "folder" : "memory");
    if (onDisk) ASSERT_TRUE(DataFolder::Init(dir.str()));
    else DataFolder::UseMemory();
    ASSERT_TRUE(DataFolder::AppendText("events.jsonl", "{\"a\":1}\n"));
    ASSERT_TRUE(DataFolder::AppendText("events.jsonl", "{\"a\":2}\n"));
    std::string back;
    ASSERT_TRUE(DataFolder::ReadText("events.jsonl", back));
    EXPECT_EQ(back, "{\"a\":1}\n{\"a\":2}\n");
  }
  struct stat st {};
  ASSERT_EQ(::stat((dir / "events.jsonl").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 077, 0u);
  ASSERT_TRUE(DataFolder::Init(dir.str()));
  std::filesystem::create_directory(dir / "taken.jsonl");
  engine::LogCapture log;
  EXPECT_FALSE(DataFolder::AppendText("taken.jsonl", "x\n"));
  EXPECT_EQ(log.Count("cannot open"), 1);
  EXPECT_FALSE(DataFolder::AppendText("../out.jsonl", "x\n")) << "plain names only";
}

TEST_F(DataFolderTest, MissingFileIsAQuietFalse) {
  ASSERT_TRUE(DataFolder::Init(dir.str()));
  engine::LogCapture log;
  std::string out = "unchanged";
  EXPECT_FALSE(DataFolder::ReadText("savedata.json", out));
  EXPECT_EQ(out, "unchanged");
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(DataFolderTest, RefusesNamesThatLeaveTheFolder) {
  ASSERT_TRUE(DataFolder::Init((dir / "data").string()));
  dir.Write("x", "outside");
  for (const char* name : {"../x", "..", "a/b", "/etc/passwd", "a\\b", "", "x..y"}) {
    engine::LogCapture log;
    std::string out;
    EXPECT_FALSE(DataFolder::ReadText(name, out)) << name;
    EXPECT_FALSE(DataFolder::WriteText(name, "text")) << name;
    EXPECT_TRUE(log.Contains("refused file name")) << name;
  }
  EXPECT_EQ(dir.Read("x"), "outside");
  EXPECT_TRUE(DataFolder::IsValidName("savedata.json"));
  EXPECT_TRUE(DataFolder::IsValidName(".hidden"));
}

TEST_F(DataFolderTest, FolderThatCannotBeCreatedFallsBackToMemory) {
  dir.Write("file", "a plain file stands where the folder should be");
  engine::LogCapture log;
  EXPECT_FALSE(DataFolder::Init((dir / "file" / "data").string()));
  EXPECT_EQ(log.Count("cannot be created"), 1);
  EXPECT_FALSE(DataFolder::persistent());
  ASSERT_TRUE(DataFolder::WriteText("savedata.json", "kept in memory"));
  std::string out;
  ASSERT_TRUE(DataFolder::ReadText("savedata.json", out));
  EXPECT_EQ(out, "kept in memory");
  EXPECT_EQ(dir.Count(), 1);
  engine::Engine::Reset();
  EXPECT_FALSE(DataFolder::ReadText("savedata.json", out)) << "Reset forgets the in-memory files";
}

// A failed write reports and leaves the old file whole. The failure is made real with a file
// size limit (it binds root too): the new text cannot be written past it.
TEST_F(DataFolderTest, FailedWriteKeepsTheOldFile) {
  ASSERT_TRUE(DataFolder::Init(dir.str()));
  ASSERT_TRUE(DataFolder::WriteText("savedata.json", "old"));
  engine::LogCapture log;
  const bool written = UnderFileSizeLimit(64, [] { return DataFolder::WriteText("savedata.json", std::string(4096, 'n')); });
  EXPECT_FALSE(written);
  EXPECT_TRUE(log.Contains("cannot write"));
  EXPECT_EQ(dir.Read("savedata.json"), "old");
  EXPECT_EQ(dir.Count(), 1) << "the temporary file is removed";
}

TEST_F(DataFolderTest, KeepAsideNumbersRatherThanReplaces) {
  ASSERT_TRUE(DataFolder::Init(dir.str()));
  for (const char* text : {"first", "second", "third"}) {
    ASSERT_TRUE(DataFolder::WriteText("settings.json", text));
    EXPECT_FALSE(DataFolder::KeepAside("settings.json", ".bad").empty());
  }
  EXPECT_EQ(dir.Read("settings.json.bad"), "first");
  EXPECT_EQ(dir.Read("settings.json.bad.1"), "second");
  EXPECT_EQ(dir.Read("settings.json.bad.2"), "third");
  EXPECT_FALSE(dir.Has("settings.json"));
}

}  // namespace

namespace {

// Two games on one folder: the one that came second reads but never writes, so the first one's
// finishes are never replaced by an older progress.
TEST_F(DataFolderTest, ASecondGameOnTheFolderReadsButNeverWrites) {
  dir.Write("savedata.json", "first game's progress");
  // The other game: a separate open of the lock file, holding it as a running game does.
  const int other = ::open((dir / DataFolder::kLockName).c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  dir.Write("savedata.json.tmp.Ab12Cd", "the other game's write in progress");
  {
    engine::LogCapture log;
    ASSERT_TRUE(DataFolder::Init(dir.str()));
    EXPECT_TRUE(DataFolder::readOnly());
    EXPECT_TRUE(log.Contains("in use by another running game"));
    std::string text;
    ASSERT_TRUE(DataFolder::ReadText("savedata.json", text));
    EXPECT_EQ(text, "first game's progress");
    EXPECT_FALSE(DataFolder::WriteText("savedata.json", "second game's progress"));
    EXPECT_FALSE(DataFolder::WriteText("savedata.json", "again"));
    EXPECT_EQ(log.Count("is not saved: another running game holds the data folder"), 1);
    EXPECT_EQ(DataFolder::KeepAside("savedata.json", ".bad"), "");
  }
  EXPECT_EQ(dir.Read("savedata.json"), "first game's progress");
  EXPECT_TRUE(dir.Has("savedata.json.tmp.Ab12Cd")) << "another game's temporary file is left alone";
  // Once the other game has gone, the folder is this game's.
  ::close(other);
  ASSERT_TRUE(DataFolder::Init(dir.str()));
  EXPECT_FALSE(DataFolder::readOnly());
  EXPECT_FALSE(dir.Has("savedata.json.tmp.Ab12Cd"));
  EXPECT_TRUE(DataFolder::WriteText("savedata.json", "second game's progress"));
  EXPECT_EQ(dir.Read("savedata.json"), "second game's progress");
}

}  // namespace

namespace {

// The folder of an empty --data-dir follows XDG, and the files of SDL's doubled-name folder
// that earlier builds used are moved there once, leaving nothing behind.
class DataFolderHomeTest : public DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    ::setenv("HOME", dir.str().c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");
  }
  void TearDown() override {
    engine::Engine::Reset();  // releases the lock before the folder goes
    for (const auto& [name, value] : saved_) value ? (void)::setenv(name, value->c_str(), 1) : (void)::unsetenv(name);
  }
  std::filesystem::path Old() const { return dir / ".local/share/Wobble/Wobble"; }
  std::filesystem::path New() const { return dir / ".local/share/wobble"; }
  void WriteOld(const std::string& name, const std::string& text) const {
    std::filesystem::create_directories(Old());
    std::ofstream(Old() / name, std::ios::binary) << text;
  }
  static std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(DataFolderHomeTest, DefaultFolderFollowsXdgDataHome) {
  EXPECT_EQ(DataFolder::DefaultPath(), New().string());
  ::setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
  EXPECT_EQ(DataFolder::DefaultPath(), (dir / "xdg/wobble").string());
  ::setenv("XDG_DATA_HOME", "relative/path", 1);  // invalid by the XDG rules
  EXPECT_EQ(DataFolder::DefaultPath(), New().string());
  ::unsetenv("XDG_DATA_HOME");
  ASSERT_TRUE(DataFolder::Init());
  EXPECT_EQ(DataFolder::path(), New().string());
  EXPECT_TRUE(DataFolder::WriteText("savedata.json", "{}"));
  EXPECT_TRUE(std::filesystem::exists(New() / "savedata.json"));
  EXPECT_FALSE(std::filesystem::exists(dir / ".local/share/Wobble")) << "the old folder is never made";
}

TEST_F(DataFolderHomeTest, OldFolderIsMovedOnceAndRemoved) {
  WriteOld("savedata.json", "progress");
  WriteOld("settings.json", "settings");
  WriteOld("savedata.json.bad", "damaged, kept aside");
  WriteOld("settings.json.tmp.Ab12Cd", "an interrupted write");
  WriteOld("lock", "");
  engine::LogCapture log;
  ASSERT_TRUE(DataFolder::Init());
  EXPECT_EQ(DataFolder::path(), New().string());
  EXPECT_EQ(ReadFile(New() / "savedata.json"), "progress");
  EXPECT_EQ(ReadFile(New() / "settings.json"), "settings");
  EXPECT_EQ(ReadFile(New() / "savedata.json.bad"), "damaged, kept aside");
  EXPECT_FALSE(std::filesystem::exists(New() / "settings.json.tmp.Ab12Cd"));
  EXPECT_TRUE(log.Contains("moved 3 file(s)"));
  EXPECT_FALSE(std::filesystem::exists(dir / ".local/share/Wobble")) << "the doubled folder is gone";
  struct stat st {};
  ASSERT_EQ(::stat((New() / "savedata.json").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 077, 0u);

  engine::Engine::Reset();
  WriteOld("savedata.json", "stale copy");  // a file of a name the new folder has is never taken
  ASSERT_TRUE(DataFolder::Init());
  EXPECT_EQ(ReadFile(New() / "savedata.json"), "progress");
  EXPECT_EQ(ReadFile(Old() / "savedata.json"), "stale copy");
}

// A copy that cannot be written (a file size limit, which binds root too) moves nothing: the
// copies already made are removed, the old files stay whole and this run uses them.
TEST_F(DataFolderHomeTest, FailedMoveKeepsTheOldFilesAndUsesThem) {
  WriteOld("analytics.jsonl", "small");
  WriteOld("savedata.json", std::string(8192, 'p'));
  engine::LogCapture log;
  const bool persistent = UnderFileSizeLimit(1024, [] { return DataFolder::Init(); });
  EXPECT_TRUE(persistent);
  EXPECT_TRUE(log.Contains("cannot move 'savedata.json'"));
  EXPECT_EQ(DataFolder::path(), Old().string()) << "this run goes on with the old files";
  EXPECT_EQ(ReadFile(Old() / "savedata.json"), std::string(8192, 'p'));
  EXPECT_EQ(ReadFile(Old() / "analytics.jsonl"), "small");
  EXPECT_FALSE(std::filesystem::exists(New() / "analytics.jsonl")) << "the copy made before the failure is removed";

  engine::Engine::Reset();  // the next start, without the limit, moves them
  ASSERT_TRUE(DataFolder::Init());
  EXPECT_EQ(DataFolder::path(), New().string());
  EXPECT_EQ(ReadFile(New() / "savedata.json"), std::string(8192, 'p'));
  EXPECT_FALSE(std::filesystem::exists(Old()));
}

}  // namespace
