#pragma once
// Filter: a state-variable filter (the trapezoidal form, stable under fast cutoff sweeps), giving
// low-, band- and high-pass outputs of one input at once. Used to colour noise (splashes, wind,
// bubbles) and to round off bright tones.

namespace sfx {

class Filter {
 public:
  struct Out {
    float low, band, high;
  };
  explicit Filter(int rate) : rate_(rate) {}

  /// One sample through the filter at `cutoffHz` (clamped below the Nyquist limit) with quality
  /// `q` (0.5 smooth ... 10 ringing).
  Out Process(float x, float cutoffHz, float q = 0.707f);
  float Low(float x, float cutoffHz, float q = 0.707f) { return Process(x, cutoffHz, q).low; }
  float Band(float x, float cutoffHz, float q = 0.707f) { return Process(x, cutoffHz, q).band; }
  float High(float x, float cutoffHz, float q = 0.707f) { return Process(x, cutoffHz, q).high; }

 private:
  int rate_;
  float ic1_ = 0, ic2_ = 0;
};

}  // namespace sfx
