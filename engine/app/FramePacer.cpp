#include "engine/app/FramePacer.h"

#include <thread>
#include <utility>

namespace engine {

namespace {
// Waking this much past a deadline is the sleep's own jitter, kept up with by the running
// deadline; a frame that begins later than that ran late.
constexpr std::chrono::microseconds kWakeJitter{1000};
}  // namespace

FramePacer::FramePacer(double framesPerSecond, TimeSource time) : period_(1.0 / framesPerSecond), time_(std::move(time)) {
  if (!time_.now) time_.now = [] { return Clock::now(); };
  if (!time_.sleepUntil) time_.sleepUntil = [](Clock::time_point t) { std::this_thread::sleep_until(t); };
}

double FramePacer::BeginFrame() {
  const Clock::time_point now = time_.now();
  const auto step = std::chrono::duration_cast<Clock::duration>(period_);
  double elapsed = period_.count();
  if (started_) elapsed = std::chrono::duration<double>(now - frameStart_).count();
  // The previous frame ran past its deadline (or there was none): a fresh period from now.
  if (!started_ || now > deadline_ + kWakeJitter) deadline_ = now + step;
  else deadline_ += step;
  started_ = true;
  frameStart_ = now;
  return elapsed;
}

void FramePacer::SleepRest() {
  if (time_.now() < deadline_) time_.sleepUntil(deadline_);
}

}  // namespace engine
