// The clocks: the frame clock is capped, real time is not, the fixed clock moves in whole physics
// ticks, and inside a tick deltaTime and time read the fixed step.

#include "engine/core/Time.h"
#include "tests/engine/core/CoreFixture.h"

namespace coretest {
namespace {

using engine::Time;

using TimeTest = CoreTest;

TEST_F(TimeTest, EachClockAdvancesByItsOwnDelta) {
  struct Row {
    double delta, realDelta;
    double time, deltaTime, unscaledTime, fixedTime;
  };
  const Row rows[] = {
      {1 / 60.0, 1 / 60.0, 1 / 60.0, 1 / 60.0, 1 / 60.0, 1 / 60.0},
      {1.0, 1.0, 21 / 60.0, 1 / 3.0, 61 / 60.0, 21 / 60.0},   // frame capped, real time not
      {0.0, 0.5, 21 / 60.0, 0.0, 91 / 60.0, 21 / 60.0},       // a paused frame clock
      {1 / 30.0, 0.01, 23 / 60.0, 1 / 30.0, 91 / 60.0 + 0.01, 23 / 60.0},
      {-1.0, -1.0, 23 / 60.0, 0.0, 91 / 60.0 + 0.01, 23 / 60.0},  // time never runs backwards
      {0.01, 0.01, 23 / 60.0 + 0.01, 0.01, 91 / 60.0 + 0.02, 23 / 60.0},  // part of a tick: none due
  };
  int64_t frame = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "frame " << frame + 1 << ": " << r.delta << ", " << r.realDelta);
    Frame(r.delta, r.realDelta);
    EXPECT_EQ(Time::frameCount(), ++frame);
    EXPECT_NEAR(Time::time(), r.time, 1e-6);
    EXPECT_NEAR(Time::deltaTime(), r.deltaTime, 1e-6);
    EXPECT_NEAR(Time::unscaledTime(), r.unscaledTime, 1e-6);
    EXPECT_NEAR(Time::unscaledDeltaTime(), r.realDelta < 0 ? 0.0 : r.realDelta, 1e-6);
    EXPECT_NEAR(Time::fixedTime(), r.fixedTime, 1e-6);
    EXPECT_FALSE(Time::inFixedTimeStep());
  }
  EXPECT_FLOAT_EQ(Time::maximumDeltaTime(), 1 / 3.0f);
}

TEST_F(TimeTest, InsideATickTheClocksReadTheFixedStep) {
  Probe* p = Spawn("P");
  struct Seen {
    bool fixed;
    float time, deltaTime;
  };
  std::vector<Seen> seen;
  auto note = [&](Probe&) { seen.push_back({Time::inFixedTimeStep(), Time::time(), Time::deltaTime()}); };
  p->When(Moment::FixedUpdate, note);
  p->When(Moment::Update, note);
  Frame(1 / 30.0, 1 / 30.0);
  Frame(1 / 30.0, 1 / 30.0);

  ASSERT_EQ(seen.size(), 6u);  // two ticks and an Update per frame
  const float step = Time::fixedDeltaTime();
  EXPECT_FLOAT_EQ(step, 1 / 60.0f);
  for (int f = 0; f < 2; ++f) {
    for (int tick = 0; tick < 2; ++tick) {
      const Seen& s = seen[f * 3 + tick];
      EXPECT_TRUE(s.fixed);
      EXPECT_FLOAT_EQ(s.deltaTime, step);
      EXPECT_NEAR(s.time, (f * 2 + tick + 1) * step, 1e-6);
    }
    const Seen& u = seen[f * 3 + 2];
    EXPECT_FALSE(u.fixed);
    EXPECT_FLOAT_EQ(u.deltaTime, 1 / 30.0f);
    EXPECT_NEAR(u.time, (f + 1) / 30.0, 1e-6);
  }
}

TEST_F(TimeTest, HeadlessStepsAreExactlyOneTickEach) {
  Probe* p = Spawn("P");
  Step(600);
  EXPECT_EQ(p->calls(Moment::FixedUpdate), 600);
  EXPECT_EQ(p->calls(Moment::Update), 600);
  EXPECT_NEAR(Time::time(), 10.0, 1e-5);
  EXPECT_NEAR(Time::fixedTime(), 10.0, 1e-5);
}

// A held frame clock takes no time from frames, so no tick falls due; real time goes on, and
// Engine::Reset lets go of the hold.
TEST_F(TimeTest, AHeldFrameClockStandsStillWhileRealTimeRuns) {
  Frame(1 / 60.0, 1 / 60.0);
  Time::SetFrameClockHeld(true);
  for (int i = 0; i < 30; ++i) Frame(1 / 60.0, 1 / 60.0);
  EXPECT_NEAR(Time::time(), 1 / 60.0, 1e-9);
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_EQ(Time::DueFixedTicks(), 0);
  EXPECT_NEAR(Time::unscaledTime(), 31 / 60.0, 1e-6);
  Time::SetFrameClockHeld(false);
  Frame(1 / 60.0, 1 / 60.0);
  EXPECT_NEAR(Time::time(), 2 / 60.0, 1e-6);
  Time::SetFrameClockHeld(true);
  engine::Engine::Reset();
  EXPECT_FALSE(Time::frameClockHeld());
}

// A bound on the ticks stops them at an exact count whatever the frames' lengths, the frame
// clock going on; once lifted, the ticks held back run, so the fixed clock catches up.
TEST_F(TimeTest, TicksHeldAfterABoundStopThereAndCatchUpOnceLifted) {
  Probe* p = Spawn("P");
  Frame(1 / 60.0, 1 / 60.0);
  ASSERT_EQ(Time::fixedTickCount(), 1);
  Time::HoldFixedTicksAfter(3);
  Frame(1 / 20.0, 1 / 20.0);  // three ticks due, two allowed
  EXPECT_EQ(Time::fixedTickCount(), 3);
  Frame(1 / 20.0, 1 / 20.0);
  Frame(1 / 20.0, 1 / 20.0);
  EXPECT_EQ(Time::fixedTickCount(), 3);
  EXPECT_EQ(p->calls(Moment::FixedUpdate), 3);
  EXPECT_NEAR(Time::time(), 10 / 60.0, 1e-6);
  EXPECT_TRUE(Time::fixedTicksHeld());
  Time::ReleaseFixedTicks();
  Frame(1 / 60.0, 1 / 60.0);
  EXPECT_EQ(Time::fixedTickCount(), 11);
  EXPECT_NEAR(Time::fixedTime(), Time::time(), 1e-6);
  Time::HoldFixedTicksAfter(0);  // below the count already run: none runs, none is undone
  Frame(1 / 60.0, 1 / 60.0);
  EXPECT_EQ(Time::fixedTickCount(), 11);
  engine::Engine::Reset();
  EXPECT_FALSE(Time::fixedTicksHeld());
}

}  // namespace
}  // namespace coretest
