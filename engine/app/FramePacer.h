#pragma once
// FramePacer: measures the wall-clock time between frames and holds a windowed game to its
// target frame rate by sleeping the rest of each frame. Sleeping aims at a running deadline, so
// the rate stays even; a frame that ran late moves the deadline instead of rushing the next ones.

#include <chrono>

namespace engine {

class FramePacer {
 public:
  explicit FramePacer(double framesPerSecond = 60.0);

  double period() const { return period_.count(); }
  /// Seconds since the previous frame began; one period for the first frame and after Resync.
  double BeginFrame();
  /// Sleeps until the frame's deadline.
  void SleepRest();
  /// Forgets the time since the last frame (after a pause, so it does not count as a frame).
  void Resync() { started_ = false; }

 private:
  using Clock = std::chrono::steady_clock;
  std::chrono::duration<double> period_;
  Clock::time_point frameStart_{};
  Clock::time_point deadline_{};
  bool started_ = false;
};

}  // namespace engine
