#include "engine/app/FramePacer.h"

#include <thread>

namespace engine {

FramePacer::FramePacer(double framesPerSecond) : period_(1.0 / framesPerSecond) {}

double FramePacer::BeginFrame() {
  Clock::time_point now = Clock::now();
  auto step = std::chrono::duration_cast<Clock::duration>(period_);
  double elapsed = period_.count();
  if (started_) elapsed = std::chrono::duration<double>(now - frameStart_).count();
  else deadline_ = now;
  started_ = true;
  frameStart_ = now;
  deadline_ += step;
  if (deadline_ < now) deadline_ = now + step;  // running late: start a fresh period
  return elapsed;
}

void FramePacer::SleepRest() {
  if (Clock::now() < deadline_) std::this_thread::sleep_until(deadline_);
}

}  // namespace engine
