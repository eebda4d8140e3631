#include "tools/sfx/WorldSounds.h"

#include <cmath>

#include "tools/sfx/Filter.h"
#include "tools/sfx/NoiseSource.h"
#include "tools/sfx/Voices.h"

namespace sfx {

namespace {
// The first `loopSeconds` of `raw`, with the rest of it cross-faded into the start at equal power
// (the two parts are uncorrelated), so the loop has no seam.
Signal Seamless(const Signal& raw, float loopSeconds) {
  const int loop = static_cast<int>(loopSeconds * kRate), fade = raw.frames() - loop;
  Signal s(kRate, loopSeconds);
  for (int i = 0; i < loop; ++i) s.at(i) = raw.at(i);
  for (int i = 0; i < fade; ++i) {
    const float w = static_cast<float>(i) / static_cast<float>(fade);
    s.at(i) = raw.at(i) * std::sqrt(w) + raw.at(loop + i) * std::sqrt(1.0f - w);
  }
  return s;
}
}  // namespace

Signal WorldSounds::Impact(int variant) {
  const float pitch[] = {150, 210, 105};
  const float length[] = {0.35f, 0.25f, 0.45f};
  Signal s(kRate, length[variant]);
  s.Mix(Voices::Knock(pitch[variant], length[variant], 141u + static_cast<uint32_t>(variant)), 0.0f);
  if (variant == 2) s.Mix(Voices::Kick(90, 45, 0.3f, 144), 0.0f, 0.5f);
  return s;
}

Signal WorldSounds::ImpactBarrel(int variant) {
  const float pitch[] = {120, 165, 85};
  const float length[] = {0.5f, 0.35f, 0.6f};
  Signal s(kRate, length[variant]);
  // Staves and the hollow inside: a low knock with a ringing second knock a moment later.
  s.Mix(Voices::Knock(pitch[variant], length[variant], 161u + static_cast<uint32_t>(variant)), 0.0f);
  s.Mix(Voices::Knock(pitch[variant] * 1.5f, length[variant] * 0.6f, 171u + static_cast<uint32_t>(variant)), 0.018f, 0.35f);
  s.Mix(Voices::Bubble(pitch[variant] * 0.8f, length[variant] * 0.8f), 0.0f, 0.25f);
  return s;
}

Signal WorldSounds::ImpactStone(int variant) {
  const float pitch[] = {380, 520, 260};
  const float length[] = {0.22f, 0.16f, 0.3f};
  Signal s(kRate, length[variant]);
  // A hard, short clack: a high knock and a bright crack of noise, with weight from a low kick.
  s.Mix(Voices::Knock(pitch[variant], length[variant], 181u + static_cast<uint32_t>(variant)), 0.0f);
  s.Mix(Voices::Noise({.from = 4200, .to = 1800, .seconds = 0.05f, .q = 1.2f, .attack = 0.0002f, .decay = 0.01f,
                       .lowMix = 0.1f, .seed = 191u + static_cast<uint32_t>(variant)}),
        0.0f, 0.7f);
  if (variant == 2) s.Mix(Voices::Kick(110, 55, 0.2f, 194), 0.0f, 0.4f);
  return s;
}

Signal WorldSounds::WaterFlow() {
  const float loopSeconds = 3.0f, blend = 0.5f;
  Signal raw(kRate, loopSeconds + blend);
  NoiseSource noise(201), bubbles(202);
  Filter rush(kRate), swell(kRate);
  for (int i = 0; i < raw.frames(); ++i) {
    // A soft rush whose brightness wanders slowly, like water curling round the ball.
    const float drift = swell.Low(noise.White(), 1.5f);
    const Filter::Out out = rush.Process(noise.White(), 900.0f + 2500.0f * std::fabs(drift), 0.7f);
    raw.at(i) = 0.7f * out.band + 0.3f * out.low;
  }
  // Bubbles rising at random through the rush.
  for (float at = 0.05f; at < raw.seconds() - 0.2f; at += 0.08f + 0.25f * bubbles.Unit())
    raw.Mix(Voices::Bubble(350.0f + 900.0f * bubbles.Unit(), 0.12f), at, 0.25f + 0.35f * bubbles.Unit());
  return Seamless(raw, loopSeconds);
}

Signal WorldSounds::Scrape() {
  const float loopSeconds = 2.0f, blend = 0.4f;
  Signal raw(kRate, loopSeconds + blend);
  NoiseSource noise(151), grit(152);
  Filter body(kRate), rough(kRate);
  float gritLevel = 0.5f;
  for (int i = 0; i < raw.frames(); ++i) {
    // Uneven contact: the level drifts at random, never in a pattern the ear would catch looping.
    if (i % 441 == 0) gritLevel = 0.35f + 0.65f * grit.Unit();
    const float level = rough.Low(gritLevel, 12.0f);
    const Filter::Out out = body.Process(noise.White(), 650.0f, 0.9f);
    raw.at(i) = (0.6f * out.band + out.low) * level;
  }
  return Seamless(raw, loopSeconds);
}

}  // namespace sfx
