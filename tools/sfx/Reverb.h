#pragma once
// Reverb: a small room (parallel damped combs into series all-passes) that gives short clips a
// soft tail and lets the music's voices sit together.

#include <vector>

namespace sfx {

class Signal;

class Reverb {
 public:
  /// `room` 0..1 sets how long the tail rings; `damping` 0..1 how quickly its highs fade.
  Reverb(int rate, float room, float damping);

  /// Mixes the reverberated signal into `signal` at `wet` (each channel gets its own spread, so
  /// stereo signals widen).
  void Apply(Signal& signal, float wet);

 private:
  struct Comb {
    std::vector<float> line;
    int pos = 0;
    float store = 0;
  };
  struct AllPass {
    std::vector<float> line;
    int pos = 0;
  };
  float Process(float x, std::vector<Comb>& combs, std::vector<AllPass>& passes) const;
  void Build(int spread, std::vector<Comb>& combs, std::vector<AllPass>& passes) const;

  int rate_;
  float feedback_;
  float damping_;
};

}  // namespace sfx
