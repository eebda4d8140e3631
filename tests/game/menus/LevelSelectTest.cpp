// The level-select screen from the saved progress: which levels are open, the stars each button
// shows, and that only open buttons load their level when pressed.

#include <set>
#include <string>
#include <vector>

#include "MenuWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/ui/Graphic.h"
#include "game/core/Data.h"
#include "game/core/GameController.h"
#include "game/core/Level.h"
#include "game/core/State.h"
#include "game/menus/LevelButton.h"
#include "game/widgets/MenuButton.h"

namespace menutest {
namespace {

using game::Globals;
using game::LevelButton;
using game::State;

// Each test puts its saved progress in place before calling Boot, because the buttons it checks
// are built from that progress; the helpers below need a booted menu.
class LevelSelectTest : public MenuWorld {
 protected:
  // The id is used directly as the index. Slot 0 holds no button, so only 1 to 35 may be passed;
  // the result is dereferenced without a check.
  static LevelButton& Button(int id) { return *menu().levelButtons[static_cast<size_t>(id)]; }
  static std::string Path(int id) { return "Canvas/Levels/Grid/Level" + std::to_string(id); }

  void OpenLevelSelect() {
    Click("Canvas/Main/Levels");
    Settle();
    ASSERT_TRUE(Active(menu().scr_Levels));
  }
};

// A level's own star does not open it. With 1, 2 and 4 finished, 2, 3 and 5 open after them and 1
// needs nothing before it, while 4 stays locked because 3 has no star.
TEST_F(LevelSelectTest, ALevelOpensExactlyWhenTheLevelBeforeItHasAStar) {
  struct Case {
    const char* name;
    std::vector<int> finished;
    std::set<int> open;  // among levels 1..8; the rest follow the same rule
  };
  const std::vector<Case> cases = {
      {"fresh progress", {}, {1}},
      {"level 1 finished", {1}, {1, 2}},
      {"a gap: 1, 2 and 4 finished", {1, 2, 4}, {1, 2, 3, 5}},
      {"only level 6 finished", {6}, {1, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    // Removing the save keeps one case's progress from reaching the next, and leaves the fresh
    // case with no file at all.
    std::filesystem::remove(dataDir / "savedata.json");
    if (!c.finished.empty()) {
      // Progress with exactly these levels finished (absent flags read false).
      std::string text = "{\"levelScores\": [";
      // Entries are indexed by level id, so entry 0 belongs to no level and stays false in these
      // cases.
      for (int i = 0; i < 36; ++i) {
        bool done = false;
        for (int f : c.finished) done = done || f == i;
        text += std::string(i ? "," : "") + "{\"starBig\": " + (done ? "true" : "false") + "}";
      }
      WriteFile(dataDir / "savedata.json", text + "]}");
    }
    Boot();
    // Every slot filled, so the rule alone decides.
    auto& levels = game::Data::main->levels;
    // A slot without a level stays locked whatever the progress, so level 1 is put in all the
    // later slots.
    for (size_t i = 1; i < levels.size(); ++i) levels[i] = levels[1];
    // The buttons were set up during Boot, so they must be refreshed after the level list changes.
    menu().UpdateLevelButtons();
    ASSERT_EQ(menu().levelButtons.size(), 36u);
    EXPECT_FALSE(menu().levelButtons[0]);
    for (int id = 1; id <= 35; ++id) {
      const LevelButton& b = Button(id);
      EXPECT_EQ(b.id, id);
      // No case finishes level 8 or a later one, so ids 9 to 35 are all expected to be locked.
      const bool open = id <= 8 ? c.open.count(id) > 0 : false;
      EXPECT_EQ(b.locked, !open) << "level " << id;
      EXPECT_EQ(b.connectedButton->interactable, open) << "level " << id;
      EXPECT_EQ(b.img_Lock->gameObject()->activeSelf(), !open) << "level " << id;
      for (const auto& s : b.stars) EXPECT_EQ(s.star->gameObject()->activeSelf(), open) << "level " << id;
    }
  }
}

TEST_F(LevelSelectTest, EachButtonShowsTheStarsEarnedOnItsLevel) {
  // The empty first entry fills slot 0, so the next three are levels 1 to 3. Level 4 has no entry
  // and must read as having no stars.
  std::string text = "{\"levelScores\": [{}, {\"starBig\": true, \"starNormal\": true},"
                     " {\"starBig\": true, \"starNormal\": true, \"starSecret\": true}, {\"starBig\": true, \"starSecret\": true}]}";
  WriteFile(dataDir / "savedata.json", text);
  Boot();
  struct Expect {
    int id, stars;
    bool big, normal, secret;
  };
  for (const Expect e : {Expect{1, 2, true, true, false}, Expect{2, 3, true, true, true}, Expect{3, 2, true, false, true},
                         Expect{4, 0, false, false, false}}) {
    SCOPED_TRACE("level " + std::to_string(e.id));
    const LevelButton& b = Button(e.id);
    EXPECT_EQ(b.starsNum, e.stars);
    // The order must match the button's star array: level 3 expects stars 0 and 2 in colorOn, star
    // 1 in colorOff, and a count of 2.
    const bool earned[3] = {e.big, e.normal, e.secret};
    for (int k = 0; k < 3; ++k) {
      const LevelButton::Star& s = b.stars[static_cast<size_t>(k)];
      EXPECT_EQ(s.star->color, earned[k] ? s.colorOn : s.colorOff) << "star " << k;
    }
  }
  // Levels 1 to 3 have stars, so level 4 is open; it has none itself, so level 5 is locked.
  EXPECT_EQ(Globals::levelProgress, 3);
  EXPECT_FALSE(Button(4).locked);
  EXPECT_TRUE(Button(5).locked);
}

TEST_F(LevelSelectTest, OnlyAnOpenButtonLoadsItsLevel) {
  WriteProgress({1});
  Boot();
  OpenLevelSelect();
  // Level 3 is locked: its press does nothing.
  Click(Path(3));
  // Frames are run before the checks so that a load wrongly started by the click would have time
  // to show.
  Step(Frames(1));
  EXPECT_EQ(Globals::gameState, State::menu);
  EXPECT_TRUE(Active(menu().scr_Levels));

  // Level 2 is open because level 1 is finished.
  Click(Path(2));
  ASSERT_GE(StepUntil([] { return Globals::gameState == State::gameLoaded; }, Frames(2)), 0);
  ASSERT_TRUE(game::Level::current);
  EXPECT_EQ(game::Level::current->id, 2);
  EXPECT_FALSE(Active(menu().scr_Levels));
  EXPECT_TRUE(Active(menu().scr_Game));
  EXPECT_EQ(engine::Camera::main()->transform()->position(), game::Menu::kMainCameraPosition);
}

// Loading through a level button keeps the colours on screen; loading by number blends to the
// level's scheme. No button: nothing loads.
TEST_F(LevelSelectTest, LoadingThroughALevelButtonKeepsTheColourScheme) {
  WriteProgress({1, 2});
  Boot();
  OpenLevelSelect();
  // The lambda reads the material only when called, so the emptiness check below still comes
  // before front().
  const auto top = [] { return menu().colorSchemeMaterials.front()->GetColor("_Color1"); };
  ASSERT_FALSE(menu().colorSchemeMaterials.empty());
  // If these two schemes shared a top colour, an unchanged colour after loading level 3 would
  // prove nothing.
  ASSERT_FALSE(menu().SchemeOf(3).gradientTop == menu().SchemeOf(0).gradientTop);
  const engine::Color before = top();

  game::GameController::main->LoadLevelWithLevelButton(nullptr);
  Step(Frames(1));
  EXPECT_EQ(Globals::gameState, State::menu);

  game::GameController::main->LoadLevelWithLevelButton(&Button(3));
  ASSERT_GE(StepUntil([] { return Globals::gameState == State::gameLoaded; }, Frames(2)), 0);
  EXPECT_EQ(game::Level::current->id, 3);
  // The wait gives a colour blend time to show before the comparison.
  Step(Frames(1.5));
  EXPECT_TRUE(top() == before);

  game::GameController::main->LoadLevelID(2);
  // The state is already gameLoaded from level 3, so the id must be checked too, or the wait could
  // end before level 2 is in.
  ASSERT_GE(StepUntil([] { return Globals::gameState == State::gameLoaded && game::Level::current && game::Level::current->id == 2; },
                      Frames(3)),
            0);
  Step(Frames(1.5));
  EXPECT_TRUE(top() == menu().SchemeOf(2).gradientTop);
}

TEST_F(LevelSelectTest, ATileWithoutALevelStaysLockedAndTheLevelBeforeAGapOpensTheNext) {
  std::string text = "{\"levelScores\": [";
  for (int i = 0; i < 36; ++i) text += std::string(i ? "," : "") + "{\"starBig\": " + (i >= 1 && i <= 5 ? "true" : "false") + "}";
  WriteFile(dataDir / "savedata.json", text + "]}");
  Boot();
  auto& levels = game::Data::main->levels;
  for (size_t i = 6; i < levels.size(); ++i) levels[i] = nullptr;
  // This must follow the clearing loop, which would otherwise empty slot 8 again.
  levels[8] = levels[1];
  menu().UpdateLevelButtons();
  // 1..5 finished, 6 and 7 missing: 8 opens after 5; the missing ones and those after 8 stay shut.
  for (int id = 1; id <= 10; ++id) {
    // Level 8 looks back past the empty slots 7 and 6 to level 5, which has a star. Slots 9 and 10
    // hold no level.
    const bool open = id <= 5 || id == 8;
    EXPECT_EQ(Button(id).locked, !open) << "level " << id;
  }
}

}  // namespace
}  // namespace menutest
