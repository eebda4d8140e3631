// The reveal itself (GameController.LoadSolve): which positions it fills, from where it takes the
// effectors, the marks it leaves, and the offer's minute it restarts. Played on the real level 5
// (a LeftRotation and a RightRotation) and on that level's template given a third position.

#include <cmath>

#include "SolveWorld.h"
#include "engine/core/Random.h"

namespace solvetest {
namespace {

using game::Effector;

class SolveRevealTest : public SolveWorld {
 protected:
  /// Level 5 with a second LeftRotation in the bar and a third solved position for it.
  static void GiveLevel5AThirdPosition() {
    game::Level* original = game::Data::LevelTemplate(5);
    ASSERT_NE(original, nullptr);
    for (game::EffectorElement& e : original->effectors)
      if (e.effector == Effector::Type::LeftRotation) e.count = 2;
    game::SolvedEffectorPosition third;
    third.type = Effector::Type::LeftRotation;
    third.position = {0.5f, 2.5f};
    third.angle = 30;
    original->solvedEffectorPositions.push_back(third);
  }
  static int BarCount() {
    int n = 0;
    for (const auto& b : menu().effectorButtons) n += b->count;
    return n;
  }
  static int OpenCount() {
    int n = 0;
    for (const auto& p : level().solvedEffectorPositions) n += !p.isSolved;
    return n;
  }
};

// Every reveal on a level of three positions, from three open down to none: each places
// min(2, open), from the bar, exactly on their records, and restarts the offer's minute.
TEST_F(SolveRevealTest, EachRewardPlacesUpToTwoOpenPositionsFromTheBar) {
  ASSERT_NO_FATAL_FAILURE(BootScripted());
  ASSERT_NO_FATAL_FAILURE(GiveLevel5AThirdPosition());
  ASSERT_NO_FATAL_FAILURE(Open(5));
  struct Case {
    int openBefore, placedAfter;
  };
  for (const Case c : {Case{3, 2}, Case{1, 3}, Case{0, 3}}) {
    ASSERT_EQ(OpenCount(), c.openBefore);
    Step(Frames(5));
    controller().solveButtonShowed = true;
    controller().LoadSolve();
    EXPECT_EQ(SolvedCount(), c.placedAfter) << c.openBefore << " open";
    EXPECT_EQ(static_cast<int>(level().list_effectorsAdded.size()), c.placedAfter);
    EXPECT_EQ(BarCount(), 3 - c.placedAfter);
    EXPECT_EQ(OpenCount(), 3 - c.placedAfter);
    ExpectOnTheirPositions();
    EXPECT_EQ(controller().solveButtonTimer, engine::Time::time()) << "the minute starts again";
    EXPECT_FALSE(controller().solveButtonShowed);
  }
}

// The positions revealed are drawn with the shared random: different seeds pick different ones.
TEST_F(SolveRevealTest, WhichPositionsAreRevealedIsRandom) {
  ASSERT_NO_FATAL_FAILURE(BootScripted());
  ASSERT_NO_FATAL_FAILURE(GiveLevel5AThirdPosition());
  bool seen[3] = {false, false, false};
  for (int seed = 0; seed < 12; ++seed) {
    ASSERT_NO_FATAL_FAILURE(Open(5));
    engine::Random::InitState(seed);
    controller().LoadSolve();
    for (int i = 0; i < 3; ++i)
      if (!level().solvedEffectorPositions[static_cast<size_t>(i)].isSolved) seen[i] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1] && seen[2]) << "each position is the one left open for some seed";
}

// With the bar empty of a kind, the reveal moves the player's own effector of that kind; picking
// a revealed effector up takes its checkmark and opens its position again.
TEST_F(SolveRevealTest, MovesThePlayersOwnEffectorAndReopensAPositionPickedUp) {
  ASSERT_NO_FATAL_FAILURE(BootScripted());
  ASSERT_NO_FATAL_FAILURE(Open(5));
  Settle();
  // The player drags the RightRotation somewhere of their own.
  game::ButtonEffector* right = nullptr;
  for (const auto& b : menu().effectorButtons)
    if (b->type == Effector::Type::RightRotation) right = b.get();
  ASSERT_NE(right, nullptr);
  const Vector2 own{2.0f, 1.0f};
  engine::ScriptedInput drag;
  drag.Drag(0, Centre(right->gameObject()), ScreenOf(own), 20);
  engine::Input::SetScript(drag);
  Step(24);
  ASSERT_EQ(level().list_effectorsAdded.size(), 1u);
  Effector* mine = level().list_effectorsAdded[0].get();
  ASSERT_EQ(right->count, 0);

  controller().LoadSolve();
  EXPECT_EQ(level().list_effectorsAdded.size(), 2u) << "one from the bar, the player's own moved";
  EXPECT_TRUE(mine->isSolve);
  ExpectOnTheirPositions();

  // Picked up (a tap selects it, a drag carries it off): no mark, its position open.
  const game::SolvedEffectorPosition* was = mine->solvedPosition();
  ASSERT_NE(was, nullptr);
  const Vector2 at = ScreenOf(Vector2(mine->transform()->position()));
  engine::ScriptedInput carry;
  carry.Tap(0, at).Drag(4, at, ScreenOf(own), 20);
  engine::Input::SetScript(carry);
  Step(28);
  EXPECT_FALSE(mine->isSolve);
  EXPECT_EQ(mine->solvedEffectorPosition, -1);
  EXPECT_FALSE(was->isSolved);

  controller().LoadSolve();
  EXPECT_TRUE(mine->isSolve) << "the reopened position takes the player's effector again";
  EXPECT_EQ(SolvedCount(), 2);
}

// The revealed positions survive a stopped run: the restart keeps them placed and marked.
TEST_F(SolveRevealTest, ARestartKeepsTheRevealedPositions) {
  ASSERT_NO_FATAL_FAILURE(BootScripted());
  ASSERT_NO_FATAL_FAILURE(Open(5));
  controller().LoadSolve();
  controller().StopGame();
  Step();
  EXPECT_EQ(SolvedCount(), 2);
  EXPECT_EQ(OpenCount(), 0);
  ExpectOnTheirPositions();
}

// In the tutorial (level 1, never finished) the reveal takes down the first hints and shows the
// one for a placed effector.
TEST_F(SolveRevealTest, InTheTutorialTheRevealMovesTheHintsOn) {
  ASSERT_NO_FATAL_FAILURE(BootScripted());
  ASSERT_NO_FATAL_FAILURE(Open(1));
  const auto& hints = menu().instructions;
  ASSERT_GE(hints.size(), 3u);
  ASSERT_TRUE(hints[0]->activeSelf());
  controller().LoadSolve();
  EXPECT_EQ(SolvedCount(), 1);
  EXPECT_FALSE(hints[0]->activeSelf());
  EXPECT_FALSE(hints[1]->activeSelf());
  EXPECT_TRUE(hints[2]->activeSelf());
}

// The whole-solution variant places every record at once and links none.
TEST_F(SolveRevealTest, LoadSolveOldPlacesEveryRecordWithoutLinks) {
  ASSERT_NO_FATAL_FAILURE(BootScripted());
  ASSERT_NO_FATAL_FAILURE(Open(5));
  controller().LoadSolve_Old();
  ASSERT_EQ(SolvedCount(), 2);
  EXPECT_EQ(OpenCount(), 2);
  for (const auto& e : level().list_effectorsAdded) EXPECT_EQ(e->solvedEffectorPosition, -1);
}

}  // namespace
}  // namespace solvetest
