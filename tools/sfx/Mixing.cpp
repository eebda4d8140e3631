/*
 * Helpers shared by the recipes: Extend returns a new signal, while Room and Tremolo change the
 * one passed in.
 */
#include "tools/sfx/Mixing.h"

#include <cmath>

#include "tools/sfx/Oscillator.h"
#include "tools/sfx/Reverb.h"

namespace sfx {

float Mixing::Hz(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }

Signal Mixing::Extend(const Signal& s, float seconds) {
  Signal out(s.rate(), seconds, s.channels());
  out.Mix(s, 0.0f);
  return out;
}

void Mixing::Room(Signal& s, float wet, float room, float damping) {
  Reverb reverb(s.rate(), room, damping);
  reverb.Apply(s, wet);
}

void Mixing::Tremolo(Signal& s, float hz, float depth) {
  Oscillator lfo(s.rate());
  for (int i = 0; i < s.frames(); ++i) {
    // The oscillator advances once per frame, outside the channel loop, so stereo channels share
    // one gain. It runs from 1 - depth to 1.
    const float g = 1.0f - depth * 0.5f * (1.0f + lfo.Sine(hz));
    for (int c = 0; c < s.channels(); ++c) s.at(i, c) *= g;
  }
}

}  // namespace sfx
