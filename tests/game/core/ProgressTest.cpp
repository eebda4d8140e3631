// The progress file and the settings, on real files in a fresh data folder: the file's exact
// form, reading it back, keeping a damaged file aside, repairing a short list, computing
// levelProgress, and a finish whose write fails.

#include <string>

#include "GameWorld.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/MusicPlayer.h"
#include "game/audio/Sound.h"
#include "game/core/ProgressFile.h"
#include "game/menus/Menu.h"
#include "game/widgets/MenuButton.h"

namespace gametest {
namespace {

using game::Globals;
using game::LevelScores;
using game::ProgressData;
using game::ProgressFile;

class ProgressTest : public GameWorld {
 protected:
  fs::path SaveFile() const { return dataDir / "savedata.json"; }
  /// A file of `slots` entries whose starBig flags are set for `finished`.
  static std::string FileWithFinished(std::initializer_list<int> finished, int slots = 36) {
    ProgressData p = ProgressData::Empty(slots);
    for (int id : finished) p.levelScores[static_cast<size_t>(id)].starBig = true;
    return ProgressFile::ToText(p);
  }
};

TEST_F(ProgressTest, TheFileIsPrettyJsonInSlotOrderAndReadsBack) {
  ProgressData p = ProgressData::Empty(36);
  p.levelScores[1] = {true, true, false};
  p.levelScores[35] = {true, false, true};
  ASSERT_TRUE(ProgressFile::Save(p));
  const std::string text = ReadFile(SaveFile());
  EXPECT_EQ(text.rfind("{\n    \"levelScores\": [\n        {\n            \"starBig\": false,\n"
                       "            \"starNormal\": false,\n            \"starSecret\": false\n        },\n"
                       "        {\n            \"starBig\": true,\n            \"starNormal\": true,\n",
                       0),
            0u)
      << text.substr(0, 300);
  auto back = ProgressFile::Load();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->levelScores, p.levelScores);
}

TEST_F(ProgressTest, MissingMembersReadAsFalseAndOthersAreIgnored) {
  WriteFile(SaveFile(), R"({"levelScores": [{}, {"starBig": true, "bonus": 3}, {"starNormal": "yes"}], "extra": 1})");
  engine::LogCapture log;
  auto p = ProgressFile::Load();
  ASSERT_TRUE(p);
  ASSERT_EQ(p->levelScores.size(), 3u);
  EXPECT_EQ(p->levelScores[1], (LevelScores{true, false, false}));
  EXPECT_EQ(p->levelScores[2], (LevelScores{}));
  EXPECT_TRUE(log.Contains("levelScores[2].starNormal"));
  // JSON of another shape (no "levelScores") is not ours to replace: it is kept aside.
  WriteFile(SaveFile(), R"({"scores": []})");
  EXPECT_FALSE(ProgressFile::Load());
  EXPECT_FALSE(fs::exists(SaveFile()));
  EXPECT_EQ(ReadFile(dataDir / "savedata.json.bad"), R"({"scores": []})");
}

TEST_F(ProgressTest, ADamagedFileIsKeptAsideNeverOverwrittenAndTheGameStartsEmpty) {
  WriteFile(SaveFile(), "{\"levelScores\": [ {\"starBig\": tru");
  Boot();
  EXPECT_EQ(Globals::levelProgress, 0);
  EXPECT_EQ(game::Menu::main->progressData.levelScores.size(), 36u);
  EXPECT_FALSE(fs::exists(SaveFile()));
  EXPECT_EQ(ReadFile(dataDir / "savedata.json.bad"), "{\"levelScores\": [ {\"starBig\": tru");
  // A second damaged file does not replace the first one kept.
  WriteFile(SaveFile(), "[1, 2");
  EXPECT_FALSE(ProgressFile::Load());
  EXPECT_EQ(ReadFile(dataDir / "savedata.json.bad"), "{\"levelScores\": [ {\"starBig\": tru");
  EXPECT_EQ(ReadFile(dataDir / "savedata.json.bad.1"), "[1, 2");
  // So is a file whose list is not a list of objects.
  WriteFile(SaveFile(), R"({"levelScores": 5})");
  EXPECT_FALSE(ProgressFile::Load());
  EXPECT_TRUE(fs::exists(dataDir / "savedata.json.bad.2"));
}

TEST_F(ProgressTest, AShortListIsExtendedWithAllFalseEntries) {
  WriteFile(SaveFile(), FileWithFinished({1, 2}, 5));
  Boot();
  const auto& scores = game::Menu::main->progressData.levelScores;
  ASSERT_EQ(scores.size(), 36u);
  EXPECT_TRUE(scores[2].starBig);
  for (size_t i = 5; i < scores.size(); ++i) EXPECT_EQ(scores[i], LevelScores{}) << i;
  EXPECT_EQ(Globals::levelProgress, 2);
}

TEST_F(ProgressTest, LevelProgressIsTheUnbrokenRunOfFinishedLevels) {
  struct Case {
    std::initializer_list<int> finished;
    int progress;
  };
  const Case cases[] = {{{}, 0}, {{0}, 0}, {{1, 2, 4}, 2}, {{2, 3}, 0}, {{1}, 1}};
  for (const Case& c : cases) {
    ProgressData p = ProgressData::Empty(36);
    for (int id : c.finished) p.levelScores[static_cast<size_t>(id)].starBig = true;
    EXPECT_EQ(p.LevelProgress(), c.progress);
  }
  ProgressData all = ProgressData::Empty(36);
  for (size_t i = 1; i < 36; ++i) all.levelScores[i].starBig = true;
  EXPECT_EQ(all.LevelProgress(), 35);
  // Read at start from the file.
  WriteFile(SaveFile(), FileWithFinished({1, 2, 4}));
  Boot();
  EXPECT_EQ(Globals::levelProgress, 2);
}

TEST_F(ProgressTest, AFailedWriteKeepsTheFlagsInMemoryAndTheNextFinishWritesThem) {
  Boot();
  Load(1);
  // A folder where the file should be: the write cannot replace it.
  fs::create_directories(SaveFile());
  engine::LogCapture log;
  game::GameController::main->Finish();
  EXPECT_TRUE(log.Contains("the progress could not be written"));
  EXPECT_EQ(Globals::gameState, game::State::finish);
  EXPECT_TRUE(game::Menu::main->progressData.levelScores[1].starBig);
  EXPECT_EQ(Globals::levelProgress, 1);

  fs::remove_all(SaveFile());
  game::GameController::main->StopGame();
  game::GameController::main->Finish();
  auto saved = ProgressFile::Load();
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->levelScores[1].starBig);
}

TEST_F(ProgressTest, FinishingAgainNeverClearsAFlag) {
  WriteFile(SaveFile(), [] {
    ProgressData p = ProgressData::Empty(36);
    p.levelScores[1] = {true, true, true};
    return ProgressFile::ToText(p);
  }());
  Boot();
  Load(1);
  game::GameController::main->Finish();  // no star taken in this run
  EXPECT_EQ(game::Menu::main->progressData.levelScores[1], (LevelScores{true, true, true}));
  EXPECT_EQ(ProgressFile::Load()->levelScores[1], (LevelScores{true, true, true}));
}

TEST_F(ProgressTest, StoredSettingsApplyBeforeTheFirstFrame) {
  struct Case {
    bool stored;
    int sound, music;
    float volume;
    bool muted;
  };
  const Case cases[] = {{false, 1, 1, 1.0f, false}, {true, 0, 0, 0.0f, true}, {true, 1, 2, 1.0f, false}};
  for (const Case& c : cases) {
    Restart();
    engine::PlayerPrefs::DeleteAll();
    if (c.stored) {
      engine::PlayerPrefs::SetInt("Settings_Sound", c.sound);
      engine::PlayerPrefs::SetInt("Settings_Music", c.music);
      engine::PlayerPrefs::SetInt("LastFinishedLevel", 3);
    }
    Boot();
    EXPECT_EQ(Globals::settings_Sound, c.sound);
    EXPECT_EQ(Globals::settings_Music, c.music);
    EXPECT_EQ(Globals::settings_Tooltips, 1);
    EXPECT_EQ(Globals::lastFinishedLevel, c.stored ? 3 : 0);
    EXPECT_FLOAT_EQ(game::Sound::mainVolume, c.volume);
    EXPECT_EQ(game::MusicPlayer::main->aSrc->mute(), c.muted) << "music " << c.music;
  }
}

TEST_F(ProgressTest, TheSettingsTogglesApplyAndStoreAllThreeSettings) {
  engine::PlayerPrefs::SetInt("Settings_Tooltips", 0);
  Boot();
  game::Menu& menu = *game::Menu::main;
  // Two-state switches, as the settings screen has them.
  auto toggle = [](const char* name) {
    engine::GameObject* object = engine::GameObject::Create(name, Globals::canvas->transform());
    object->AddComponent<engine::RectTransform>();
    auto* button = object->AddComponent<game::MenuButton>();
    button->buttonType = game::MenuButton::ButtonType::RegularMulti;
    for (const char* state : {"Off", "On"}) button->multiStateObjects.emplace_back(engine::GameObject::Create(state, object->transform()));
    return button;
  };
  menu.mBtn_SettingsSound = toggle("Sound");
  menu.mBtn_SettingsMusic = toggle("Music");
  menu.mBtn_SettingsTooltips = toggle("Tooltips");
  menu.InitSettingsIcons();
  EXPECT_EQ(menu.mBtn_SettingsSound->stateCounter, 1);
  EXPECT_EQ(menu.mBtn_SettingsTooltips->stateCounter, 0);
  EXPECT_FALSE(fs::exists(dataDir / "settings.json") &&
               ReadFile(dataDir / "settings.json").find("Settings_Sound") != std::string::npos)
      << "showing the states saves nothing";

  menu.mBtn_SettingsMusic->stateCounter = 0;  // what a click on the switch leaves
  menu.ChangeSettingsMusic();
  EXPECT_EQ(Globals::settings_Music, 0);
  EXPECT_TRUE(game::MusicPlayer::main->aSrc->mute());
  menu.mBtn_SettingsSound->stateCounter = 0;
  menu.ChangeSettingsSound();
  EXPECT_FLOAT_EQ(game::Sound::mainVolume, 0.0f);

  // All three are on disk, and a new run starts with them.
  const std::string stored = ReadFile(dataDir / "settings.json");
  for (const char* key : {"\"Settings_Sound\": 0", "\"Settings_Music\": 0", "\"Settings_Tooltips\": 0"})
    EXPECT_NE(stored.find(key), std::string::npos) << key << " in " << stored;
  Restart();
  Boot();
  EXPECT_EQ(Globals::settings_Sound, 0);
  EXPECT_EQ(Globals::settings_Music, 0);
  EXPECT_TRUE(game::MusicPlayer::main->aSrc->mute());
}

}  // namespace
}  // namespace gametest
