// Localisation from content: labels and the string table follow the device's language (read from
// the locale environment, as on a player's machine, or from --lang), authored "\n" becomes a line
// break, labels that are inactive or disabled wait, missing keys, duplicate keys, faults in a
// table file, and the game's own table in both languages.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "engine/app/Device.h"
#include "engine/reflect/AssetDatabase.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/editor/LevelValidator.h"
#include "game/widgets/Lang.h"
#include "game/widgets/LangStrings.h"

namespace game::test {
namespace {

namespace fs = std::filesystem;

// Builds small prefabs from JSON under a chosen language and compares the texts that Lang and
// LangStrings produce, along with what they log. The language comes from these environment
// variables or from Device's override, and it is taken up while a prefab is built, so a test sets
// it before calling Build. LangStrings keeps its instance and its table in static members, which
// is why GetStr is called without an object. The fixture saves the variables before each test and
// puts them back afterwards, since they belong to the whole process.
const char* kLocaleVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

class LocalisationTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    for (const char* name : kLocaleVariables) {
      // The value is copied into a string because a later setenv may invalidate the pointer getenv
      // returned. An unset variable is kept as nullopt, apart from one that is set but empty, so
      // TearDown can restore either state.
      const char* value = std::getenv(name);
      savedLocale.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  void TearDown() override {
    // savedLocale has one entry per variable in the order of kLocaleVariables, so the same index
    // names both.
    for (size_t i = 0; i < savedLocale.size(); ++i) {
      if (savedLocale[i]) setenv(kLocaleVariables[i], savedLocale[i]->c_str(), 1);
      else unsetenv(kLocaleVariables[i]);
    }
    engine::Device::ClearLanguageOverride();
    // tempRoot stays empty unless the test called UseContentRoot.
    if (!tempRoot.empty()) fs::remove_all(tempRoot);
    WidgetTest::TearDown();
  }

  /// The system locale a player's desktop would report.
  static void SetSystemLocale(const char* locale) {
    // All four are set because they take precedence over one another. With only LANG changed, a
    // LANGUAGE or LC_ALL from the developer's shell would still win.
    for (const char* name : kLocaleVariables) setenv(name, locale, 1);
  }

  static engine::GameObject* Build(const char* json) {
    return engine::ContentLoader::BuildPrefab(nlohmann::json::parse(json), "test.json", nullptr);
  }
  // Reads through TextGraphic, the base that Text and RichText share, so it serves both kinds of
  // label. The path and the component must exist, as neither is checked.
  static std::string TextOf(engine::GameObject* root, const char* path) {
    return root->FindChild(path)->GetComponent<engine::TextGraphic>()->text;
  }

  /// A content root of its own with the given files in it.
  void UseContentRoot(const std::vector<std::pair<std::string, std::string>>& files) {
    // The process id keeps test programs running side by side out of each other's directory.
    tempRoot = fs::temp_directory_path() / ("wobble_widgets_" + std::to_string(::getpid()));
    fs::create_directories(tempRoot / "strings");
    // Each stream is a temporary, closed at the end of its statement, so the file is complete
    // before anything reads it. Only the strings directory is created above, so the paths must lie
    // in it.
    for (const auto& [path, text] : files) std::ofstream(tempRoot / path) << text;
    engine::AssetDatabase::Get().SetContentRoot(tempRoot);
  }

  std::vector<std::optional<std::string>> savedLocale;
  fs::path tempRoot;
};

// In this raw string the doubled backslash reaches the JSON parser, which leaves a single
// backslash followed by the letter n. That two-character mark is what the labels and the table
// must turn into a real line break. The goEng and goRus paths start below the prefab's root.
const char* kMenu = R"({
  "name": "Menu",
  "children": [
    {"name": "Title", "components": [
      {"type": "RectTransform"}, {"type": "Text", "text": "authored"},
      {"type": "Lang", "eng": "Play\\nnow", "rus": "Играть\\nсейчас", "goEng": "Title/FlagEng", "goRus": "Title/FlagRus"}],
     "children": [{"name": "FlagEng"}, {"name": "FlagRus"}]},
    {"name": "Caption", "components": [
      {"type": "RectTransform"}, {"type": "RichText"}, {"type": "Lang", "eng": "<b>Hi</b>", "rus": "<b>Привет</b>"}]},
    {"name": "Strings", "components": [{"type": "LangStrings", "langStrings": [
      {"name": "Level", "eng": "Level", "rus": "Уровень"},
      {"name": "Tip", "eng": "two\\nlines", "rus": "две\\nстроки"}]}]}
  ]
})";

struct LanguageCase {
  const char* locale;
  bool russian;
};
// Makes a failing case print its locale instead of raw bytes. GoogleTest finds it through the
// argument's namespace, so it must stay in the same one as LanguageCase.
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.locale; }

// WithParamInterface adds the parameter to a fixture that already derives from the test base
// class.
class LanguageTest : public LocalisationTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageTest, LabelsAndTheTableSpeakTheDevicesLanguage) {
  // Must come before Build: the labels write their text while they are being built, and a later
  // change would not be seen.
  SetSystemLocale(GetParam().locale);
  const bool ru = GetParam().russian;
  engine::GameObject* menu = Build(kMenu);

  EXPECT_EQ(TextOf(menu, "Title"), ru ? "Играть\nсейчас" : "Play\nnow");
  EXPECT_EQ(menu->FindChild("Title")->GetComponent<Lang>()->GetLocalString(), TextOf(menu, "Title"));
  // Exactly one of the two flags is active, the one that belongs to the chosen language.
  EXPECT_EQ(menu->FindChild("Title/FlagRus")->activeSelf(), ru);
  EXPECT_EQ(menu->FindChild("Title/FlagEng")->activeSelf(), !ru);
  EXPECT_EQ(TextOf(menu, "Caption"), ru ? "<b>Привет</b>" : "<b>Hi</b>") << "a rich text label when there is no plain one";
  EXPECT_EQ(LangStrings::GetStr("Level"), ru ? "Уровень" : "Level");
  EXPECT_EQ(LangStrings::GetStr("Tip"), ru ? "две\nстроки" : "two\nlines");
  EXPECT_EQ(LangStrings::main.get(), menu->FindChild("Strings")->GetComponent<LangStrings>());
}

INSTANTIATE_TEST_SUITE_P(Locales, LanguageTest,
                         ::testing::Values(LanguageCase{"uk_UA.UTF-8", true}, LanguageCase{"be_BY.UTF-8", true},
                                           LanguageCase{"ru_RU.UTF-8", true}, LanguageCase{"de_DE.UTF-8", false},
                                           LanguageCase{"en_US.UTF-8", false}),
                         [](const ::testing::TestParamInfo<LanguageCase>& info) {
                           std::string name = info.param.locale;
                           // Test names may hold only letters, digits and underscores, so the part
                           // from the dot on is cut off: "uk_UA.UTF-8" gives "uk_UA". The names
                           // must also differ from case to case.
                           return name.substr(0, 5);
                         });

TEST_F(LocalisationTest, TheLangOptionOverridesTheDevice) {
  // This locale alone would give Russian, as the cases above show, so an English result can only
  // come from the override.
  SetSystemLocale("uk_UA.UTF-8");
  engine::Device::SetLanguageOverride("en");
  engine::GameObject* menu = Build(kMenu);
  EXPECT_EQ(TextOf(menu, "Title"), "Play\nnow");
  EXPECT_EQ(LangStrings::GetStr("Level"), "Level");
}

TEST_F(LocalisationTest, LabelsThatAreInactiveOrDisabledWaitForInit) {
  engine::Device::SetLanguageOverride("ru");
  engine::GameObject* root = Build(R"({
    "name": "Root",
    "children": [
      {"name": "Inactive", "active": false, "components": [
        {"type": "RectTransform"}, {"type": "Text", "text": "authored"}, {"type": "Lang", "eng": "a", "rus": "в\\nг"}]},
      {"name": "Disabled", "components": [
        {"type": "RectTransform"}, {"type": "Text", "text": "authored"},
        {"type": "Lang", "enabled": false, "eng": "a", "rus": "в\\nг"}]},
      {"name": "NoText", "components": [{"type": "Lang", "eng": "x\\ny", "rus": "z", "goEng": "NoText/E", "goRus": "NoText/R"}],
       "children": [{"name": "E"}, {"name": "R"}]}
    ]
  })");
  EXPECT_EQ(TextOf(root, "Inactive"), "authored");
  EXPECT_EQ(TextOf(root, "Disabled"), "authored");
  // A direct Init call writes the text even though the component is disabled.
  root->FindChild("Disabled")->GetComponent<Lang>()->Init();
  EXPECT_EQ(TextOf(root, "Disabled"), "в\nг");
  root->FindChild("Inactive")->SetActive(true);  // wakes, and so initialises, on first activation
  EXPECT_EQ(TextOf(root, "Inactive"), "в\nг");

  // Without a text to write into, neither language's decoration shows.
  EXPECT_FALSE(root->FindChild("NoText/E")->activeSelf());
  EXPECT_FALSE(root->FindChild("NoText/R")->activeSelf());
  // With no text to write to, the label neither picks a language nor converts the line break:
  // under the "ru" override it still returns the English string, with the backslash and the n as
  // authored.
  EXPECT_EQ(root->FindChild("NoText")->GetComponent<Lang>()->GetLocalString(), "x\\ny");
}

TEST_F(LocalisationTest, AMissingKeyGivesNothingAndIsLoggedEachTime) {
  Build(kMenu);
  // Capturing starts after the build, so only the two lookups can add lines.
  engine::LogCapture log;
  EXPECT_EQ(LangStrings::GetStr("NoSuchKey"), "");
  EXPECT_EQ(LangStrings::GetStr("NoSuchKey"), "");
  EXPECT_EQ(log.Count("LangString key not found!"), 2);
}

TEST_F(LocalisationTest, ADuplicateKeyKeepsItsFirstEntryAndIsLoggedOnce) {
  engine::Device::SetLanguageOverride("en");
  // The content root has to be in place before Build, which reads the table file.
  UseContentRoot({{"strings/table.json", R"({"langStrings": [
    {"name": "Twice", "eng": "from the file", "rus": "из файла"},
    {"name": "FileOnly", "eng": "file", "rus": "файл"}]})"}});
  engine::LogCapture log;
  Build(R"({"name": "Strings", "components": [{"type": "LangStrings", "stringTable": "strings/table.json", "langStrings": [
    {"name": "Twice", "eng": "first", "rus": "первый"},
    {"name": "Once", "eng": "once", "rus": "раз"},
    {"name": "Twice", "eng": "second", "rus": "второй"}]}]})");
  // "Twice" occurs three times: twice in the component's own list and once in the file. The list
  // is taken in before the file, so its first entry wins over both others.
  EXPECT_EQ(LangStrings::GetStr("Twice"), "first");
  EXPECT_EQ(LangStrings::GetStr("Once"), "once");
  EXPECT_EQ(LangStrings::GetStr("FileOnly"), "file");
  // Two later entries are turned away, yet the key is reported once. The line count below rules
  // out other messages.
  EXPECT_EQ(log.Count("duplicate key \"Twice\""), 1);
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(LocalisationTest, FaultsInATableFileAreLoggedWithTheirPlaceAndTheGoodRecordsKept) {
  // One file per kind of fault: cut-off JSON, a missing langStrings array, and an array that mixes
  // one good record with four bad ones. The first case further down names a file that is not
  // written at all.
  UseContentRoot({{"strings/bad.json", "{ \"langStrings\": ["},
                  {"strings/shape.json", R"({"strings": []})"},
                  {"strings/mixed.json", R"({"langStrings": [
                     {"name": "Good", "eng": "g", "rus": "г"},
                     {"name": "BadRus", "eng": "x", "rus": 5},
                     {"eng": "no key", "rus": "нет ключа"},
                     "text",
                     {"name": "Typo", "eng": "t", "ru": "т"}]})"}});
  // Each case gives the path, the fragments that must be logged and the keys that must survive.
  // The index in a message is the position in the file's array, bad records included, so the
  // misspelt "ru" in the fifth record is reported at langStrings[4].
  const struct {
    const char* path;
    std::vector<const char*> logged;
    std::vector<std::string> keys;
  } cases[] = {
      {"strings/none.json", {"strings/none.json"}, {}},
      {"strings/bad.json", {"strings/bad.json: not JSON"}, {}},
      {"strings/shape.json", {"strings/shape.json: langStrings: expected an array"}, {}},
      {"strings/mixed.json",
       {"mixed.json: langStrings[1].rus", "mixed.json: langStrings[2].name", "mixed.json: langStrings[3]",
        "mixed.json: langStrings[4].ru"},
       {"Good"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    engine::LogCapture log;
    std::vector<std::string> keys;
    // ReadTable is called without a LangStrings component, so the static table plays no part.
    for (const auto& record : LangStrings::ReadTable(c.path)) keys.push_back(record.name);
    EXPECT_EQ(keys, c.keys);
    for (const char* fragment : c.logged) EXPECT_TRUE(log.Contains(fragment)) << fragment;
    // One line per expected fragment and no more, so a fault that is reported twice fails as well.
    EXPECT_EQ(log.lines().size(), c.logged.size());
  }
}

TEST_F(LocalisationTest, TheGamesTableHasEveryKeyInBothLanguages) {
  engine::AssetDatabase::Get().SetContentRoot(WOBBLE_CONTENT_DIR);
  // Gathers each key the game's table should hold. A key added to the table must be added here
  // too, because the sizes are compared below.
  std::vector<std::string> keys = {"Level"};
  for (const char* kind : {"BaloonFlight", "BigSize", "Drowning", "Softness", "RightRotation", "LeftRotation", "Impulse",
                           "CancelAllEffects", "Cannon", "Platform", "Weightless", "InverseGravity"})
    keys.push_back(std::string("EffectorTooltip_") + kind);
  // The level editor's screens.
  for (const char* key : {
      "Editor_Back", "Editor_Undo", "Editor_Redo", "Editor_SnapOn", "Editor_SnapOff", "Editor_Delete",
      "Editor_Duplicate", "Editor_Save", "Editor_Test", "Editor_Record", "Editor_Check", "Editor_Rock",
      "Editor_StarBig", "Editor_Star", "Editor_StarSecret", "Editor_Finish", "Editor_Ball", "Editor_Water",
      "Editor_Portals", "Editor_HingeStone", "Editor_Barrel", "Editor_Grass", "Editor_Cannon", "Editor_Effector",
      "Editor_Other", "Editor_Fx_BaloonFlight", "Editor_Fx_BigSize", "Editor_Fx_Drowning", "Editor_Fx_Softness",
      "Editor_Fx_RightRotation", "Editor_Fx_LeftRotation", "Editor_Fx_Impulse", "Editor_Fx_CancelAllEffects",
      "Editor_Fx_Cannon", "Editor_Fx_Platform", "Editor_Fx_Weightless", "Editor_Fx_InverseGravity", "Editor_BarLabel",
      "Editor_NewName", "Editor_CopySuffix", "Editor_HintNew", "Editor_HintPlace", "Editor_CannotPlace",
      "Editor_Problem", "Editor_Ready", "Editor_NoDataFolder", "Editor_SaveFailed", "Editor_Saved",
      "Editor_SavedDraft", "Editor_CannotTest", "Editor_RunFinished", "Editor_RunStopped", "Editor_RecordNeedsRun",
      "Editor_RecordedSolution", "Editor_RecordedThreeStars", "Editor_RecordedBoth", "Editor_CheckRunning",
      "Editor_CheckPassed", "Editor_CheckFailed", "Editor_CheckError", "Editor_NoChecker", "Editor_CheckCancel",
      "Editor_Close", "Editor_ProofA", "Editor_ProofB", "Editor_ProofC", "Editor_Pass", "Editor_Fail",
      "Editor_Skipped", "Editor_Tolerance", "Editor_Triviality", "Editor_AtLeast", "Editor_AtMost", "MyLevels_Title",
      "MyLevels_New", "MyLevels_OpenCopy", "MyLevels_Play", "MyLevels_Edit", "MyLevels_Ready", "MyLevels_Draft",
      "MyLevels_Broken", "MyLevels_Empty", "MyLevels_CannotPlay", "MyLevels_CannotOpen", "MyLevels_Rename",
      "MyLevels_Delete", "MyLevels_DeleteAsk", "MyLevels_Deleted", "MyLevels_NotDeleted", "Rename_Title",
      "Rename_Taken", "Rename_Failed", "Rename_Done", "Editor_Rename", "Editor_Fit", "Dialog_Yes", "Dialog_No",
      "Dialog_Ok", "Dialog_Cancel", "FinishTime", "FinishBestTime"})
    keys.push_back(key);
  // The editor's problem lines, one key per message of the validator.
  for (const auto& [key, english] : game::LevelValidator::MessageTemplates()) keys.push_back(key);
  // UTF-8 writes characters outside ASCII with bytes of 0x80 and above. The bytes are read as
  // unsigned char because plain char may be signed, and such bytes would then compare as negative.
  auto isAscii = [](const std::string& s) {
    for (unsigned char c : s)
      if (c >= 0x80) return false;
    return true;
  };
  for (const char* language : {"en", "ru"}) {
    SCOPED_TRACE(language);
    // Each language starts from a reset engine, so the second table is not built beside the first.
    // The content root is set once before the loop and has to outlast this call.
    engine::Engine::Reset();
    engine::Device::SetLanguageOverride(language);
    engine::LogCapture log;
    Build(R"({"name": "Strings", "components": [{"type": "LangStrings", "stringTable": "strings/strings.json"}]})");
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
    // Together with the lookups below, equal sizes mean that the table holds the listed keys and
    // no extra ones. A key listed twice above would upset the count.
    EXPECT_EQ(LangStrings::langStr.size(), keys.size());
    for (const std::string& key : keys) {
      const std::string text = LangStrings::GetStr(key);
      EXPECT_FALSE(text.empty()) << key;
      // A mark left in the text would mean that an authored line break was not converted.
      EXPECT_EQ(text.find("\\n"), std::string::npos) << key;
      // English texts must be pure ASCII and Russian ones must not be, which catches an entry left
      // untranslated or put under the wrong language. A typographic dash in an English text fails
      // here, and so does a Russian text written only in Latin letters. Wrapping "en" in a string
      // compares the contents and not two pointers.
      EXPECT_EQ(isAscii(text), language == std::string("en")) << key << ": " << text;
    }
  }
}

}  // namespace
}  // namespace game::test
