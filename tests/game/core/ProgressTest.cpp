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

// Puts files under dataDir, boots the game or calls ProgressFile directly, and then compares what
// is on disk with the flags in Menu::main->progressData and with Globals::levelProgress. A file
// has to be in place before Boot(), because that is when the game reads it. Load(1) followed by
// GameController's Finish() stands for winning level 1, and the file is read back to see what that
// left. The settings cases work the same way through PlayerPrefs, with Restart() separating one
// run from the next.
class ProgressTest : public GameWorld {
 protected:
  fs::path SaveFile() const { return dataDir / "savedata.json"; }
  /// A file of `slots` entries whose starBig flags are set for `finished`.
  static std::string FileWithFinished(std::initializer_list<int> finished, int slots = 36) {
    // The ids index the list directly with no range check, so each must be below `slots`. For {1,
    // 2} and 5 slots, entries 1 and 2 get the flag and 0, 3 and 4 stay false.
    ProgressData p = ProgressData::Empty(slots);
    for (int id : finished) p.levelScores[static_cast<size_t>(id)].starBig = true;
    return ProgressFile::ToText(p);
  }
  // The first entry is written before the loop, which therefore starts at 1: n = 3 gives
  // "{},{},{}". An n of 0 would still give one entry.
  static std::string ManyEntries(size_t n) {
    std::string text = "{\"levelScores\": [{}";
    for (size_t i = 1; i < n; ++i) text += ",{}";
    return text + "]}";
  }
};

TEST_F(ProgressTest, TheFileIsPrettyJsonInSlotOrderAndReadsBack) {
  ProgressData p = ProgressData::Empty(36);
  // The values are starBig, starNormal and starSecret, in that order. Slots 1 and 35 are the
  // lowest and highest a level id can use in a list of 36.
  p.levelScores[1] = {true, true, false};
  p.levelScores[35] = {true, false, true};
  ASSERT_TRUE(ProgressFile::Save(p));
  const std::string text = ReadFile(SaveFile());
  // Searching backwards from position 0 can only match at the very start, so a result of 0 means
  // the text begins with this. It pins the four-space indent, the member order, and slot 0 coming
  // before slot 1.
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
  // One entry for each tolerated case: no members at all, a member the game does not know, and a
  // flag of the wrong type.
  WriteFile(SaveFile(), R"({"levelScores": [{}, {"starBig": true, "bonus": 3}, {"starNormal": "yes"}], "extra": 1})");
  engine::LogCapture log;
  auto p = ProgressFile::Load();
  ASSERT_TRUE(p);
  ASSERT_EQ(p->levelScores.size(), 3u);
  EXPECT_EQ(p->levelScores[1], (LevelScores{true, false, false}));
  // The string "yes" reads as false instead of failing the load, and the entry still counts, so
  // later slots keep their index.
  EXPECT_EQ(p->levelScores[2], (LevelScores{}));
  EXPECT_TRUE(log.Contains("levelScores[2].starNormal"));
  // JSON of another shape (no "levelScores") is not ours to replace: it is kept aside.
  WriteFile(SaveFile(), R"({"scores": []})");
  EXPECT_FALSE(ProgressFile::Load());
  EXPECT_FALSE(fs::exists(SaveFile()));
  EXPECT_EQ(ReadFile(dataDir / "savedata.json.bad"), R"({"scores": []})");
}

TEST_F(ProgressTest, ADamagedFileIsKeptAsideNeverOverwrittenAndTheGameStartsEmpty) {
  // The text breaks off inside the word true, so it cannot be parsed at all.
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
  // When ".bad" is taken, a number is added, counting up from 1. The third file below therefore
  // ends in ".bad.2".
  EXPECT_EQ(ReadFile(dataDir / "savedata.json.bad.1"), "[1, 2");
  // So is a file whose list is not a list of objects.
  WriteFile(SaveFile(), R"({"levelScores": 5})");
  EXPECT_FALSE(ProgressFile::Load());
  EXPECT_TRUE(fs::exists(dataDir / "savedata.json.bad.2"));
}

// Files no run of the game writes. Each one that is not understood is kept aside as it is, the
// game starts with empty progress, and the next finish writes a new file.
TEST_F(ProgressTest, HostileFilesAreKeptAsideAndTheNextFinishWritesANewFile) {
  // The brackets balance, so the depth is the only thing wrong with it; a reader that recursed
  // once per level without a limit could run out of stack here.
  const std::string deep = "{\"levelScores\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
  // Each pair holds the file's text and a piece of the reason the log must give.
  const std::pair<std::string, const char*> cases[] = {
      {R"({"levelScores": [{"starBig": 1e400}]})", "number overflow"},
      {deep, "nested deeper than 512 levels"},
      {R"({"scores": [{"starBig": true}]})", "no \"levelScores\""},
      {R"({"levelScores": null})", "\"levelScores\" is not an array"},
      {ManyEntries(ProgressFile::kMaxEntries + 1), "more than 10000"},
  };
  for (const auto& [text, why] : cases) {
    // Clearing the whole folder frees the plain ".bad" name for every case; otherwise the second
    // case would end up in ".bad.1" and the check on the kept text would read the first case's
    // file.
    fs::remove_all(dataDir);
    WriteFile(SaveFile(), text);
    engine::LogCapture log;
    Boot();
    EXPECT_TRUE(log.Contains("savedata.json: not a valid progress file: ")) << why;
    EXPECT_TRUE(log.Contains(why)) << why;
    EXPECT_EQ(ReadFile(dataDir / "savedata.json.bad"), text) << why;
    EXPECT_EQ(Globals::levelProgress, 0);
    // The damaged file has been moved away by now, so its old name is free for the finish to write
    // to.
    Load(1);
    game::GameController::main->Finish();
    ASSERT_TRUE(ProgressFile::Load()) << why;
    EXPECT_TRUE(ProgressFile::Load()->levelScores[1].starBig) << why;
    // Checked a second time because the finish has written since, and that must not disturb the
    // kept copy.
    EXPECT_EQ(ReadFile(dataDir / "savedata.json.bad"), text) << why;
  }
}

TEST_F(ProgressTest, AFileThatCannotBeReadIsKeptAside) {
  // This makes savedata.json itself a folder. The child inside it shows below that the folder was
  // moved whole, with its contents.
  fs::create_directories(SaveFile() / "inside");  // where the file should be: not a file to read
  Boot();
  EXPECT_TRUE(fs::is_directory(dataDir / "savedata.json.bad" / "inside"));
  Load(1);
  game::GameController::main->Finish();
  EXPECT_TRUE(ProgressFile::Load()->levelScores[1].starBig);
}

// With every ".bad" name taken the damaged file stays where it is, and no finish replaces it.
TEST_F(ProgressTest, WithNoFreeNameADamagedFileIsNeverWrittenOver) {
  WriteFile(SaveFile(), "{\"levelScores\": [tru");
  WriteFile(dataDir / "savedata.json.bad", "older");
  // Together with the plain ".bad" above, this takes 1000 names, the last being ".bad.999".
  for (int n = 1; n < 1000; ++n) WriteFile(dataDir / ("savedata.json.bad." + std::to_string(n)), "older");
  engine::LogCapture log;
  Boot();
  EXPECT_TRUE(log.Contains("could not be moved aside"));
  Load(1);
  game::GameController::main->Finish();
  // The refusal concerns only the disk: the finish still sets the flag in memory, and
  // levelProgress follows from that.
  EXPECT_TRUE(log.Contains("savedata.json: not written"));
  EXPECT_TRUE(game::Menu::main->progressData.levelScores[1].starBig) << "kept in memory";
  EXPECT_EQ(Globals::levelProgress, 1);
  EXPECT_EQ(ReadFile(SaveFile()), "{\"levelScores\": [tru");
}

TEST_F(ProgressTest, FlagsOfTheWrongTypeLogACountAndTheFirstFew) {
  std::string text = "{\"levelScores\": [";
  // 18446744073709551616 is 2 to the power 64, one more than an unsigned 64-bit integer can hold.
  // Two wrong flags in each of 5000 entries make the 10000 counted below, while the entries
  // themselves stay under the limit.
  for (int i = 0; i < 5000; ++i) text += std::string(i ? "," : "") + R"({"starBig": 18446744073709551616, "starNormal": "x"})";
  WriteFile(SaveFile(), text + "]}");
  engine::LogCapture log;
  auto p = ProgressFile::Load();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->levelScores.size(), 5000u);
  EXPECT_EQ(p->levelScores[0], LevelScores{});
  EXPECT_EQ(log.Count("expected true or false"), 5);
  EXPECT_TRUE(log.Contains("10000 flags in all are not true or false"));
  // Five lines for single flags and one for the total, so a badly damaged file cannot flood the
  // log.
  EXPECT_EQ(log.lines().size(), 6u);
}

// An id no slot has (a content error, reported at load) neither crashes the finish nor grows
// the file.
TEST_F(ProgressTest, AFinishOfALevelIdOutsideTheSlotsIsNotSaved) {
  Boot();
  // Slot 0 belongs to no level, -7 would index before the list, 36 is one past its end, and
  // 2147483647 is the largest 32-bit int, where adding one would overflow.
  for (int id : {0, -7, 36, 2147483647}) {
    Load(1);
    // Changed after loading, so that a real level is running and only its id is wrong.
    game::Level::current->id = id;
    engine::LogCapture log;
    game::GameController::main->Finish();
    EXPECT_TRUE(log.Contains("level id " + std::to_string(id) + " is outside 1..35")) << id;
    EXPECT_EQ(game::Menu::main->progressData.levelScores.size(), 36u) << id;
    EXPECT_EQ(Globals::levelProgress, 0) << id;
    EXPECT_FALSE(fs::exists(SaveFile())) << id;
    game::GameController::main->StopGame();
  }
}

TEST_F(ProgressTest, AShortListIsExtendedWithAllFalseEntries) {
  // Five entries cover slots 0 to 4, so the check further down starts at 5, the first slot that
  // had to be added.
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
  // Counting starts at level 1 and stops at the first gap: {1, 2, 4} gives 2 because 3 is missing,
  // {2, 3} gives 0 because 1 is missing, and slot 0 adds nothing.
  const Case cases[] = {{{}, 0}, {{0}, 0}, {{1, 2, 4}, 2}, {{2, 3}, 0}, {{1}, 1}};
  for (const Case& c : cases) {
    ProgressData p = ProgressData::Empty(36);
    for (int id : c.finished) p.levelScores[static_cast<size_t>(id)].starBig = true;
    EXPECT_EQ(p.LevelProgress(), c.progress);
  }
  ProgressData all = ProgressData::Empty(36);
  // With no gap to stop at, the count has to end with the list itself, at 35.
  for (size_t i = 1; i < 36; ++i) all.levelScores[i].starBig = true;
  EXPECT_EQ(all.LevelProgress(), 35);
  // Read at start from the file.
  WriteFile(SaveFile(), FileWithFinished({1, 2, 4}));
  Boot();
  EXPECT_EQ(Globals::levelProgress, 2);
}

TEST_F(ProgressTest, AFailedWriteKeepsTheFlagsInMemoryAndTheNextFinishWritesThem) {
  // The boot has to come before the folder is made. A folder found at load is moved aside, as an
  // earlier test shows, and the write would then succeed.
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

  // With the folder gone the name is free again, so the same finish can now reach the disk.
  fs::remove_all(SaveFile());
  game::GameController::main->StopGame();
  game::GameController::main->Finish();
  auto saved = ProgressFile::Load();
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->levelScores[1].starBig);
}

TEST_F(ProgressTest, FinishingAgainNeverClearsAFlag) {
  // The lambda is called on the spot and yields the file's text, with all three flags of level 1
  // already set.
  WriteFile(SaveFile(), [] {
    ProgressData p = ProgressData::Empty(36);
    p.levelScores[1] = {true, true, true};
    return ProgressFile::ToText(p);
  }());
  Boot();
  Load(1);
  game::GameController::main->Finish();  // no star taken in this run
  // A finish may only add flags. Storing this run's result as it stands would turn the flags for
  // stars not taken back to false, in memory and in the file.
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
  // The first case stores nothing and expects the defaults. Music 2 is kept as 2 and is not muted;
  // only the 0 case mutes.
  const Case cases[] = {{false, 1, 1, 1.0f, false}, {true, 0, 0, 0.0f, true}, {true, 1, 2, 1.0f, false}};
  for (const Case& c : cases) {
    Restart();
    // Without this the values stored by the previous case would still be there.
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
  // Differs from the default of 1, so a switch showing 0 proves that the stored value was used.
  engine::PlayerPrefs::SetInt("Settings_Tooltips", 0);
  Boot();
  game::Menu& menu = *game::Menu::main;
  // Two-state switches, as the settings screen has them.
  auto toggle = [](const char* name) {
    engine::GameObject* object = engine::GameObject::Create(name, Globals::canvas->transform());
    object->AddComponent<engine::RectTransform>();
    auto* button = object->AddComponent<game::MenuButton>();
    button->buttonType = game::MenuButton::ButtonType::RegularMulti;
    // Off is state 0 and On is state 1, so stateCounter equals the value of the setting.
    for (const char* state : {"Off", "On"}) button->multiStateObjects.emplace_back(engine::GameObject::Create(state, object->transform()));
    return button;
  };
  menu.mBtn_SettingsSound = toggle("Sound");
  menu.mBtn_SettingsMusic = toggle("Music");
  menu.mBtn_SettingsTooltips = toggle("Tooltips");
  // The switches must be assigned first, since this call sets their stateCounter from the
  // settings.
  menu.InitSettingsIcons();
  EXPECT_EQ(menu.mBtn_SettingsSound->stateCounter, 1);
  EXPECT_EQ(menu.mBtn_SettingsTooltips->stateCounter, 0);
  // Looks for the key and not just the file, because the tooltips value set above may already have
  // created settings.json.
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
  // Tooltips is expected too, although only the music and sound handlers ran.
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
