// The ring's lesson on levels 2 and 3, played with the pointer as a newcomer plays it: the ring
// hint beside the dropped effector until the first turn, then the Start hint on the Start button; the overlay goes with the run and comes back at the stop. A level already
// finished shows none of it. The hint's bubble stays on the game screen (not in a bar a tall
// window adds), and a solution reveal, which turns what it places, ends the lesson.

#include <cmath>
#include <string>
#include <utility>

#include "MenuWorld.h"
#include "engine/render/Camera.h"
#include "game/core/RingTutorial.h"
#include "game/effectors/ButtonEffector.h"
#include "game/effectors/Effector.h"
#include "game/effectors/RotationHandle.h"
#include "game/widgets/MenuButton.h"

namespace menutest {
namespace {

using engine::Vector2;
using game::Globals;
using game::RingTutorial;
using game::State;

class RingTutorialTest : public MenuWorld, public ::testing::WithParamInterface<int> {
 protected:
  static bool Shown(int hint) { return menu().instructions.at(static_cast<size_t>(hint))->activeInHierarchy(); }
  static void Drag(Vector2 from, Vector2 to) {
    engine::ScriptedInput drag;
    drag.Drag(0, from, to, 30);
    engine::Input::SetScript(drag);
    Step(34);
  }
};

TEST_P(RingTutorialTest, ANewcomerIsShownTheRingUntilTheFirstTurn) {
  const int id = GetParam();
  if (id == 3) WriteProgress({1, 2});
  else WriteProgress({1});
  Boot();
  ASSERT_NO_FATAL_FAILURE(LoadOver(id));
  EXPECT_FALSE(Shown(1)) << "dragging was level 1's lesson";
  EXPECT_FALSE(Shown(RingTutorial::kRingHint));
  EXPECT_FALSE(Shown(0)) << "level 1's own opening hint";

  // Carry the effector from the bar to where the solution has it.
  const Vector2 place = game::Level::current->solvedEffectorPositions.at(0).position;
  Drag(Centre(menu().effectorButtons.at(0)->gameObject()), ScreenOf(place));
  const auto& placed = game::Level::current->list_effectorsAdded;
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_FALSE(Shown(1));
  ASSERT_TRUE(Shown(RingTutorial::kRingHint)) << "no ring hint after the drop";
  // The hint's arrow points at the ring, just outside it.
  const float ring = placed[0]->rotationHandle->radiusOuter;
  const Vector2 tip(menu().instructions[RingTutorial::kRingHint]->transform()->position());
  const float fromCentre = Vector2::Distance(tip, ScreenOf(place)) / (ScreenOf({1, 0}).x - ScreenOf({0, 0}).x);
  EXPECT_GT(fromCentre, ring);
  EXPECT_LT(fromCentre, ring + 0.4f);
  EXPECT_FALSE(Shown(3));

  // A press in the ring that does not move is no turn yet.
  const Vector2 onRing = place + Vector2{0, (placed[0]->rotationHandle->radiusInner + ring) / 2};
  Tap(ScreenOf(onRing));
  EXPECT_TRUE(Shown(RingTutorial::kRingHint));
  // Turning it a quarter round takes the ring hint away and points at Start.
  const float angle = placed[0]->transform()->eulerAngles().z;
  Drag(ScreenOf(onRing), ScreenOf(place + Vector2{-(onRing - place).y, 0}));
  EXPECT_GT(std::fabs(engine::Mathf::DeltaAngle(angle, placed[0]->transform()->eulerAngles().z)), 45.0f);
  EXPECT_FALSE(Shown(RingTutorial::kRingHint));
  EXPECT_TRUE(Shown(3));
  // Its arrow points at the Start button from its left, level with it.
  const engine::GameObject* arrow = menu().instructions[3]->FindChild("Arrow");
  const Vector2 arrowAt = Centre(arrow), start = Centre(menu().mBtn_StartGame->gameObject());
  const auto* startRect = menu().mBtn_StartGame->rt.get();
  const float startLeft = startRect->GetWorldCorners()[0].x;
  EXPECT_NEAR(arrowAt.y, start.y, 1.0f);
  EXPECT_LT(arrowAt.x, startLeft);
  EXPECT_GT(arrowAt.x, startLeft - 60.0f);

  // Taken up and dropped again after the turn: Start is what is left to do.
  Drag(ScreenOf(place), ScreenOf(place + Vector2{0.5f, 0}));
  EXPECT_FALSE(Shown(RingTutorial::kRingHint));
  EXPECT_TRUE(Shown(3));

  // The overlay goes with the run and comes back with the stop.
  Step(Frames(0.6));
  Click("Canvas/Game/Start");
  ASSERT_EQ(Globals::gameState, State::gameStarted);
  EXPECT_FALSE(Shown(3));
  Tap({10, 400});
  ASSERT_EQ(Globals::gameState, State::gameLoaded);
  EXPECT_TRUE(Shown(3));
}

TEST_P(RingTutorialTest, TheRingHintStaysOnTheGameScreenAndGoesWithARevealedTurn) {
  // Dropped by the view's top left corner, where a bubble centred above the ring would run out of
  // the level's view: off the window at 16:9, into the bar above the level in a tall window.
  const Vector2 place{-7.8f, 2.6f};
  for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{720, 1280}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    Restart(width, height);
    if (GetParam() == 3) WriteProgress({1, 2});
    else WriteProgress({1});
    Boot();
    ASSERT_NO_FATAL_FAILURE(LoadOver(GetParam()));
    Drag(Centre(menu().effectorButtons.at(0)->gameObject()), ScreenOf(place));
    ASSERT_EQ(game::Level::current->list_effectorsAdded.size(), 1u);
    ASSERT_TRUE(Shown(RingTutorial::kRingHint));
    engine::GameObject& hint = *menu().instructions[RingTutorial::kRingHint];
    const engine::Rect bubble = ScreenRect(hint.FindChild("Bubble")->transform());
    const engine::Rect view = ScreenRect(menu().scr_Game->transform());
    EXPECT_TRUE(bubble.x >= view.x && bubble.xMax() <= view.xMax() && bubble.y >= view.y && bubble.yMax() <= view.yMax())
        << "the bubble (" << bubble.x << ", " << bubble.y << ", " << bubble.width << " x " << bubble.height
        << ") leaves the game screen (" << view.x << ", " << view.y << ", " << view.width << " x " << view.height << ")";
    EXPECT_NEAR(Centre(hint.FindChild("Arrow")).x, ScreenOf(place).x, 1.0f) << "the arrow left the ring";

    // The reveal places the effector turned as the solution has it: nothing left to turn.
    game::GameController::main->LoadSolve();
    Step();
    EXPECT_FALSE(Shown(RingTutorial::kRingHint)) << "the ring hint points where the effector no longer is";
    EXPECT_TRUE(Shown(3));
  }
}

TEST_P(RingTutorialTest, AFinishedLevelShowsNoHints) {
  WriteProgress({1, 2, 3});
  Boot();
  ASSERT_NO_FATAL_FAILURE(LoadOver(GetParam()));
  for (size_t i = 0; i < menu().instructions.size(); ++i) EXPECT_FALSE(Shown(static_cast<int>(i))) << i;
  const Vector2 place = game::Level::current->solvedEffectorPositions.at(0).position;
  Drag(Centre(menu().effectorButtons.at(0)->gameObject()), ScreenOf(place));
  EXPECT_FALSE(Shown(RingTutorial::kRingHint));
}

INSTANTIATE_TEST_SUITE_P(Levels, RingTutorialTest, ::testing::Values(2, 3),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace menutest
