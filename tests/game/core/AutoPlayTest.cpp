// The --level / --autoplay runner on the real game: it loads the level, presses Start once the
// level is ready, and reports the run in one JSON line.

#include <string>

#include "GameWorld.h"
#include "engine/app/Application.h"
#include "engine/app/CommandLine.h"
#include "game/core/AutoPlay.h"
#include "game/core/Data.h"
#include "game/menus/Menu.h"

namespace gametest {
namespace {

using game::AutoPlay;

// Tests with a runner boot the game first, attach the runner, and start capturing stdout only
// after that, so the captured text holds just what the stepped frames print.
class AutoPlayTest : public GameWorld {
 protected:
  // Level 0 with autoplay off stands for a command line that asks for neither; frames stays 0
  // unless a test sets a frame budget.
  static engine::CommandLineOptions Options(int level, bool autoplay, int frames = 0) {
    engine::CommandLineOptions o;
    o.level = level;
    o.autoplay = autoplay;
    o.frames = frames;
    return o;
  }
};

TEST_F(AutoPlayTest, TheResultLineHasTheAgreedForm) {
  AutoPlay::Tally t;
  // Each pair prints as taken then total, so normalTaken 0 of normal 2 becomes [0,2]; the time
  // 4.25 is padded to three decimals.
  t.bigTaken = 1, t.big = 1, t.normalTaken = 0, t.normal = 2, t.secretTaken = 1, t.secret = 1;
  EXPECT_EQ(AutoPlay::ResultLine(3, true, 4.25f, t),
            R"({"level":3,"finished":true,"time":4.250,"big":[1,1],"normal":[0,2],"secret":[1,1]})");
}

TEST_F(AutoPlayTest, NothingToDoWithoutLevelOrAutoplay) {
  Boot();
  EXPECT_EQ(AutoPlay::Attach(Options(0, false)), nullptr);
}

TEST_F(AutoPlayTest, AutoplayedLevel1FinishesAndReportsItsStars) {
  Boot();
  AutoPlay* runner = AutoPlay::Attach(Options(1, true));
  ASSERT_NE(runner, nullptr);
  ::testing::internal::CaptureStdout();
  const int frames = StepUntil([runner] { return runner->reported(); }, Frames(25));
  // The capture ends before the ASSERT below, which returns from the test on failure and would
  // otherwise leave stdout redirected for later tests.
  const std::string out = ::testing::internal::GetCapturedStdout();
  ASSERT_GE(frames, 0) << "no result";
  // rfind with position 0 can match only at index 0, so this is a prefix test; it stops before the
  // time's digits.
  EXPECT_EQ(out.rfind(R"({"level":1,"finished":true,"time":)", 0), 0u) << out;
  EXPECT_NE(out.find(R"("big":[1,1])"), std::string::npos) << out;
  EXPECT_EQ(game::Globals::gameState, game::State::finish);
  // Windowed, it goes on to the finish screen like a player.
  EXPECT_FALSE(engine::Application::quitRequested());
  EXPECT_TRUE(game::Menu::main->scr_Finish->activeSelf());
}

TEST_F(AutoPlayTest, HeadlessGivesUpOnTheLastFrameAndQuitsWithFailure) {
  Boot();
  engine::CommandLineOptions o = Options(2, true, 40);
  o.headless = true;
  AutoPlay* runner = AutoPlay::Attach(o);
  ::testing::internal::CaptureStdout();
  // Exactly the 40 frames given in the options, so the report must come by the last of them.
  Step(40);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(runner->reported());
  EXPECT_EQ(out.rfind(R"({"level":2,"finished":false,)", 0), 0u) << out;
  EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(AutoPlayTest, AnEmptySlotIsReportedAsNotFinished) {
  Boot();
  // The content fills slots as levels are made: this one is emptied here.
  ASSERT_TRUE(game::Data::main && game::Data::main->levels.size() > 9);
  // The vector is indexed by the level number itself, so slot 9 is level 9 and the size must be at
  // least 10.
  game::Data::main->levels[9] = nullptr;
  engine::CommandLineOptions o = Options(9, true);
  o.headless = true;
  AutoPlay* runner = AutoPlay::Attach(o);
  ::testing::internal::CaptureStdout();
  // No frame budget is set here, so the report within two frames comes from the empty slot, not
  // from running out of frames.
  Step(2);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(runner->reported());
  EXPECT_EQ(out.rfind(R"({"level":9,"finished":false,)", 0), 0u) << out;
  EXPECT_TRUE(engine::Application::quitRequested());
  EXPECT_EQ(game::Globals::gameState, game::State::menu);
}

}  // namespace
}  // namespace gametest
