/*
 * Keeps the frame clock, the unscaled clock and the physics tick counter in one shared value.
 * AdvanceFrame moves the first two, and DueFixedTicks compares the frame clock with the ticks
 * already run. BeginFixedTick and EndFixedTick bracket one tick, and between them time and
 * deltaTime read the fixed step.
 */
#include "engine/core/Time.h"

#include <cmath>

namespace engine {

namespace {
// Clocks are kept in double so long runs do not drift; they read as float like designers expect.
constexpr double kFixedDelta = 1.0 / 60.0;
// A frame of one second adds only 1/3 s, which is 20 ticks at scale 1.
constexpr double kMaxDelta = 1.0 / 3.0;
struct Clocks {
  double time = 0, delta = 0;
  double unscaledTime = 0, unscaledDelta = 0;
  double fixedTime = 0;
  int64_t fixedTicks = 0;
  int64_t frameCount = 0;
  bool inFixed = false;
  bool held = false;
  int64_t tickBound = -1;  // below zero: none
  int scale = 1;
};
Clocks g;
}  // namespace

float Time::time() { return static_cast<float>(g.inFixed ? g.fixedTime : g.time); }
float Time::deltaTime() { return static_cast<float>(g.inFixed ? kFixedDelta : g.delta); }
float Time::unscaledTime() { return static_cast<float>(g.unscaledTime); }
float Time::unscaledDeltaTime() { return static_cast<float>(g.unscaledDelta); }
double Time::timeAsDouble() { return g.inFixed ? g.fixedTime : g.time; }
double Time::unscaledTimeAsDouble() { return g.unscaledTime; }
float Time::realtimeSinceStartup() { return static_cast<float>(g.unscaledTime); }
float Time::fixedDeltaTime() { return static_cast<float>(kFixedDelta); }
float Time::fixedTime() { return static_cast<float>(g.fixedTime); }
bool Time::inFixedTimeStep() { return g.inFixed; }
int64_t Time::frameCount() { return g.frameCount; }
float Time::maximumDeltaTime() { return static_cast<float>(kMaxDelta); }

void Time::SetFrameClockHeld(bool held) { g.held = held; }
bool Time::frameClockHeld() { return g.held; }

void Time::SetTimeScale(int scale) { g.scale = scale < 1 ? 1 : scale > kMaxTimeScale ? kMaxTimeScale : scale; }
int Time::timeScale() { return g.scale; }

int64_t Time::fixedTickCount() { return g.fixedTicks; }
// A negative bound becomes 0, because a value below zero in tickBound means that there is no
// bound.
void Time::HoldFixedTicksAfter(int64_t last) { g.tickBound = last < 0 ? 0 : last; }
void Time::ReleaseFixedTicks() { g.tickBound = -1; }
bool Time::fixedTicksHeld() { return g.tickBound >= 0; }

void Time::AdvanceFrame(double delta, double realDelta) {
  if (delta < 0 || g.held) delta = 0;
  if (delta > kMaxDelta) delta = kMaxDelta;
  // Scaling comes after the cap, so a frame of 0.5 s at scale 4 is cut to 1/3 s and then adds 4/3
  // s.
  delta *= g.scale;
  g.delta = delta;
  g.time += delta;
  g.unscaledDelta = realDelta < 0 ? 0 : realDelta;
  g.unscaledTime += g.unscaledDelta;
  ++g.frameCount;
}

// The small term added before rounding down lets a quotient such as 2.9999999 count as 3 ticks.
// Calling this consumes nothing; the result shrinks as BeginFixedTick raises the count.
int Time::DueFixedTicks() {
  // Ticks are counted, not accumulated, so a frame of exactly 1/60 s is exactly one tick.
  int64_t due = static_cast<int64_t>(std::floor(g.time / kFixedDelta + 1e-6));
  if (g.tickBound >= 0 && due > g.tickBound) due = g.tickBound;
  // A bound below the ticks already run must not give a negative result: with 50 run and a bound
  // of 40, due goes back to 50 and the answer is 0.
  if (due < g.fixedTicks) due = g.fixedTicks;
  return static_cast<int>(due - g.fixedTicks);
}

void Time::BeginFixedTick() {
  ++g.fixedTicks;
  // Multiplying the count avoids the rounding error that repeated adding would build up. The first
  // tick reads 1/60 s, not 0.
  g.fixedTime = static_cast<double>(g.fixedTicks) * kFixedDelta;
  g.inFixed = true;
}

void Time::EndFixedTick() { g.inFixed = false; }

// Also lifts the hold and the tick bound and sets the scale back to 1, since all of them live in
// the same value.
void Time::Reset() { g = Clocks{}; }

}  // namespace engine
