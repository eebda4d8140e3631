// The reveal as a stuck player meets it on a desktop, with the game's own video service: a
// minute on level 5 with nothing placed, the sign drops, the player pulls it, the video overlay
// counts down in real time while the game stands still, two effectors appear where they solve
// the level, and Start finishes it; the finish is written to analytics.jsonl. Closed early, the
// video places nothing and the sign stays up.

#include <nlohmann/json.hpp>

#include "SolveWorld.h"
#include "engine/core/Time.h"
#include "game/core/State.h"
#include "game/services/RewardedVideoOverlay.h"

namespace solvetest {
namespace {

using game::Globals;
using game::State;

class SolvePlayThroughTest : public SolveWorld {
 protected:
  void PlayToTheVideo() {
    ASSERT_NO_FATAL_FAILURE(Boot());
    Click("Canvas/Main/Play");
    ASSERT_GE(StepUntil([] { return Globals::gameState == State::gameLoaded; }, Frames(2)), 0);
    ASSERT_NO_FATAL_FAILURE(Open(5));
    Settle();
    ASSERT_GE(WaitForSign(), 0) << "the sign did not drop after a minute";
    PullSign();
    ASSERT_TRUE(overlay().showing()) << "the pull showed the video";
  }
  static game::RewardedVideoOverlay& overlay() { return *game::AdsInitializer::main->overlay; }
};

TEST_F(SolvePlayThroughTest, WatchingTheVideoRevealsTwoEffectorsAndStartFinishes) {
  ASSERT_NO_FATAL_FAILURE(PlayToTheVideo());
  EXPECT_TRUE(overlay().gameObject()->activeInHierarchy());
  // Under the video the game's clock stands still and a click on Start does nothing.
  const float frozen = engine::Time::time();
  Click("Canvas/Game/Start");
  Step(Frames(1));
  EXPECT_EQ(engine::Time::time(), frozen);
  EXPECT_EQ(Globals::gameState, State::gameLoaded);
  EXPECT_TRUE(level().list_effectorsAdded.empty());
  // The countdown runs out in real time (5 s), the reward arrives, the overlay goes.
  ASSERT_GE(StepUntil([this] { return !overlay().showing(); }, Frames(5.5)), Frames(3.5));
  Step(3);
  EXPECT_EQ(SolvedCount(), 2);
  ExpectOnTheirPositions();
  EXPECT_GT(engine::Time::time(), frozen) << "the clock runs again";

  Click("Canvas/Game/Start");
  ASSERT_EQ(Globals::gameState, State::gameStarted);
  ASSERT_GE(StepUntil([] { return Globals::gameState == State::finish; }, Frames(20)), 0) << "the ball did not finish";
  const std::string events = gamesupport::ReadFile(dataDir / "analytics.jsonl");
  ASSERT_FALSE(events.empty());
  const nlohmann::json line = nlohmann::json::parse(events.substr(0, events.find('\n')));
  EXPECT_EQ(line["event"], "Event_FinishLevel");
  EXPECT_EQ(line["level_id"], 5);
  EXPECT_EQ(line["solveUsed"], true);
  EXPECT_EQ(line["stars"]["big"][0], line["stars"]["big"][1]) << "every big star was taken";
}

TEST_F(SolvePlayThroughTest, ClosingTheVideoEarlyPlacesNothing) {
  ASSERT_NO_FATAL_FAILURE(PlayToTheVideo());
  Step(Frames(2));
  Tap(Centre(overlay().rt_Close->gameObject()));
  EXPECT_FALSE(overlay().showing());
  Step(Frames(6));
  EXPECT_EQ(SolvedCount(), 0);
  EXPECT_TRUE(level().list_effectorsAdded.empty());
  EXPECT_EQ(Globals::gameState, State::gameLoaded) << "the closing click did not reach the game";
  // The offer of this visit is spent: the sign does not come back on this level.
  Step(Frames(65));
  EXPECT_TRUE(sign().isHided);
}

}  // namespace
}  // namespace solvetest
