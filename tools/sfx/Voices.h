#pragma once
// Voices: the instruments the clips are made of, each a short mono Signal at kRate. Every voice
// fades in and out on its own, so clips are sums of voices placed in time.

#include <cstdint>

#include "tools/sfx/Signal.h"

namespace sfx {

/// Sample rate of every clip, frames per second.
inline constexpr int kRate = 44100;

/// A sine (optionally frequency-modulated) whose pitch moves from `from` to `to` Hz.
struct GlideDesc {
  float from = 440, to = 440;
  float seconds = 0.5f;
  /// 1 glides linearly in pitch (octaves); above 1 the glide happens early, below 1 late.
  float curve = 1;
  float attack = 0.01f;
  /// Decay time constant; the voice also fades out over its last 30%.
  float decay = 0.3f;
  /// Modulator frequency as a ratio of the carrier, and modulation depth (in cycles).
  float fmRatio = 0, fmIndex = 0;
  /// Vibrato: rate in Hz and depth as a pitch ratio (0.02 = 2%).
  float vibratoHz = 0, vibratoDepth = 0;
};

/// Noise through a band-pass whose centre moves from `from` to `to` Hz.
struct NoiseDesc {
  float from = 1000, to = 1000;
  float seconds = 0.5f;
  float q = 1.0f;
  float attack = 0.005f, decay = 0.2f;
  /// 0 band-pass, 1 low-pass (a darker, fuller noise).
  float lowMix = 0;
  uint32_t seed = 1;
};

class Voices {
 public:
  static Signal Glide(const GlideDesc& d);
  static Signal Noise(const NoiseDesc& d);
  /// A plucked string (Karplus-Strong); `brightness` 0..1 shapes the pluck's first noise.
  static Signal Pluck(float hz, float seconds, float brightness, uint32_t seed);
  /// A soft bell: a fundamental and a few slightly stretched partials that die away faster.
  static Signal Bell(float hz, float seconds, float decay);
  /// A glass-like star chime: a soft pluck under a bell with a little shimmer.
  static Signal Chime(float hz, float seconds, uint32_t seed);
  /// A mallet on wood: a strong fundamental and a quickly fading fourth partial.
  static Signal Marimba(float hz, float seconds);
  /// A bubble: a sine whose pitch rises as it decays.
  static Signal Bubble(float hz, float seconds);
  /// A thump: a sine falling from `from` to `to` Hz, with a click of noise at the start.
  static Signal Kick(float from, float to, float seconds, uint32_t seed);
  /// A struck hollow object: a few inharmonic damped modes over a short noise tap.
  static Signal Knock(float hz, float seconds, uint32_t seed);
  /// A soft sustained chord tone: detuned triangles, low-passed; stereo.
  static Signal Pad(float hz, float seconds, float attack, float release);
};

}  // namespace sfx
