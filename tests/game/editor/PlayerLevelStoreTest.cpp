// The player's levels on real files: safe names, drafts saved whole, a broken file listed as
// broken and kept, the store in the data folder and never in the shipped content.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/app/DataFolder.h"
#include "game/editor/LevelEditor.h"
#include "game/editor/PlayerLevelStore.h"

namespace {

namespace fs = std::filesystem;
using game::PlayerLevelInfo;
using game::PlayerLevelStore;

// Gives each test its own folder under the system's temporary directory and shares helpers that
// load a shipped level and read a file's bytes. The folder is named but not created, so a test
// starts with nothing on disk and either the store or the test itself has to make it.
class PlayerLevelStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run at the same time out of each other's
    // files.
    root_ = fs::temp_directory_path() / ("wobble_editor_store_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process id and test name may have left.
    fs::remove_all(root_);
  }
  void TearDown() override {
    // The data folder is global state, and one test points it at root_. It goes back to memory
    // before the files are deleted, so no later test inherits a folder that is gone.
    engine::DataFolder::UseMemory();
    fs::remove_all(root_);
  }
  static game::EditorDocument Shipped(int n) {
    game::EditorDocument doc;
    std::string error;
    // A load failure is recorded without ending the test, and the document is returned either way.
    EXPECT_TRUE(doc.LoadFile(fs::path(WOBBLE_CONTENT_DIR) / "levels" / ("Level" + std::to_string(n) + ".json"), error));
    return doc;
  }
  static std::string Text(const fs::path& file) {
    // Binary mode keeps the bytes as they are on disk, so two results can be compared exactly. A
    // file that cannot be opened reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path root_;
};

TEST_F(PlayerLevelStoreTest, NamesFromTheUserBecomeSafeFileNames) {
  const struct {
    // std::string rather than const char*, so that the row with a NUL inside keeps all 8 of its
    // bytes instead of ending at "nul".
    std::string typed, file;
  } cases[] = {
      {"My level", "My_level.json"},
      {"../../etc/passwd", "etc_passwd.json"},
      {"/abs/path", "abs_path.json"},
      {"a\\b", "a_b.json"},
      {"..", "level.json"},
      {".hidden", "hidden.json"},
      {"", "level.json"},
      {"dots...and spaces  ", "dots_and_spaces.json"},
      {"Уровень 1", "Уровень_1.json"},
      {std::string("bad\xff\xfe utf8"), "bad_utf8.json"},
      {std::string("nul\0byte", 8), "nul_byte.json"},
      {std::string(100, 'x'), std::string(64, 'x') + ".json"},
      // Cut at a whole character: 33 two-byte letters are 66 bytes, 32 fit.
      {[] {
         std::string s;
         for (int i = 0; i < 33; ++i) s += "ж";
         return s;
       }(),
       [] {
         std::string s;
         for (int i = 0; i < 32; ++i) s += "ж";
         return s + ".json";
       }()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlayerLevelStore::SafeFileName(c.typed), c.file) << c.typed;
    // Ties the two functions together: whatever SafeFileName is expected to produce has to be
    // accepted by IsValidFileName.
    EXPECT_TRUE(PlayerLevelStore::IsValidFileName(c.file)) << c.file;
  }
  // Covers a path separator, a leading dot, a wrong extension, an empty stem and a double dot
  // inside the name.
  for (const char* refused : {"../x.json", "a/b.json", ".x.json", "x.txt", ".json", "a..b.json"})
    EXPECT_FALSE(PlayerLevelStore::IsValidFileName(refused)) << refused;
  const PlayerLevelStore store(root_.string());
  // A refused name gives an empty path, so callers have nothing that points outside the folder.
  EXPECT_TRUE(store.PathOf("../x.json").empty());
}

TEST_F(PlayerLevelStoreTest, SavesLevelsAndDraftsWholeAndListsThem) {
  const PlayerLevelStore store((root_ / "levels").string());
  EXPECT_TRUE(store.List().empty());  // no folder yet
  std::string error;
  PlayerLevelInfo info;
  game::LevelEditor editor(Shipped(12));
  ASSERT_TRUE(store.Save("Good.json", editor.document(), error, &info)) << error;
  EXPECT_EQ(info.state, PlayerLevelInfo::State::Ok);
  // A self-crossing rock: still saved, as a draft, with the problem.
  editor.MovePoint(editor.document().FindByName("Cliff")->id, 0, {-3.0, -1.2});
  // "Good.json" is on disk by now, so the free name gets the suffix -2.
  const std::string draftName = store.FreeFileName("Good");
  EXPECT_EQ(draftName, "Good-2.json");
  ASSERT_TRUE(store.Save(draftName, editor.document(), error, &info)) << error;
  EXPECT_EQ(info.state, PlayerLevelInfo::State::Draft);
  ASSERT_FALSE(info.problems.empty());
  EXPECT_EQ(info.problems[0].object, "Cliff");

  const std::vector<PlayerLevelInfo> list = store.List();
  ASSERT_EQ(list.size(), 2u);
  // "Good-2.json" comes before "Good.json" because '-' (45) sorts before '.' (46).
  EXPECT_EQ(list[0].fileName, "Good-2.json");
  EXPECT_EQ(list[0].state, PlayerLevelInfo::State::Draft);
  // The title is the file name without its extension, although the document came from
  // Level12.json.
  EXPECT_EQ(list[1].title, "Good");
  EXPECT_EQ(list[1].state, PlayerLevelInfo::State::Ok);
  game::EditorDocument back;
  ASSERT_TRUE(store.Load(draftName, back, error)) << error;
  // Compares the whole document, so a draft has to come back with its fault intact, not repaired
  // or trimmed.
  EXPECT_EQ(back.ToJson(), editor.document().ToJson());
  // No temporary file is left beside the saved ones.
  int files = 0;
  for (const auto& entry : fs::directory_iterator(root_ / "levels")) files += entry.is_regular_file();
  EXPECT_EQ(files, 2);
  EXPECT_TRUE(store.Remove("Good.json"));
  // A second removal finds no file and reports false.
  EXPECT_FALSE(store.Remove("Good.json"));
}

TEST_F(PlayerLevelStoreTest, ABrokenFileIsListedAsBrokenAndKept) {
  const fs::path folder = root_ / "levels";
  // Made by hand, because the files below are written without going through the store.
  fs::create_directories(folder);
  const struct {
    const char* file;
    // The text of deep.json is 100,000 opening brackets and as many closing ones. The brackets
    // balance, so it has to be refused for its depth, not its syntax.
    std::string text;
    const char* why;
  } broken[] = {
      {"cut.json", "{\"name\": \"Level\", \"comp", "not JSON"},
      {"rock.json", R"({"name": "Rock", "components": []})", "has no Level component"},
      {"array.json", "[1, 2, 3]", "not a level"},
      {"empty.json", "", "not JSON"},
      {"deep.json", std::string(100000, '[') + std::string(100000, ']'), "nested deeper than"},
  };
  // Each stream is a temporary that closes at the end of its statement, so the bytes are on disk
  // before the store lists them.
  for (const auto& b : broken) std::ofstream(folder / b.file, std::ios::binary) << b.text;
  fs::create_directories(folder / "folder.json");  // not a file
  std::ofstream(folder / "notes.txt") << "not a level file";
  const PlayerLevelStore store(folder.string());
  const std::vector<PlayerLevelInfo> list = store.List();
  // notes.txt is not counted: a file without the .json extension is left out, while a folder that
  // has it is listed.
  ASSERT_EQ(list.size(), 6u);  // the five and the folder
  for (const auto& b : broken) {
    // Looks each entry up by name, so this test does not depend on the order of the list.
    const auto it = std::find_if(list.begin(), list.end(), [&](const PlayerLevelInfo& i) { return i.fileName == b.file; });
    ASSERT_NE(it, list.end()) << b.file;
    EXPECT_EQ(it->state, PlayerLevelInfo::State::Broken) << b.file;
    EXPECT_NE(it->error.find(b.why), std::string::npos) << it->error;
  }
  // Saving over a broken file needs the user's say; the file is unchanged until then.
  std::string error;
  EXPECT_FALSE(store.Save("cut.json", Shipped(3), error));
  EXPECT_NE(error.find("it is kept"), std::string::npos) << error;
  // The refused save must not have touched a byte; broken[0] is the cut.json row.
  EXPECT_EQ(Text(folder / "cut.json"), broken[0].text);
  ASSERT_TRUE(store.Save("cut.json", Shipped(3), error, nullptr, /*replaceBroken=*/true)) << error;
  EXPECT_EQ(store.Inspect("cut.json").state, PlayerLevelInfo::State::Ok);
}

TEST_F(PlayerLevelStoreTest, LivesInTheDataFolderOrNowhere) {
  engine::DataFolder::UseMemory();
  const PlayerLevelStore memory = PlayerLevelStore::InDataFolder();
  // With the data folder in memory the store has no place on disk: saving fails and the list is
  // empty, instead of files landing somewhere else.
  EXPECT_FALSE(memory.usable());
  std::string error;
  EXPECT_FALSE(memory.Save("a.json", Shipped(1), error));
  EXPECT_TRUE(memory.List().empty());
  ASSERT_TRUE(engine::DataFolder::Init(root_.string()));
  // A new store is taken after Init, because `memory` was made while there was no folder.
  const PlayerLevelStore store = PlayerLevelStore::InDataFolder();
  EXPECT_EQ(fs::path(store.folder()), root_ / "levels");
  ASSERT_TRUE(store.Save("a.json", Shipped(1), error)) << error;
  EXPECT_TRUE(fs::is_regular_file(root_ / "levels" / "a.json"));
}

}  // namespace

namespace {

// A rename moves the file whole under the typed name made safe, leaves nothing under the old
// one, refuses a name another level has (both files untouched) and changes nothing for a name
// that cleans to the same file.
TEST_F(PlayerLevelStoreTest, RenameMovesTheFileWholeAndRefusesATakenName) {
  PlayerLevelStore store((root_ / "levels").string());
  std::string error, renamed;
  // Two different levels, so the byte comparisons at the end would show a file that was swapped or
  // overwritten.
  ASSERT_TRUE(store.Save("First.json", Shipped(4), error)) << error;
  ASSERT_TRUE(store.Save("Second.json", Shipped(5), error)) << error;
  const std::string first = Text(root_ / "levels/First.json"), second = Text(root_ / "levels/Second.json");

  // The rows run in order on the same files, and each builds on the last: First.json becomes
  // Big_cave.json, which the next three rows start from. Reordering them breaks the expectations.
  const struct {
    std::string from, typed;
    PlayerLevelStore::Renamed result;
    // What `renamed` holds afterwards: the new name when done, the same name when unchanged, the
    // other level's name when taken, and the name passed in when failed.
    std::string after;
  } cases[] = {
      {"First.json", "../Big cave!", PlayerLevelStore::Renamed::Done, "Big_cave.json"},
      {"Big_cave.json", "Big cave", PlayerLevelStore::Renamed::Unchanged, "Big_cave.json"},
      {"Big_cave.json", "Second", PlayerLevelStore::Renamed::Taken, "Second.json"},
      {"Big_cave.json", "Пещера", PlayerLevelStore::Renamed::Done, "Пещера.json"},
      {"Gone.json", "Other", PlayerLevelStore::Renamed::Failed, "Gone.json"},
      {"../First.json", "Other", PlayerLevelStore::Renamed::Failed, "../First.json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from + " -> " + c.typed);
    EXPECT_EQ(store.Rename(c.from, c.typed, renamed, error), c.result);
    EXPECT_EQ(renamed, c.after);
  }
  std::vector<std::string> names;
  for (const PlayerLevelInfo& info : store.List()) names.push_back(info.fileName);
  // The exact list shows that neither First.json nor Big_cave.json was left behind.
  EXPECT_EQ(names, (std::vector<std::string>{"Second.json", "Пещера.json"}));
  // Still the bytes of First.json after two renames, so a rename does not rewrite the level.
  EXPECT_EQ(Text(root_ / "levels/Пещера.json"), first);
  EXPECT_EQ(Text(root_ / "levels/Second.json"), second);
  EXPECT_EQ(store.List()[1].title, "Пещера");
}

// Delete takes a level or a broken file, only inside the store; a shipped level is never a
// file of it.
TEST_F(PlayerLevelStoreTest, RemoveDeletesOnlyTheStoresOwnFiles) {
  PlayerLevelStore store((root_ / "levels").string());
  std::string error;
  ASSERT_TRUE(store.Save("Mine.json", Shipped(2), error)) << error;
  { std::ofstream(root_ / "levels/Broken.json") << "{\"children\": ["; }
  { std::ofstream(root_ / "outside.json") << "{}"; }
  // Confirms the file counts as broken first, so the removal below really tests that case. Unlike
  // Save, Remove takes no extra flag for it.
  ASSERT_EQ(store.Inspect("Broken.json").state, PlayerLevelInfo::State::Broken);
  EXPECT_TRUE(store.Remove("Broken.json"));
  EXPECT_TRUE(store.Remove("Mine.json"));
  EXPECT_FALSE(store.Remove("Mine.json"));
  // outside.json exists one folder above the store, so following the ".." would find a real file
  // to delete; the next check shows it is still there.
  EXPECT_FALSE(store.Remove("../outside.json"));
  EXPECT_TRUE(fs::exists(root_ / "outside.json"));
  EXPECT_TRUE(store.List().empty());
  // Level2.json is the level Mine.json was saved from, and removing the copy leaves it in place.
  EXPECT_TRUE(fs::exists(fs::path(WOBBLE_CONTENT_DIR) / "levels/Level2.json"));
}

}  // namespace
