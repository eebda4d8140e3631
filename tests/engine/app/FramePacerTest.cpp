// The frame pacer on a clock of the test's own: frames of given lengths, a sleep that wakes a
// little late, and the times the frames begin at. An even rate must hold without drifting, and
// a frame that ran late must move the deadline rather than rush the frames after it.

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "engine/app/FramePacer.h"

namespace apptest {
namespace {

using engine::FramePacer;
using Ms = std::chrono::duration<double, std::milli>;

constexpr double kPeriodMs = 1000.0 / 60.0;

struct FakeClock {
  FramePacer::Clock::time_point now{std::chrono::seconds(100)};
  Ms oversleep{0};
  void Advance(Ms d) { now += std::chrono::duration_cast<FramePacer::Clock::duration>(d); }
  FramePacer::TimeSource Source() {
    return {[this] { return now; },
            [this](FramePacer::Clock::time_point t) {
              if (t > now) now = t;
              Advance(oversleep);
            }};
  }
};

/// Runs frames of the given work lengths (ms) as the application does: begin, work, sleep the
/// rest. Returns the milliseconds between consecutive frame starts (BeginFrame's own figure).
std::vector<double> Intervals(const std::vector<double>& workMs, double oversleepMs) {
  FakeClock clock;
  clock.oversleep = Ms(oversleepMs);
  FramePacer pacer(60.0, clock.Source());
  std::vector<double> out;
  for (size_t i = 0; i < workMs.size(); ++i) {
    const double elapsed = pacer.BeginFrame();
    if (i > 0) out.push_back(elapsed * 1000.0);
    clock.Advance(Ms(workMs[i]));
    pacer.SleepRest();
  }
  return out;
}

std::vector<double> Frames(size_t count, double workMs) { return std::vector<double>(count, workMs); }

TEST(FramePacerTest, HoldsAnEvenRateWithoutDrift) {
  // Light and heavy frames, a sleep waking on time or up to half a millisecond late: every frame
  // lasts one period to within the wake-up, and 600 frames take 10 s to within one wake-up.
  for (double work : {2.0, 9.0, 16.0})
    for (double oversleep : {0.0, 0.1, 0.5}) {
      const std::vector<double> intervals = Intervals(Frames(601, work), oversleep);
      double total = 0;
      for (double ms : intervals) {
        EXPECT_NEAR(ms, kPeriodMs, oversleep + 0.01) << "work " << work << " ms, oversleep " << oversleep << " ms";
        total += ms;
      }
      EXPECT_NEAR(total, 600 * kPeriodMs, oversleep + 0.01) << "work " << work << " ms, oversleep " << oversleep << " ms";
    }
}

TEST(FramePacerTest, ALateFrameMovesTheDeadline) {
  struct Case {
    double lateMs;
    double oversleepMs;
  };
  const Case cases[] = {{20.0, 0.0}, {27.0, 0.1}, {32.0, 0.1}, {40.0, 0.0}, {70.0, 0.2}};
  for (const Case& k : cases) {
    std::vector<double> work = Frames(30, 5.0);
    work[10] = k.lateMs;
    work[20] = k.lateMs;
    const std::vector<double> intervals = Intervals(work, k.oversleepMs);
    for (size_t i = 0; i < intervals.size(); ++i) {
      // intervals[i] is how long frame i lasted.
      const double expected = (i == 10 || i == 20) ? k.lateMs : kPeriodMs;
      EXPECT_NEAR(intervals[i], expected, k.oversleepMs + 0.01)
          << "a frame of " << k.lateMs << " ms at 10 and 20: frame " << i << " lasted " << intervals[i] << " ms";
    }
  }
}

TEST(FramePacerTest, TheFirstFrameAndOneAfterResyncCountOnePeriod) {
  FakeClock clock;
  FramePacer pacer(60.0, clock.Source());
  EXPECT_NEAR(pacer.BeginFrame() * 1000.0, kPeriodMs, 1e-9);
  clock.Advance(Ms(500));  // a pause
  pacer.Resync();
  EXPECT_NEAR(pacer.BeginFrame() * 1000.0, kPeriodMs, 1e-9);
  clock.Advance(Ms(4));
  pacer.SleepRest();
  EXPECT_NEAR(pacer.BeginFrame() * 1000.0, kPeriodMs, 0.01) << "the pause moved the deadline too";
}

}  // namespace
}  // namespace apptest
