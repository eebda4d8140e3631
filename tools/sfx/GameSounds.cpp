/*
 * Synthesises the stars, finish, refusal, squish and splash by mixing voices onto a fresh Signal,
 * then usually adding a room over the whole mix. Variant numbers shift pitches, seeds or extra
 * layers, so repeats of one event differ slightly.
 */
#include "tools/sfx/GameSounds.h"

#include "tools/sfx/Mixing.h"
#include "tools/sfx/NoiseSource.h"
#include "tools/sfx/Voices.h"

namespace sfx {

// Variant 0 is the plain chime. Variant 1 adds a quiet octave above, and variant 2 a fifth that
// enters 0.035 s late. Both stay far below the chime, so the perceived note does not change.
Signal GameSounds::Star(int variant) {
  const float hz = Mixing::Hz(kStarMidi);
  Signal s(kRate, 0.9f);
  s.Mix(Voices::Chime(hz, 0.6f, 11u + static_cast<uint32_t>(variant)), 0.0f);
  if (variant == 1) s.Mix(Voices::Bell(hz * 2.0f, 0.3f, 0.08f), 0.0f, 0.18f);  // a brighter glint
  if (variant == 2) s.Mix(Voices::Bell(hz * 1.5f, 0.25f, 0.05f), 0.035f, 0.15f);  // a fifth grace
  Mixing::Room(s, 0.22f, 0.4f);
  return s;
}

Signal GameSounds::Finish() {
  Signal s(kRate, 2.0f);
  // A rising major arpeggio over a warm swell of the same chord: the goal reached.
  const float notes[] = {72, 76, 79, 84, 88};
  // Notes enter every 0.075 s, the fifth at 0.3 s. That top note is mixed lower, at 0.45, so it
  // does not stick out.
  for (int i = 0; i < 5; ++i)
    s.Mix(Voices::Bell(Mixing::Hz(notes[i]), 1.1f, 0.45f), 0.075f * static_cast<float>(i), i == 4 ? 0.45f : 0.55f);
  Signal pad(kRate, 1.5f);
  // C4, E4 and G4: the arpeggio's first three notes an octave down.
  for (float m : {60.0f, 64.0f, 67.0f}) pad.Mix(Voices::Pad(Mixing::Hz(m), 1.5f, 0.2f, 0.9f), 0.0f, 0.22f);
  s.Mix(pad, 0.0f);
  s.Mix(Voices::Noise({.from = 5000, .to = 9000, .seconds = 0.9f, .q = 2.0f, .attack = 0.3f, .decay = 0.3f, .seed = 5}),
        0.15f, 0.25f);
  Mixing::Room(s, 0.3f, 0.6f);
  return s;
}

// index must be 0, 1 or 2, since it reads the notes array directly; ClipBank asks for exactly
// three.
Signal GameSounds::FinishStar(int index) {
  const float notes[] = {76, 79, 84};
  const float hz = Mixing::Hz(notes[index]);
  Signal s(kRate, 1.0f);
  // A little pop as the star lands, then its chime.
  s.Mix(Voices::Glide({.from = hz * 0.4f, .to = hz, .seconds = 0.08f, .curve = 2.0f, .attack = 0.002f, .decay = 0.04f}),
        0.0f, 0.35f);
  // The chime waits 0.02 s so the pop, which glides up to the same pitch, is heard first.
  s.Mix(Voices::Chime(hz, 0.7f, 31u + static_cast<uint32_t>(index)), 0.02f);
  s.Mix(Voices::Bell(hz * 2.0f, 0.4f, 0.12f), 0.02f, 0.12f);
  Mixing::Room(s, 0.28f, 0.55f);
  return s;
}

Signal GameSounds::AccessDenied() {
  Signal s(kRate, 0.45f);
  // Two soft, reedy "no" notes falling a fourth: clear, but not a harsh buzzer.
  s.Mix(Voices::Glide({.from = 311, .to = 300, .seconds = 0.17f, .attack = 0.006f, .decay = 0.09f,
                       .fmRatio = 1.0f, .fmIndex = 0.35f}),
        0.0f);
  // Starts at 0.14 s, while the first note still has 0.03 s to run, so the two join without a gap.
  // 233 Hz is about three quarters of 311, the falling fourth.
  s.Mix(Voices::Glide({.from = 233, .to = 224, .seconds = 0.24f, .attack = 0.006f, .decay = 0.11f,
                       .fmRatio = 1.0f, .fmIndex = 0.35f}),
        0.14f);
  Mixing::Room(s, 0.12f, 0.3f);
  return s;
}

Signal GameSounds::PlayerSquish(int variant) {
  const float v = static_cast<float>(variant);
  Signal s(kRate, 0.3f);
  s.Mix(Voices::Noise({.from = 1400 + 300 * v, .to = 280 + 60 * v, .seconds = 0.24f, .q = 2.2f, .attack = 0.004f,
                       .decay = 0.07f, .lowMix = 0.55f, .seed = 41u + static_cast<uint32_t>(variant)}),
        0.0f);
  s.Mix(Voices::Glide({.from = 190 + 20 * v, .to = 95 + 10 * v, .seconds = 0.18f, .curve = 2.0f, .attack = 0.003f,
                       .decay = 0.06f}),
        0.0f, 0.45f);
  return s;
}

Signal GameSounds::WaterSplash(int variant) {
  // Each splash uses three seeds in a row: 51 to 53 for variant 0, 58 to 60 for variant 1. The
  // step of 7 keeps the sets apart.
  const uint32_t seed = 51u + 7u * static_cast<uint32_t>(variant);
  Signal s(kRate, 0.9f);
  // The slap of the surface, the spray, and a few bubbles after.
  s.Mix(Voices::Noise({.from = 2200, .to = 700, .seconds = 0.45f, .q = 0.6f, .attack = 0.003f, .decay = 0.1f,
                       .lowMix = 0.35f, .seed = seed}),
        0.0f);
  s.Mix(Voices::Noise({.from = 7000, .to = 4500, .seconds = 0.6f, .q = 0.9f, .attack = 0.01f, .decay = 0.18f,
                       .seed = seed + 1}),
        0.01f, 0.35f);
  NoiseSource pick(seed + 2);
  for (int i = 0; i < 5; ++i) {
    // Each bubble lands at random between 0.08 and 0.58 s, in no order, so bubbles may overlap.
    const float at = 0.08f + 0.5f * pick.Unit();
    s.Mix(Voices::Bubble(500.0f + 700.0f * pick.Unit(), 0.07f + 0.05f * pick.Unit()), at, 0.18f);
  }
  Mixing::Room(s, 0.15f, 0.4f, 0.6f);
  return s;
}

}  // namespace sfx
