#pragma once
// The clocks. Frame clock: time/deltaTime (deltaTime capped at maximumDeltaTime). Unscaled real
// time: wall-clock seconds since start, advanced only while the game runs (paused while the
// window is minimised or unfocused). Fixed step: fixedDeltaTime = 1/60 s; fixedTime advances one
// step per physics tick. Headless runs feed a fixed frame time of 1/60 s, so a frame is exactly
// one physics tick and runs repeat bit for bit. The time scale (a whole number: fast-forward)
// multiplies the frame clock, so a frame at scale 4 runs four ticks of the same fixed step.

#include <cstdint>

namespace engine {

class Time {
 public:
  static float time();
  static float deltaTime();
  static float unscaledTime();
  static float unscaledDeltaTime();
  static float realtimeSinceStartup();
  static float fixedDeltaTime();
  static float fixedTime();
  /// In FixedUpdate and contact callbacks deltaTime reads fixedDeltaTime, as designers expect.
  static bool inFixedTimeStep();
  static int64_t frameCount();
  static float maximumDeltaTime();

  /// The clocks at full precision, for scheduling (delayed destroys, timed waits): the float
  /// readings are too coarse after a few minutes to tell one frame from the next.
  static double timeAsDouble();
  static double unscaledTimeAsDouble();
  /// A target time counts as reached this close: float delays are a few ulps off the sums of
  /// frame times, and 10 us is far below any frame.
  static constexpr double kScheduleSlack = 1e-5;

  /// While held, frames add nothing to the frame clock (so no physics tick falls due either);
  /// real time goes on. A full-screen interruption (a rewarded video) holds the game's clocks
  /// as a phone holds a paused app. Engine::Reset releases it.
  static void SetFrameClockHeld(bool held);
  static bool frameClockHeld();

  /// Frames add `scale` times their length to the frame clock (after the cap of one frame's
  /// length), so `scale` physics ticks fall due per frame of 1/60 s, each the same fixed step.
  /// Whole numbers 1 to kMaxTimeScale; others are clamped. Engine::Reset sets 1.
  static constexpr int kMaxTimeScale = 8;
  static void SetTimeScale(int scale);
  static int timeScale();

  /// Physics ticks run so far.
  static int64_t fixedTickCount();
  /// No physics tick runs beyond tick `last` (fixedTickCount stays at most `last`) until the
  /// bound is lifted; the frame clock goes on, so the ticks held back fall due at once after.
  /// A replay uses it to press Start after an exact number of ticks whatever the frame times.
  /// Engine::Reset lifts it.
  static void HoldFixedTicksAfter(int64_t last);
  static void ReleaseFixedTicks();
  static bool fixedTicksHeld();

  /// Engine side: advances the frame clock by `delta` (capped) and real time by `realDelta`.
  static void AdvanceFrame(double delta, double realDelta);
  /// Number of physics ticks due now; each call to TickFixed consumes one.
  static int DueFixedTicks();
  static void BeginFixedTick();
  static void EndFixedTick();
  static void Reset();
};

}  // namespace engine
