#include "tools/sfx/WorldSounds.h"

#include <cmath>

#include "tools/sfx/Filter.h"
#include "tools/sfx/NoiseSource.h"
#include "tools/sfx/Voices.h"

namespace sfx {

Signal WorldSounds::Impact(int variant) {
  const float pitch[] = {150, 210, 105};
  const float length[] = {0.35f, 0.25f, 0.45f};
  Signal s(kRate, length[variant]);
  s.Mix(Voices::Knock(pitch[variant], length[variant], 141u + static_cast<uint32_t>(variant)), 0.0f);
  if (variant == 2) s.Mix(Voices::Kick(90, 45, 0.3f, 144), 0.0f, 0.5f);
  return s;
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
  // Cross-fade the extra end into the start, equal power (the two parts are uncorrelated).
  const int loop = static_cast<int>(loopSeconds * kRate), fade = raw.frames() - loop;
  Signal s(kRate, loopSeconds);
  for (int i = 0; i < loop; ++i) s.at(i) = raw.at(i);
  for (int i = 0; i < fade; ++i) {
    const float w = static_cast<float>(i) / static_cast<float>(fade);
    s.at(i) = raw.at(i) * std::sqrt(w) + raw.at(loop + i) * std::sqrt(1.0f - w);
  }
  return s;
}

}  // namespace sfx
