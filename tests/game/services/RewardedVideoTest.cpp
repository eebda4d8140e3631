// The rewarded-video adapter against a scripted service: readiness, reloading, the reward, and
// its configuration, on the real main scene.

#include <filesystem>

#include "SolveWorld.h"
#include "engine/core/Log.h"

namespace solvetest {
namespace {

using game::AdsInitializer;

class RewardedVideoTest : public SolveWorld {};

// The ad is loaded again after a failed load, after a reward and after a close; a show while
// nothing is ready does nothing.
TEST_F(RewardedVideoTest, TheAdIsReloadedAfterFailuresRewardsAndCloses) {
  game::ScriptedRewardedVideo::Script script;
  script.failedLoads = 2;
  ASSERT_NO_FATAL_FAILURE(BootScripted(script));
  AdsInitializer& ads = *AdsInitializer::main;
  EXPECT_FALSE(AdsInitializer::RewardedVideoReady());
  ads.ShowRewarded();
  EXPECT_EQ(service->showsStarted, 0) << "nothing to show yet";
  Step(4);
  EXPECT_EQ(service->loadsStarted, 3) << "two failed loads, each retried at once";
  ASSERT_TRUE(AdsInitializer::RewardedVideoReady());
  EXPECT_EQ(service->appKeyGiven, "5c1f8e3a2") << "the key comes from content/config/ads.json";

  ASSERT_NO_FATAL_FAILURE(Open(5));
  for (const bool rewarded : {true, false}) {
    ads.ShowRewarded();
    EXPECT_FALSE(AdsInitializer::RewardedVideoReady()) << "a shown ad is spent";
    const int loads = service->loadsStarted;
    service->FinishShow(rewarded);
    Step(3);
    EXPECT_EQ(service->loadsStarted, loads + 1) << (rewarded ? "after the reward" : "after the close");
    EXPECT_TRUE(AdsInitializer::RewardedVideoReady());
  }
  EXPECT_EQ(SolvedCount(), 2) << "one reward, two positions";
}

// A reward that arrives once its level is gone places nothing in the next one.
TEST_F(RewardedVideoTest, ARewardForALevelLeftPlacesNothing) {
  ASSERT_NO_FATAL_FAILURE(BootScripted());
  ASSERT_NO_FATAL_FAILURE(Open(4));
  AdsInitializer::main->ShowRewarded();
  ASSERT_EQ(service->showsStarted, 1);
  ASSERT_NO_FATAL_FAILURE(Open(5));
  service->FinishShow(true);
  Step(3);
  EXPECT_EQ(SolvedCount(), 0);
  EXPECT_TRUE(level().list_effectorsAdded.empty());
}

// A configuration that is missing, broken or malformed is one line that never holds the value,
// and the service is never started, so the sign is never offered; the game goes on.
TEST_F(RewardedVideoTest, ABadConfigurationLeavesVideosOff) {
  struct Case {
    const char* name;
    const char* text;  // null: no file
    const char* expected;
  };
  const Case cases[] = {
      {"missing", nullptr, "config/bad_missing.json"},
      {"notjson", "{\"appKey\": ", "config/bad_notjson.json"},
      {"array", "[1, 2]", "expected an object"},
      {"nokey", "{\"rewardedVideoAdUnitId\": \"r7k2m9q4x1w8d3fz\"}", "appKey: missing"},
      {"upper", "{\"appKey\": \"5C1F8E3A2\", \"rewardedVideoAdUnitId\": \"r7k2m9q4x1w8d3fz\"}", "appKey: expected 9"},
      {"short", "{\"appKey\": \"5c1f8e3a\", \"rewardedVideoAdUnitId\": \"r7k2m9q4x1w8d3fz\"}", "appKey: expected 9"},
      {"nothex", "{\"appKey\": \"5c1f8e3ag\", \"rewardedVideoAdUnitId\": \"r7k2m9q4x1w8d3fz\"}", "appKey: expected 9"},
      {"unit", "{\"appKey\": \"5c1f8e3a2\", \"rewardedVideoAdUnitId\": \"r7k2m9q4x1w8d3f-\"}", "rewardedVideoAdUnitId: expected 16"},
      {"unitnum", "{\"appKey\": \"5c1f8e3a2\", \"rewardedVideoAdUnitId\": 7}", "rewardedVideoAdUnitId: missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = std::string("config/bad_") + c.name + ".json";
    if (c.text) gamesupport::WriteFile(Content().path() / file, c.text);
    Restart();
    engine::LogCapture log;
    ASSERT_NO_FATAL_FAILURE(BootScripted({}, file));
    EXPECT_EQ(log.Count(c.expected), 1) << "one clear line";
    EXPECT_EQ(log.Count("rewarded videos are off"), 1);
    EXPECT_FALSE(log.Contains("r7k2m9q4x1w8d3fz")) << "the unit id is never logged whole";
    EXPECT_FALSE(log.Contains("5c1f8e3a2"));
    EXPECT_FALSE(service->initialized());
    EXPECT_FALSE(AdsInitializer::RewardedVideoReady());
  }
  // The game goes on and the sign never comes.
  ASSERT_NO_FATAL_FAILURE(Open(2));
  Step(Frames(62));
  EXPECT_TRUE(sign().isHided);
}

// The good configuration is logged only masked.
TEST_F(RewardedVideoTest, TheKeysAreLoggedOnlyMasked) {
  engine::LogCapture log;
  ASSERT_NO_FATAL_FAILURE(BootScripted());
  EXPECT_TRUE(log.Contains("5c1... (9 characters)"));
  EXPECT_TRUE(log.Contains("r7k... (16 characters)"));
  for (const engine::LogLine& line : log.lines()) {
    EXPECT_EQ(line.text.find("5c1f8e3a2"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("r7k2m9q4x1w8d3fz"), std::string::npos) << line.text;
  }
}

}  // namespace
}  // namespace solvetest
