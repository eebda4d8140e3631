// The level editor's screens driven as a player drives them: the real main scene, headless,
// stepped frame by frame, with scripted clicks and drags aimed at the screens' own buttons and
// at world points of the level, and the player's levels as real files in the test's data folder.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Text.h"
#include "game/core/Data.h"
#include "game/core/GameController.h"
#include "game/core/Globals.h"
#include "game/core/Level.h"
#include "game/core/State.h"
#include "game/editor/PlayerLevelStore.h"
#include "game/editorscreen/EditorScreen.h"
#include "game/editorscreen/MyLevelsScreen.h"
#include "game/menus/Menu.h"
#include "game/widgets/MenuButton.h"
#include "tests/game/menus/MenuWorld.h"

namespace {

namespace fs = std::filesystem;
using game::EditorKind;
using game::EditorScreen;
using game::MyLevelsScreen;

constexpr const char* kEditor = "Canvas/Editor/Controls";

class EditorScreenTest : public menutest::MenuWorld {
 protected:
  EditorScreenTest() : MenuWorld("editorscreen", WOBBLE_CONTENT_DIR) {}

  void SetUp() override {
    MenuWorld::SetUp();
    ASSERT_NO_FATAL_FAILURE(Boot());
    Settle();
  }

  static EditorScreen& editor() { return *EditorScreen::main; }
  static MyLevelsScreen& myLevels() { return *editor().myLevels; }
  static const game::EditorDocument& document() { return editor().editor().document(); }

  static void ClickTool(const std::string& name) { Click(std::string(kEditor) + "/Toolbar/" + name); }
  static void ClickPalette(const std::string& name) { Click(std::string(kEditor) + "/Palette/" + name); }

  /// A palette kind placed with a click at world point `at`; the new object's id.
  static int Place(EditorKind kind, engine::Vector2 at) {
    ClickPalette(std::string("Palette_") + game::EditorKindName(kind));
    EXPECT_EQ(editor().armed(), kind);
    const size_t before = document().objects().size();
    Tap(editor().ScreenOf({at.x, at.y}));
    EXPECT_EQ(document().objects().size(), before + 1) << game::EditorKindName(kind);
    return document().objects().empty() ? 0 : document().objects().back().id;
  }

  void OpenEditor() {
    Click("Canvas/Main/Editor");
    Settle();
    ASSERT_TRUE(editor().open());
  }

  fs::path LevelsDir() const { return dataDir / game::PlayerLevelStore::kFolderName; }

  /// "Test", the level shown, then Escape back to the editor.
  static void TestAndLeave() {
    ClickTool("Test");
    ASSERT_TRUE(editor().testing()) << editor().message();
    ASSERT_GE(StepUntil([] { return game::Globals::gameState == game::State::gameLoaded; }, menutest::Frames(3)), 0);
    Settle();
    Escape();
    ASSERT_GE(StepUntil([] { return editor().open(); }, menutest::Frames(3)), 0);
  }
};

// The whole round: a level built from the palette, an object dragged, the bar filled, saved,
// left, found in My levels and opened again from there.
TEST_F(EditorScreenTest, LevelBuiltWithThePointerIsSavedListedAndOpenedAgain) {
  ASSERT_NO_FATAL_FAILURE(OpenEditor());
  for (const game::EditorObject& object : document().objects()) EXPECT_EQ(object.kind, EditorKind::Other) << object.name;
  const int rock = Place(EditorKind::Rock, {-2, -2.5f});
  Place(EditorKind::StarBig, {0, 1});
  Place(EditorKind::Finish, {5, -3});
  Place(EditorKind::BallStart, {-5, 3});
  ClickPalette("Bar_More");
  ClickPalette("Bar_More");
  ASSERT_EQ(document().fields().bar.size(), 1u);
  EXPECT_EQ(document().fields().bar[0].count, 2);

  // A drag of the rock's body moves it by the drag, on the grid.
  editor().editor().Select(0);
  const game::EditorObject* r = document().Find(rock);
  ASSERT_NE(r, nullptr);
  const engine::Vector2 from = editor().ScreenOf(r->position);
  const engine::Vector2 to = editor().ScreenOf({r->position.x + 1.0, r->position.y + 0.5});
  engine::ScriptedInput drag;
  drag.Drag(0, from, to, 8);
  engine::Input::SetScript(drag);
  Step(12);
  r = document().Find(rock);
  EXPECT_EQ(editor().editor().selected(), rock);
  EXPECT_NEAR(r->position.x, -1.0, 0.051);
  EXPECT_NEAR(r->position.y, -2.0, 0.051);
  EXPECT_NEAR(r->position.x / 0.05, std::round(r->position.x / 0.05), 1e-6) << "snapped to the grid";
  const size_t objects = document().objects().size();
  const std::string saved = document().ToText();

  ClickTool("Save");
  ASSERT_FALSE(editor().fileName().empty()) << editor().message();
  EXPECT_TRUE(fs::exists(LevelsDir() / editor().fileName()));
  const std::string file = editor().fileName();
  ClickTool("Back");
  Settle();
  EXPECT_FALSE(editor().open());
  EXPECT_TRUE(Active(menu().scr_Main));

  Click("Canvas/Main/MyLevels");
  Settle();
  ASSERT_TRUE(myLevels().gameObject()->activeSelf());
  ASSERT_EQ(myLevels().levels().size(), 1u);
  EXPECT_EQ(myLevels().levels()[0].fileName, file);
  EXPECT_NE(myLevels().levels()[0].state, game::PlayerLevelInfo::State::Broken);
  ASSERT_NE(myLevels().RowOf(file), nullptr);

  Click("Canvas/MyLevels/List/Row_" + file + "/Edit");
  Settle();
  ASSERT_TRUE(editor().open());
  EXPECT_EQ(document().objects().size(), objects);
  EXPECT_EQ(document().ToText(), saved);
  EXPECT_FALSE(editor().editor().modified());
}

// Undo and redo through the toolbar's buttons and the keys walk the same steps back and forth.
TEST_F(EditorScreenTest, UndoAndRedoButtonsAndKeysWalkTheSteps) {
  ASSERT_NO_FATAL_FAILURE(OpenEditor());
  const std::string empty = document().ToText();
  Place(EditorKind::StarNormal, {-1, 0});
  const std::string one = document().ToText();
  Place(EditorKind::Barrel, {1, 0});
  const std::string two = document().ToText();
  Place(EditorKind::Water, {3, -2});
  const std::string three = document().ToText();

  ClickTool("Undo");
  EXPECT_EQ(document().ToText(), two);
  ClickTool("Undo");
  EXPECT_EQ(document().ToText(), one);
  ClickTool("Redo");
  EXPECT_EQ(document().ToText(), two);
  ClickTool("Redo");
  EXPECT_EQ(document().ToText(), three);
  EXPECT_FALSE(editor().ButtonNamed("Redo")->interactable);

  engine::ScriptedInput keys;
  for (int i = 0; i < 3; ++i) keys.KeyDown(4 * i, engine::KeyCode::LeftControl).KeyPress(4 * i + 1, engine::KeyCode::Z).KeyUp(4 * i + 3, engine::KeyCode::LeftControl);
  engine::Input::SetScript(keys);
  Step(14);
  EXPECT_EQ(document().ToText(), empty);
  EXPECT_FALSE(editor().editor().history().canUndo());
  keys = {};
  keys.KeyDown(0, engine::KeyCode::LeftControl).KeyPress(1, engine::KeyCode::Y).KeyUp(3, engine::KeyCode::LeftControl);
  engine::Input::SetScript(keys);
  Step(5);
  EXPECT_EQ(document().ToText(), one);
  // A new edit after an undo drops the steps ahead.
  Place(EditorKind::StarSecret, {0, 2});
  EXPECT_FALSE(editor().editor().history().canRedo());
}

// A file in the player's levels that is no level is listed as broken, offers neither play nor
// edit, stays on disk unchanged, and the menus go on working.
TEST_F(EditorScreenTest, BrokenPlayerLevelIsListedAsBrokenAndKept) {
  const std::string junk = "{\"name\": \"Level\", \"components\": [";
  menutest::WriteFile(LevelsDir() / "broken.json", junk);
  menutest::WriteFile(LevelsDir() / "notalevel.json", "[1, 2, 3]\n");
  Click("Canvas/Main/MyLevels");
  Settle();
  ASSERT_TRUE(myLevels().gameObject()->activeSelf());
  ASSERT_EQ(myLevels().levels().size(), 2u);
  for (const game::PlayerLevelInfo& info : myLevels().levels()) {
    SCOPED_TRACE(info.fileName);
    EXPECT_EQ(info.state, game::PlayerLevelInfo::State::Broken);
    EXPECT_FALSE(info.error.empty());
    engine::GameObject* row = myLevels().RowOf(info.fileName);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->transform()->Find("Play"), nullptr);
    EXPECT_EQ(row->transform()->Find("Edit"), nullptr);
    EXPECT_NE(myLevels().StateText(info).find(info.error), std::string::npos);
  }
  EXPECT_EQ(menutest::ReadFile(LevelsDir() / "broken.json"), junk);
  Click("Canvas/MyLevels/Buttons/Back");
  Settle();
  EXPECT_TRUE(Active(menu().scr_Main));
  EXPECT_FALSE(myLevels().gameObject()->activeSelf());
}

// A level that cannot be played says which object is at fault, and Save keeps it as a draft.
TEST_F(EditorScreenTest, LevelWithProblemsNamesTheObjectIsSavedAsDraftAndPlaysOnceBuildable) {
  ASSERT_NO_FATAL_FAILURE(OpenEditor());
  Place(EditorKind::BallStart, {-5, 3});
  ClickTool("Test");
  EXPECT_TRUE(editor().open()) << "a level without a finish is not played";
  EXPECT_FALSE(editor().testing());
  EXPECT_NE(editor().message().find(":"), std::string::npos) << editor().message();
  ClickTool("Save");
  ASSERT_FALSE(editor().fileName().empty());
  const game::PlayerLevelInfo info = game::PlayerLevelStore::InDataFolder().Inspect(editor().fileName());
  EXPECT_EQ(info.state, game::PlayerLevelInfo::State::Draft);
  ASSERT_FALSE(info.problems.empty());

  // With a finish and a star it still stores no solution, and it plays all the same: a test run
  // is how a solution gets recorded. Escape brings the game back to the editor.
  Place(EditorKind::Finish, {5, -3});
  Place(EditorKind::StarBig, {0, 0});
  ASSERT_NO_FATAL_FAILURE(TestAndLeave());
  EXPECT_FALSE(editor().lastRun().finished);
}

// "Test" plays the level and comes back to the editor as it was; a finished run can then be
// recorded as the level's solution.
TEST_F(EditorScreenTest, TestRunComesBackAndItsPlacementIsRecorded) {
  std::string error;
  ASSERT_TRUE(editor().OpenShippedCopy(1, error)) << error;
  Settle();
  const auto solution = document().fields().solution;
  ASSERT_FALSE(solution.empty());
  game::Level* shipped = game::Data::LevelTemplate(1);
  const int selected = document().objects().front().id;
  editor().editor().Select(selected);
  ClickTool("Test");
  ASSERT_TRUE(editor().testing()) << editor().message();
  ASSERT_GE(StepUntil([] { return game::Level::current && game::Globals::gameState == game::State::gameLoaded; }, menutest::Frames(3)), 0);
  Settle();
  EXPECT_NE(game::Data::LevelTemplate(1), shipped) << "the edited copy plays in the slot";
  // The label names the player's level, not the slot it borrows.
  ASSERT_TRUE(game::Menu::main->txt_LevelName);
  EXPECT_EQ(game::Menu::main->txt_LevelName->text, editor().levelName());
  EXPECT_EQ(editor().levelName(), "Level 1 copy");
  game::GameController::main->LoadSolve_Old();
  Step(2);
  Click("Canvas/Game/Start");
  ASSERT_GE(StepUntil([] { return editor().open(); }, menutest::Frames(40)), 0) << "the run never came back";
  EXPECT_TRUE(editor().lastRun().finished);
  EXPECT_EQ(editor().editor().selected(), selected);
  EXPECT_EQ(game::Globals::gameState, game::State::editor);
  EXPECT_EQ(game::Data::LevelTemplate(1), shipped) << "the shipped level is back in its slot";
  ASSERT_TRUE(editor().ButtonNamed("Record")->interactable);
  ClickTool("Record");
  ASSERT_EQ(document().fields().solution.size(), solution.size());
  for (size_t i = 0; i < solution.size(); ++i) {
    EXPECT_EQ(document().fields().solution[i].effector, solution[i].effector);
    EXPECT_NEAR(document().fields().solution[i].position.x, solution[i].position.x, 0.01);
    EXPECT_NEAR(document().fields().solution[i].position.y, solution[i].position.y, 0.01);
  }
}

}  // namespace

namespace {

// Two fingers spread apart and turned over the selection scale and turn it, as one step.
TEST_F(EditorScreenTest, TwoFingersScaleAndTurnTheSelection) {
  ASSERT_NO_FATAL_FAILURE(OpenEditor());
  const int star = Place(EditorKind::StarNormal, {0, 1});
  const game::EditorObject before = *document().Find(star);
  const size_t steps = editor().editor().history().undoSteps();
  engine::ScriptedInput fingers;
  fingers.Touch(0, 0, editor().ScreenOf({-0.5, 1})).Touch(0, 1, editor().ScreenOf({0.5, 1}));
  for (int f = 1; f <= 6; ++f) {
    const double t = f / 6.0;  // apart to twice the distance, turned a quarter
    const double r = 0.5 * (1 + t), a = t * 3.14159265358979 / 2;
    fingers.TouchMove(f, 0, editor().ScreenOf({-r * std::cos(a), 1 - r * std::sin(a)}))
        .TouchMove(f, 1, editor().ScreenOf({r * std::cos(a), 1 + r * std::sin(a)}));
  }
  fingers.TouchEnd(8, 0, editor().ScreenOf({0, 0})).TouchEnd(8, 1, editor().ScreenOf({0, 2}));
  engine::Input::SetScript(fingers);
  Step(11);
  const game::EditorObject* after = document().Find(star);
  ASSERT_NE(after, nullptr);
  EXPECT_NEAR(after->scale.x, before.scale.x * 2, 0.05);
  EXPECT_NEAR(after->angle, before.angle + 90, 1.0);
  EXPECT_EQ(after->position, before.position) << "fingers over the selection do not move it";
  EXPECT_EQ(editor().editor().history().undoSteps(), steps + 1);
  ClickTool("Undo");
  EXPECT_EQ(*document().Find(star), before);
}

}  // namespace

namespace {

constexpr const char* kDialog = "Canvas/MyLevels/Dialog/Box";

// A name typed into the row's rename box renames the file (the row and the editor's title
// follow); a name another level has is refused with the box left open; Escape closes the box
// and leaves My levels where it is.
TEST_F(EditorScreenTest, ARowsLevelIsRenamedByATypedNameAndATakenNameIsRefused) {
  std::string error;
  const game::PlayerLevelStore store = game::PlayerLevelStore::InDataFolder();
  ASSERT_TRUE(editor().OpenShippedCopy(3, error)) << error;
  ASSERT_TRUE(store.Save("Alpha.json", document(), error)) << error;
  ASSERT_TRUE(store.Save("Beta.json", document(), error)) << error;
  const std::string alpha = menutest::ReadFile(LevelsDir() / "Alpha.json");
  editor().Back();
  Settle();
  Click("Canvas/Main/MyLevels");
  Settle();
  ASSERT_EQ(myLevels().levels().size(), 2u);

  auto type = [](const std::string& text, engine::KeyCode then) {
    engine::ScriptedInput keys;
    for (int i = 0; i < 6; ++i) keys.KeyPress(2 * i, engine::KeyCode::Backspace);  // "Alpha" away
    keys.Type(13, text).KeyPress(15, then);
    engine::Input::SetScript(keys);
    Step(18);
  };
  Click("Canvas/MyLevels/List/Row_Alpha.json/Rename");
  ASSERT_TRUE(myLevels().dialog().open());
  EXPECT_EQ(myLevels().dialog().typed(), "Alpha");
  type("Beta", engine::KeyCode::Return);
  EXPECT_TRUE(myLevels().dialog().open()) << "a taken name keeps the box open";
  EXPECT_NE(myLevels().dialog().message().find("Beta"), std::string::npos) << myLevels().dialog().message();
  EXPECT_EQ(menutest::ReadFile(LevelsDir() / "Alpha.json"), alpha);

  type("Deep cave/..", engine::KeyCode::Return);
  EXPECT_FALSE(myLevels().dialog().open()) << myLevels().dialog().message();
  EXPECT_TRUE(myLevels().gameObject()->activeSelf()) << "Enter in the box does not leave the screen";
  EXPECT_FALSE(fs::exists(LevelsDir() / "Alpha.json"));
  EXPECT_EQ(menutest::ReadFile(LevelsDir() / "Deep_cave.json"), alpha);
  ASSERT_NE(myLevels().RowOf("Deep_cave.json"), nullptr);
  EXPECT_EQ(myLevels().levels()[1].title, "Deep_cave");

  Click("Canvas/MyLevels/List/Row_Beta.json/Rename");
  type("Gamma", engine::KeyCode::Escape);
  EXPECT_FALSE(myLevels().dialog().open());
  EXPECT_TRUE(myLevels().gameObject()->activeSelf()) << "Escape closes the box only";
  EXPECT_TRUE(fs::exists(LevelsDir() / "Beta.json"));

  // From the editor: its title follows, and leaving saves under the new name.
  Click("Canvas/MyLevels/List/Row_Deep_cave.json/Edit");
  Settle();
  ASSERT_TRUE(editor().open());
  ClickTool("Rename");
  ASSERT_TRUE(editor().dialog().open());
  engine::ScriptedInput keys;
  keys.KeyPress(0, engine::KeyCode::Backspace).Type(2, "ern").KeyPress(4, engine::KeyCode::Return);
  engine::Input::SetScript(keys);
  Step(9);
  EXPECT_FALSE(editor().dialog().open()) << editor().dialog().message();
  EXPECT_TRUE(editor().open());
  EXPECT_EQ(editor().fileName(), "Deep_cavern.json");
  EXPECT_EQ(editor().levelName(), "Deep_cavern");
  EXPECT_TRUE(fs::exists(LevelsDir() / "Deep_cavern.json"));
  EXPECT_FALSE(fs::exists(LevelsDir() / "Deep_cave.json"));
}

// Delete asks first: No keeps the file, Yes removes it; a broken file is deleted the same way,
// and only the file asked for goes.
TEST_F(EditorScreenTest, DeleteAsksFirstAndRemovesOnlyThatFileBrokenOrNot) {
  std::string error;
  ASSERT_TRUE(editor().OpenShippedCopy(2, error)) << error;
  ASSERT_TRUE(game::PlayerLevelStore::InDataFolder().Save("Keep.json", document(), error)) << error;
  ASSERT_TRUE(game::PlayerLevelStore::InDataFolder().Save("Mine.json", document(), error)) << error;
  editor().Back();
  Settle();
  menutest::WriteFile(LevelsDir() / "broken.json", "{\"children\": [");
  Click("Canvas/Main/MyLevels");
  Settle();
  ASSERT_EQ(myLevels().levels().size(), 3u);

  Click("Canvas/MyLevels/List/Row_Mine.json/Delete");
  ASSERT_TRUE(myLevels().dialog().open());
  EXPECT_NE(myLevels().dialog().title().find("Mine"), std::string::npos) << myLevels().dialog().title();
  Click(std::string(kDialog) + "/No");
  EXPECT_FALSE(myLevels().dialog().open());
  EXPECT_TRUE(fs::exists(LevelsDir() / "Mine.json"));

  Click("Canvas/MyLevels/List/Row_Mine.json/Delete");
  Click(std::string(kDialog) + "/Yes");
  EXPECT_FALSE(fs::exists(LevelsDir() / "Mine.json"));
  EXPECT_EQ(myLevels().RowOf("Mine.json"), nullptr);

  ASSERT_NE(myLevels().RowOf("broken.json"), nullptr);
  Click("Canvas/MyLevels/List/Row_broken.json/Delete");
  ASSERT_TRUE(myLevels().dialog().open());
  PressKey(engine::KeyCode::Return, 1);
  EXPECT_FALSE(fs::exists(LevelsDir() / "broken.json"));
  ASSERT_EQ(myLevels().levels().size(), 1u);
  EXPECT_EQ(myLevels().levels()[0].fileName, "Keep.json");
  EXPECT_TRUE(fs::exists(fs::path(WOBBLE_CONTENT_DIR) / "levels/Level2.json"));
}

// At a zoomed, panned view the pointer still picks and drags by world units: the wheel zooms
// about the pointer, a middle drag pans, a drag of an object moves it by the world distance
// under the pointer, Fit brings the designed view back, and a test run keeps the view.
TEST_F(EditorScreenTest, AZoomedViewPicksAndDragsInWorldUnits) {
  std::string error;
  ASSERT_TRUE(editor().OpenShippedCopy(1, error)) << error;
  Settle();
  const int barrel = Place(EditorKind::Barrel, {1, 1});
  const int star = Place(EditorKind::StarNormal, {2, 1});  // beside it: a wrong pick shows
  editor().editor().Select(0);
  const engine::Vector2 at = editor().ScreenOf({1, 1});
  const float unitBefore = editor().ScreenOf({2, 1}).x - at.x;

  engine::ScriptedInput wheel;
  wheel.PointerMove(0, at).Scroll(1, {0, 5});
  engine::Input::SetScript(wheel);
  Step(3);
  EXPECT_NEAR(editor().zoom(), std::pow(1.15f, 5.0f), 1e-3);
  EXPECT_NEAR((editor().ScreenOf({1, 1}) - at).magnitude(), 0, 1.0) << "the point under the pointer stays";
  const float unit = editor().ScreenOf({2, 1}).x - editor().ScreenOf({1, 1}).x;
  EXPECT_NEAR(unit / unitBefore, editor().zoom(), 1e-3);

  engine::ScriptedInput pan;
  pan.PointerDown(0, at, 2).PointerMove(1, at + engine::Vector2{-unit, 0}).PointerMove(2, at + engine::Vector2{-2 * unit, 0})
      .PointerUp(3, at + engine::Vector2{-2 * unit, 0}, 2);
  engine::Input::SetScript(pan);
  Step(5);
  EXPECT_NEAR(editor().ScreenOf({3, 1}).x, at.x, 1.0) << "the level moved two units left";
  EXPECT_EQ(document().Find(barrel)->position, (game::EditorPoint{1, 1})) << "a pan edits nothing";

  const engine::Vector2 from = editor().ScreenOf({1, 1});
  engine::ScriptedInput drag;
  drag.Drag(0, from, from + engine::Vector2{unit * 1.5f, unit * 0.5f}, 6);
  engine::Input::SetScript(drag);
  Step(9);
  EXPECT_EQ(editor().editor().selected(), barrel);
  EXPECT_NEAR(document().Find(barrel)->position.x, 2.5, 0.051);
  EXPECT_NEAR(document().Find(barrel)->position.y, 1.5, 0.051);
  EXPECT_EQ(document().Find(star)->position, (game::EditorPoint{2, 1}));

  const float zoom = editor().zoom();
  const game::EditorPoint centre = editor().viewCentre();
  ASSERT_NO_FATAL_FAILURE(TestAndLeave());
  Settle();
  EXPECT_EQ(editor().zoom(), zoom);
  EXPECT_EQ(editor().viewCentre(), centre);

  PressKey(engine::KeyCode::F, 1);
  EXPECT_EQ(editor().zoom(), 1);
  EXPECT_NEAR(editor().ScreenOf({2, 1}).x - editor().ScreenOf({1, 1}).x, unitBefore, 0.5);
}

}  // namespace

namespace {

// Two fingers with nothing selected move the view, not the level: spread apart they zoom about
// their middle, and the world point under it stays under it.
TEST_F(EditorScreenTest, TwoFingersWithNothingSelectedZoomAndPanTheView) {
  ASSERT_NO_FATAL_FAILURE(OpenEditor());
  const int star = Place(EditorKind::StarNormal, {3, 2});
  editor().editor().Select(0);
  const std::string before = document().ToText();
  const engine::Vector2 middle = editor().ScreenOf({-2, 0}), spread{60, 0};
  engine::ScriptedInput fingers;
  fingers.Touch(0, 0, middle - spread).Touch(0, 1, middle + spread);
  for (int f = 1; f <= 6; ++f) {
    const float k = 1 + f / 6.0f;  // to twice the distance, the middle moved 40 pixels up
    const engine::Vector2 m = middle + engine::Vector2{0, 40.0f * f / 6};
    fingers.TouchMove(f, 0, m - spread * k).TouchMove(f, 1, m + spread * k);
  }
  const engine::Vector2 last = middle + engine::Vector2{0, 40};
  // One finger lifts away from where it was (its last place is no pinch), the other a frame later.
  fingers.TouchEnd(8, 1, middle).TouchEnd(9, 0, last - spread * 2);
  engine::Input::SetScript(fingers);
  Step(12);
  EXPECT_NEAR(editor().zoom(), 2, 0.02);
  EXPECT_NEAR((editor().ScreenOf({-2, 0}) - (middle + engine::Vector2{0, 40})).magnitude(), 0, 1.5);
  EXPECT_EQ(document().ToText(), before) << "the level is untouched";
  EXPECT_EQ(document().Find(star)->position, (game::EditorPoint{3, 2}));
}

}  // namespace
