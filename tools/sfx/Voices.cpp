#include "tools/sfx/Voices.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/sfx/Envelope.h"
#include "tools/sfx/Filter.h"
#include "tools/sfx/NoiseSource.h"
#include "tools/sfx/Oscillator.h"

namespace sfx {

namespace {
constexpr float kTwoPi = 6.28318530718f;

// The pitch at fraction u of a glide, moving in octaves so the ear hears an even sweep.
float GlideHz(const GlideDesc& d, float u) {
  const float shaped = d.curve == 1.0f ? u : 1.0f - std::pow(1.0f - u, d.curve);
  return d.from * std::pow(d.to / d.from, shaped);
}

// The fade every voice ends with, so a long decay constant never cuts off audibly.
float Tail(float t, float seconds) { return 1.0f - Envelope::Ramp(t, seconds * 0.7f, seconds * 0.3f); }
}  // namespace

Signal Voices::Glide(const GlideDesc& d) {
  Signal s(kRate, d.seconds);
  Oscillator carrier(kRate), modulator(kRate), vibrato(kRate);
  for (int i = 0; i < s.frames(); ++i) {
    const float t = s.TimeAt(i);
    float hz = GlideHz(d, t / d.seconds);
    if (d.vibratoDepth > 0) hz *= 1.0f + d.vibratoDepth * vibrato.Sine(d.vibratoHz);
    const float mod = d.fmIndex > 0 ? d.fmIndex * modulator.Sine(hz * d.fmRatio) : 0.0f;
    s.at(i) = carrier.Sine(hz, mod) * Envelope::Percussive(t, d.attack, d.decay) * Tail(t, d.seconds);
  }
  return s;
}

Signal Voices::Noise(const NoiseDesc& d) {
  Signal s(kRate, d.seconds);
  NoiseSource noise(d.seed);
  Filter filter(kRate);
  for (int i = 0; i < s.frames(); ++i) {
    const float t = s.TimeAt(i);
    const float u = t / d.seconds;
    const float hz = d.from * std::pow(d.to / d.from, u);
    const Filter::Out out = filter.Process(noise.White(), hz, d.q);
    const float colour = out.band * (1.0f - d.lowMix) + out.low * d.lowMix;
    s.at(i) = colour * Envelope::Percussive(t, d.attack, d.decay) * Tail(t, d.seconds);
  }
  return s;
}

Signal Voices::Pluck(float hz, float seconds, float brightness, uint32_t seed) {
  Signal s(kRate, seconds);
  const int period = std::max(2, static_cast<int>(std::lround(kRate / hz)));
  std::vector<float> line(static_cast<size_t>(period));
  NoiseSource noise(seed);
  Filter shape(kRate);
  // A soft pick: filtered noise under a smooth bump, so the attack is a pluck and not a hiss.
  for (size_t k = 0; k < line.size(); ++k) {
    const float bump = std::sin(3.14159265f * static_cast<float>(k) / static_cast<float>(line.size()));
    line[k] = shape.Low(noise.White(), 800.0f + 9000.0f * brightness) * (0.4f + 0.6f * bump) + 0.5f * bump;
  }
  // Longer notes lose less per pass, so high and low plucks ring for similar times.
  const float loss = std::pow(0.001f, 1.0f / (seconds * hz));
  int pos = 0;
  float previous = 0;
  for (int i = 0; i < s.frames(); ++i) {
    const float current = line[static_cast<size_t>(pos)];
    const float next = 0.5f * (current + previous) * loss;
    previous = current;
    line[static_cast<size_t>(pos)] = next;
    pos = (pos + 1) % period;
    s.at(i) = current * Envelope::Ramp(s.TimeAt(i), 0.0f, 0.002f) * Tail(s.TimeAt(i), seconds);
  }
  s.RemoveDc();  // the pick's bump is all on one side
  return s;
}

Signal Voices::Bell(float hz, float seconds, float decay) {
  struct Partial {
    float ratio, gain, decayScale;
  };
  // Slightly stretched harmonics: bright and clear, without a church bell's clash.
  const Partial partials[] = {{1.0f, 1.0f, 1.0f}, {2.01f, 0.35f, 0.55f}, {3.03f, 0.16f, 0.35f}, {4.2f, 0.08f, 0.2f}};
  Signal s(kRate, seconds);
  for (const Partial& p : partials) {
    Oscillator osc(kRate);
    for (int i = 0; i < s.frames(); ++i) {
      const float t = s.TimeAt(i);
      s.at(i) += p.gain * osc.Sine(hz * p.ratio) * Envelope::Percussive(t, 0.003f, decay * p.decayScale);
    }
  }
  for (int i = 0; i < s.frames(); ++i) s.at(i) *= Tail(s.TimeAt(i), seconds) / 1.6f;
  return s;
}

Signal Voices::Chime(float hz, float seconds, uint32_t seed) {
  Signal s(kRate, seconds);
  s.Mix(Pluck(hz, seconds, 0.35f, seed), 0.0f, 0.55f);
  s.Mix(Bell(hz, seconds, seconds * 0.3f), 0.0f, 0.6f);
  // A faint octave-and-a-fifth sparkle that dies at once: the "glint" of the star.
  s.Mix(Glide({.from = hz * 3.0f, .to = hz * 3.0f, .seconds = seconds * 0.5f, .attack = 0.002f, .decay = 0.05f}),
        0.0f, 0.12f);
  return s;
}

Signal Voices::Marimba(float hz, float seconds) {
  Signal s(kRate, seconds);
  Oscillator fundamental(kRate), fourth(kRate), click(kRate);
  for (int i = 0; i < s.frames(); ++i) {
    const float t = s.TimeAt(i);
    s.at(i) = (0.8f * fundamental.Sine(hz) * Envelope::Percussive(t, 0.002f, 0.35f) +
               0.25f * fourth.Sine(hz * 3.93f) * Envelope::Percussive(t, 0.001f, 0.05f) +
               0.1f * click.Sine(hz * 9.2f) * Envelope::Percussive(t, 0.0005f, 0.008f)) *
              Tail(t, seconds);
  }
  return s;
}

Signal Voices::Bubble(float hz, float seconds) {
  Signal s(kRate, seconds);
  Oscillator osc(kRate);
  for (int i = 0; i < s.frames(); ++i) {
    const float t = s.TimeAt(i);
    const float rise = 1.0f + 2.5f * t / seconds;  // a bubble's resonance climbs as it nears the top
    s.at(i) = osc.Sine(hz * rise) * Envelope::Percussive(t, 0.002f, seconds * 0.3f) * Tail(t, seconds);
  }
  return s;
}

Signal Voices::Kick(float from, float to, float seconds, uint32_t seed) {
  Signal s = Glide({.from = from, .to = to, .seconds = seconds, .curve = 4.0f, .attack = 0.002f, .decay = seconds * 0.35f});
  s.Mix(Noise({.from = 3000, .to = 800, .seconds = 0.03f, .q = 0.7f, .attack = 0.0005f, .decay = 0.008f, .seed = seed}),
        0.0f, 0.3f);
  return s;
}

Signal Voices::Knock(float hz, float seconds, uint32_t seed) {
  struct Mode {
    float ratio, gain, decay;
  };
  // Modes of a thick plank: inharmonic, the higher ones short.
  const Mode modes[] = {{1.0f, 1.0f, 0.06f}, {2.32f, 0.5f, 0.035f}, {4.25f, 0.3f, 0.02f}, {6.63f, 0.15f, 0.012f}};
  Signal s(kRate, seconds);
  for (const Mode& m : modes) {
    Oscillator osc(kRate, 0.25f);
    for (int i = 0; i < s.frames(); ++i) {
      const float t = s.TimeAt(i);
      s.at(i) += m.gain * osc.Sine(hz * m.ratio) * Envelope::Percussive(t, 0.0008f, m.decay);
    }
  }
  s.Mix(Noise({.from = hz * 6, .to = hz * 3, .seconds = 0.04f, .q = 0.8f, .attack = 0.0003f, .decay = 0.006f,
               .lowMix = 0.3f, .seed = seed}),
        0.0f, 0.6f);
  for (int i = 0; i < s.frames(); ++i) s.at(i) *= Tail(s.TimeAt(i), seconds);
  return s;
}

Signal Voices::Pad(float hz, float seconds, float attack, float release) {
  Signal s(kRate, seconds, 2);
  // Two voices a few cents apart per side: a slow, gentle beating that keeps the chord alive.
  const float detune[2][2] = {{0.9965f, 1.0021f}, {1.0035f, 0.9979f}};
  for (int ch = 0; ch < 2; ++ch) {
    Oscillator a(kRate, 0.1f * ch), b(kRate, 0.37f + 0.2f * ch), sub(kRate);
    Filter soft(kRate);
    for (int i = 0; i < s.frames(); ++i) {
      const float t = s.TimeAt(i);
      const float raw = 0.5f * (a.Triangle(hz * detune[ch][0]) + b.Triangle(hz * detune[ch][1])) +
                        0.3f * sub.Sine(hz * 0.5f);
      const float open = 900.0f + 1400.0f * Envelope::Ramp(t, 0.0f, attack);
      s.at(i, ch) = soft.Low(raw, open, 0.6f) * Envelope::Swell(t, attack, release, seconds);
    }
  }
  return s;
}

}  // namespace sfx
