#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "TempDir.h"
#include "engine/app/DataFolder.h"
#include "engine/app/PlayerPrefs.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using engine::DataFolder;
using engine::PlayerPrefs;

namespace {

class PlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    ASSERT_FALSE(dir.path().empty());
    ASSERT_TRUE(DataFolder::Init(dir.str()));
  }
  // What a new run of the game sees: memory forgotten, the same folder.
  void Restart() {
    engine::Engine::Reset();
    ASSERT_TRUE(DataFolder::Init(dir.str()));
  }
  TempDir dir;
};

TEST_F(PlayerPrefsTest, ValuesSurviveARestartWithTheirTypes) {
  PlayerPrefs::SetInt("LastFinishedLevel", 7);
  PlayerPrefs::SetInt("Negative", -2147483647 - 1);
  PlayerPrefs::SetFloat("Volume", 0.1f);
  PlayerPrefs::SetFloat("Whole", 2.0f);
  PlayerPrefs::SetString("Name", "Шарик \"quoted\"");
  ASSERT_TRUE(PlayerPrefs::Save());
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("LastFinishedLevel"), 7);
  EXPECT_EQ(PlayerPrefs::GetInt("Negative"), -2147483647 - 1);
  EXPECT_EQ(PlayerPrefs::GetFloat("Volume"), 0.1f);
  EXPECT_EQ(PlayerPrefs::GetFloat("Whole"), 2.0f);
  EXPECT_EQ(PlayerPrefs::GetString("Name"), "Шарик \"quoted\"");
  // A float that happens to be whole stays a float: reading it as an int gives the default.
  EXPECT_EQ(PlayerPrefs::GetInt("Whole", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("LastFinishedLevel", "none"), "none");
}

TEST_F(PlayerPrefsTest, DefaultsDeleteAndHasKey) {
  EXPECT_EQ(PlayerPrefs::GetInt("Settings_Sound", 1), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("RateCounter"));
  PlayerPrefs::SetInt("RateCounter", 0);
  EXPECT_TRUE(PlayerPrefs::HasKey("RateCounter"));
  PlayerPrefs::SetString("RateCounter", "x");  // one key, one value: the type follows the last set
  EXPECT_EQ(PlayerPrefs::GetInt("RateCounter", 5), 5);
  PlayerPrefs::SetInt("Other", 3);
  PlayerPrefs::DeleteKey("RateCounter");
  EXPECT_FALSE(PlayerPrefs::HasKey("RateCounter"));
  ASSERT_TRUE(PlayerPrefs::Save());
  Restart();
  EXPECT_FALSE(PlayerPrefs::HasKey("RateCounter"));
  EXPECT_EQ(PlayerPrefs::GetInt("Other"), 3);
  PlayerPrefs::DeleteAll();
  ASSERT_TRUE(PlayerPrefs::Save());
  Restart();
  EXPECT_FALSE(PlayerPrefs::HasKey("Other"));
}

TEST_F(PlayerPrefsTest, UnsavedChangesAreNotWrittenAndResetForgetsThem) {
  PlayerPrefs::SetInt("A", 1);
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::SetInt("A", 2);
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("A"), 1);
}

TEST_F(PlayerPrefsTest, FileIsPrettyJsonOfTheValues) {
  PlayerPrefs::SetInt("Settings_Music", 0);
  PlayerPrefs::SetFloat("F", 0.25f);
  ASSERT_TRUE(PlayerPrefs::Save());
  auto json = nlohmann::json::parse(dir.Read(PlayerPrefs::kFileName));
  EXPECT_EQ(json, nlohmann::json::parse(R"({"F": 0.25, "Settings_Music": 0})"));
  EXPECT_NE(dir.Read(PlayerPrefs::kFileName).find("\n  \"F\""), std::string::npos);
  EXPECT_EQ(dir.Count(), 1) << "no temporary file is left behind";
}

// A crash between writing the temporary file and the rename leaves the temp file next to the
// good one; the good one is what the next run reads, and the next save still works.
TEST_F(PlayerPrefsTest, LeftoverTempFileNeverReplacesTheSavedValues) {
  PlayerPrefs::SetInt("LastFinishedLevel", 9);
  ASSERT_TRUE(PlayerPrefs::Save());
  dir.Write(std::string(PlayerPrefs::kFileName) + ".tmp.Ab12Cd", "{\"LastFinishedLevel\": 1");
  dir.Write("savedata.json.tmp.x9Y8z7", "{\"levelSc");
  // Files of other names are not ours to remove.
  for (const char* other : {"notes.txt.tmp.Ab12Cd", "settings.json.tmp.long123", "settings.json.tmp"})
    dir.Write(other, "kept");
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("LastFinishedLevel"), 9);
  EXPECT_FALSE(dir.Has("settings.json.tmp.Ab12Cd"));
  EXPECT_FALSE(dir.Has("savedata.json.tmp.x9Y8z7"));
  for (const char* other : {"notes.txt.tmp.Ab12Cd", "settings.json.tmp.long123", "settings.json.tmp"})
    EXPECT_EQ(dir.Read(other), "kept") << other;
  PlayerPrefs::SetInt("LastFinishedLevel", 10);
  ASSERT_TRUE(PlayerPrefs::Save());
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("LastFinishedLevel"), 10);
}

TEST_F(PlayerPrefsTest, CorruptFileIsKeptAsideWithItsBytesAndDefaultsAreUsed) {
  const std::string corrupt = "{\"Settings_Sound\": 0,, garbage";
  dir.Write(PlayerPrefs::kFileName, corrupt);
  dir.Write("settings.json.bad", "an earlier bad file");
  engine::LogCapture log;
  EXPECT_EQ(PlayerPrefs::GetInt("Settings_Sound", 1), 1);
  EXPECT_EQ(log.Count("not valid JSON"), 1);
  EXPECT_TRUE(log.Contains("settings.json.bad.1"));
  EXPECT_EQ(dir.Read("settings.json.bad.1"), corrupt);
  EXPECT_EQ(dir.Read("settings.json.bad"), "an earlier bad file");
  EXPECT_FALSE(dir.Has(PlayerPrefs::kFileName));
  // The game goes on and saves new settings normally.
  PlayerPrefs::SetInt("Settings_Sound", 0);
  ASSERT_TRUE(PlayerPrefs::Save());
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("Settings_Sound", 1), 0);
}

TEST_F(PlayerPrefsTest, WrongShapesAreReported) {
  dir.Write(PlayerPrefs::kFileName, "[1, 2]");
  {
    engine::LogCapture log;
    EXPECT_FALSE(PlayerPrefs::HasKey("x"));
    EXPECT_TRUE(log.Contains("not a JSON object"));
    EXPECT_TRUE(dir.Has("settings.json.bad"));
  }
  Restart();
  dir.Write(PlayerPrefs::kFileName, R"({"Good": 4, "List": [1], "Flag": true, "Huge": 99999999999})");
  engine::LogCapture log;
  EXPECT_EQ(PlayerPrefs::GetInt("Good"), 4);
  for (const char* key : {"'List'", "'Flag'", "'Huge'"}) EXPECT_TRUE(log.Contains(key)) << key;
  EXPECT_FALSE(PlayerPrefs::HasKey("Flag"));
}

// Files no run of the game writes: none may abort the start, wrap a number, or flood the log.
TEST_F(PlayerPrefsTest, HostileFilesGiveDefaultsAndKeepTheFileWhenItIsNotJson) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const std::string longText(10'000'000, 'x');
  std::string manyWrong = "{";
  for (int i = 0; i < 1'000'000; ++i) manyWrong += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":[]";
  manyWrong += ",\"Good\":3}";
  struct Case {
    std::string text;
    bool keptAside;      // not JSON the store takes: moved to settings.json.bad
    const char* logged;  // a fragment of the first line about it
  };
  const Case cases[] = {
      {R"({"Good": 3, "Volume": 1e400})", true, "number overflow"},
      {"{\"Good\": 3, \"A\": " + deep + "}", true, "nested deeper than 512 levels"},
      {R"({"Good": 3, "A": 18446744073709551615, "C": 3.5e38})", false, "'A' holds 18446744073709551615"},
      {"{\"Good\": 3, \"" + longText + "\": [1]}", false, "key 'xxxx"},
      {manyWrong, false, "1000000 keys in all were ignored"},
  };
  for (const Case& c : cases) {
    Restart();
    std::filesystem::remove(dir / "settings.json.bad");
    dir.Write(PlayerPrefs::kFileName, c.text);
    engine::LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetInt("Good", 0), c.keptAside ? 0 : 3) << c.logged;
    for (const char* key : {"A", "C", "Volume"}) EXPECT_FALSE(PlayerPrefs::HasKey(key)) << c.logged;
    EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    EXPECT_LE(log.lines().size(), 6u) << c.logged;
    for (const auto& line : log.lines()) EXPECT_LT(line.text.size(), 300u) << c.logged;
    EXPECT_EQ(dir.Has("settings.json.bad"), c.keptAside) << c.logged;
    if (c.keptAside) {
      EXPECT_EQ(dir.Read("settings.json.bad"), c.text);
    }
  }
}

TEST_F(PlayerPrefsTest, NonFiniteFloatIsRefused) {
  engine::LogCapture log;
  PlayerPrefs::SetFloat("F", 1.0f);
  PlayerPrefs::SetFloat("F", std::numeric_limits<float>::infinity());
  EXPECT_EQ(PlayerPrefs::GetFloat("F"), 1.0f);
  EXPECT_TRUE(log.Contains("'F'"));
}

// A file that exists but cannot be read must not be replaced by the defaults of this run.
TEST_F(PlayerPrefsTest, UnreadableFileIsNotOverwritten) {
  std::filesystem::create_directory(dir / PlayerPrefs::kFileName);  // a folder where the file should be
  engine::LogCapture log;
  PlayerPrefs::SetInt("A", 1);
  EXPECT_FALSE(PlayerPrefs::Save());
  EXPECT_TRUE(std::filesystem::is_directory(dir / PlayerPrefs::kFileName));
  EXPECT_TRUE(log.Contains("settings.json"));
}

TEST_F(PlayerPrefsTest, WithoutAFolderValuesLiveInMemory) {
  DataFolder::UseMemory();
  PlayerPrefs::Load();
  PlayerPrefs::SetInt("A", 5);
  EXPECT_TRUE(PlayerPrefs::Save());
  EXPECT_EQ(PlayerPrefs::GetInt("A"), 5);
  EXPECT_EQ(dir.Count(), 0);
}

}  // namespace
