#pragma once
// FramePacer: measures the wall-clock time between frames and holds a windowed game to its
// target frame rate by sleeping the rest of each frame. Sleeping aims at a running deadline, so
// the rate stays even (a sleep that wakes a little late is made up by the next frame); a frame
// that ran past its deadline moves the deadline instead: the next frame gets a whole period, so
// a late frame is never followed by rushed ones.

#include <chrono>
#include <functional>

namespace engine {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  /// Where the pacer reads the time and how it waits: the steady clock and a real sleep when
  /// left empty (tests give a clock of their own).
  struct TimeSource {
    std::function<Clock::time_point()> now;
    std::function<void(Clock::time_point)> sleepUntil;
  };

  explicit FramePacer(double framesPerSecond = 60.0, TimeSource time = {});

  double period() const { return period_.count(); }
  /// Seconds since the previous frame began; one period for the first frame and after Resync.
  double BeginFrame();
  /// Sleeps until the frame's deadline.
  void SleepRest();
  /// Forgets the time since the last frame (after a pause, so it does not count as a frame).
  void Resync() { started_ = false; }

 private:
  std::chrono::duration<double> period_;
  TimeSource time_;
  Clock::time_point frameStart_{};
  Clock::time_point deadline_{};
  bool started_ = false;
};

}  // namespace engine
