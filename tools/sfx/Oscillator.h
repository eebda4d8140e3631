#pragma once
// Oscillator: a phase accumulator, so the frequency may change every sample (glides, vibrato)
// without jumps in the waveform. Phase is in cycles, [0, 1).

namespace sfx {

class Oscillator {
 public:
  explicit Oscillator(int rate, float startPhase = 0.0f) : rate_(rate), phase_(startPhase) {}

  /// The next sample of a sine at `hz`; `phaseOffset` (cycles) is added for phase modulation.
  float Sine(float hz, float phaseOffset = 0.0f);
  /// A triangle, softer than a saw but with more body than a sine.
  float Triangle(float hz);
  /// The current phase, before the next sample.
  float phase() const { return phase_; }

 private:
  float Advance(float hz);
  int rate_;
  float phase_;
};

}  // namespace sfx
