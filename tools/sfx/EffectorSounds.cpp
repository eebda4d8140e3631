/*
 * Synthesises the effector clips by layering glides, filtered noise, bells and kicks on a fresh
 * Signal. Each method stands alone: it picks a canvas length, mixes its voices at chosen start
 * times and gains, and in most cases finishes with Mixing::Room. The room comes last so that it
 * surrounds all the layers, and the canvas is longer than the voices to leave space for its tail.
 * Fixed seeds keep the noise layers distinct from one another.
 */
#include "tools/sfx/EffectorSounds.h"

#include "tools/sfx/Mixing.h"
#include "tools/sfx/NoiseSource.h"
#include "tools/sfx/Voices.h"

namespace sfx {

// Variant 0 glides from 560 to 280 Hz and variant 1 from 640 to 320, so both fall exactly one
// octave and differ only in pitch and in the seed of the noise tick.
Signal EffectorSounds::Default(int variant) {
  const float v = static_cast<float>(variant);
  Signal s(kRate, 0.2f);
  s.Mix(Voices::Glide({.from = 560 + 80 * v, .to = 280 + 40 * v, .seconds = 0.14f, .curve = 3.0f, .attack = 0.002f,
                       .decay = 0.045f, .fmRatio = 2.0f, .fmIndex = 0.2f}),
        0.0f);
  s.Mix(Voices::Noise({.from = 3000, .to = 2000, .seconds = 0.02f, .q = 1.0f, .attack = 0.0005f, .decay = 0.005f,
                       .seed = 61u + static_cast<uint32_t>(variant)}),
        0.0f, 0.25f);
  return s;
}

Signal EffectorSounds::Balloon() {
  Signal s(kRate, 1.0f);
  // Air rushing in, and the rubber's rising squeak.
  s.Mix(Voices::Noise({.from = 400, .to = 2600, .seconds = 0.9f, .q = 1.6f, .attack = 0.3f, .decay = 0.5f, .seed = 71}),
        0.0f);
  // Starting 0.05 s in, the 0.85 s squeak ends together with the air at 0.9 s, which leaves the
  // last 0.1 s of the canvas to the room.
  s.Mix(Voices::Glide({.from = 240, .to = 700, .seconds = 0.85f, .curve = 0.8f, .attack = 0.15f, .decay = 0.6f,
                       .vibratoHz = 7.0f, .vibratoDepth = 0.012f}),
        0.05f, 0.35f);
  Mixing::Room(s, 0.15f, 0.4f);
  return s;
}

// Index 0 takes the rising branch; any other value falls through to the shrinking one.
Signal EffectorSounds::BigSize(int index) {
  Signal s(kRate, 0.8f);
  if (index == 0) {
    s.Mix(Voices::Glide({.from = 110, .to = 330, .seconds = 0.7f, .attack = 0.03f, .decay = 0.5f, .fmRatio = 0.5f,
                         .fmIndex = 0.9f}),
          0.0f);
    // Twice the frequencies of the layer above over the same 0.7 s, so it adds an octave that
    // tracks the main glide.
    s.Mix(Voices::Glide({.from = 220, .to = 660, .seconds = 0.7f, .attack = 0.05f, .decay = 0.4f}), 0.0f, 0.3f);
  } else {
    s.Mix(Voices::Glide({.from = 330, .to = 130, .seconds = 0.55f, .curve = 1.5f, .attack = 0.02f, .decay = 0.3f,
                         .fmRatio = 0.5f, .fmIndex = 0.7f}),
          0.0f);
    // Also an octave up at both ends, but 0.05 s shorter, so the bright layer is gone before the
    // body.
    s.Mix(Voices::Glide({.from = 660, .to = 260, .seconds = 0.5f, .curve = 1.5f, .attack = 0.02f, .decay = 0.2f}), 0.0f,
          0.25f);
  }
  Mixing::Room(s, 0.15f, 0.4f);
  return s;
}

Signal EffectorSounds::Drowning() {
  Signal s(kRate, 1.1f);
  // Heavy bubbles rising past the ball as it sinks.
  s.Mix(Voices::Glide({.from = 300, .to = 110, .seconds = 0.9f, .attack = 0.02f, .decay = 0.4f, .fmRatio = 1.0f,
                       .fmIndex = 0.3f}),
        0.0f, 0.5f);
  s.Mix(Voices::Noise({.from = 500, .to = 200, .seconds = 0.9f, .q = 0.8f, .attack = 0.05f, .decay = 0.4f, .lowMix = 1.0f,
                       .seed = 81}),
        0.0f, 0.6f);
  NoiseSource pick(82);
  for (int i = 0; i < 9; ++i) {
    // Bubbles start about 0.094 s apart, and the random shift stays below 0.05 s, so they keep
    // their order while sounding irregular. The last starts before 0.85 s and lasts under 0.12 s,
    // well inside the 1.1 s canvas.
    const float at = 0.04f + 0.85f * static_cast<float>(i) / 9.0f + 0.05f * pick.Unit();
    s.Mix(Voices::Bubble(380.0f + 520.0f * pick.Unit(), 0.06f + 0.06f * pick.Unit()), at, 0.35f);
  }
  Mixing::Room(s, 0.2f, 0.5f, 0.7f);
  return s;
}

Signal EffectorSounds::Softness(int index) {
  Signal s(kRate, 0.9f);
  if (index == 0) {
    // Jelly: a deep, slow wobble of pitch.
    s.Mix(Voices::Glide({.from = 262, .to = 233, .seconds = 0.8f, .attack = 0.02f, .decay = 0.45f, .fmRatio = 1.0f,
                         .fmIndex = 0.3f, .vibratoHz = 7.0f, .vibratoDepth = 0.07f}),
          0.0f);
    // Roughly a fifth above the first layer (392 against 262 Hz). Its vibrato runs at 5.5 Hz
    // instead of 7, so the two wobbles drift in and out of step.
    s.Mix(Voices::Glide({.from = 392, .to = 350, .seconds = 0.7f, .attack = 0.04f, .decay = 0.35f, .vibratoHz = 5.5f,
                         .vibratoDepth = 0.05f}),
          0.02f, 0.35f);
  } else {
    // Firming up: a short springy boing that settles.
    s.Mix(Voices::Glide({.from = 180, .to = 360, .seconds = 0.45f, .curve = 3.0f, .attack = 0.004f, .decay = 0.2f,
                         .fmRatio = 1.0f, .fmIndex = 0.25f, .vibratoHz = 13.0f, .vibratoDepth = 0.025f}),
          0.0f);
  }
  Mixing::Room(s, 0.12f, 0.3f);
  return s;
}

Signal EffectorSounds::Rotation() {
  Signal s(kRate, 0.8f);
  // A whirr that speeds up: a narrow band of air beating faster and faster.
  Signal air = Voices::Noise({.from = 900, .to = 1900, .seconds = 0.7f, .q = 4.0f, .attack = 0.05f, .decay = 0.4f,
                              .seed = 91});
  // Applied to the air alone before mixing, so the tone below is not chopped. Depth 0.7 swings the
  // gain between 0.3 and 1. The rate stays at 22 Hz throughout; the feeling of speeding up comes
  // from the rising band and pitch.
  Mixing::Tremolo(air, 22.0f, 0.7f);
  s.Mix(air, 0.0f, 1.2f);
  // The vibrato uses the tremolo's 22 Hz, so tone and air flutter at the same rate.
  s.Mix(Voices::Glide({.from = 392, .to = 587, .seconds = 0.6f, .attack = 0.03f, .decay = 0.35f, .fmRatio = 3.0f,
                       .fmIndex = 0.2f, .vibratoHz = 22.0f, .vibratoDepth = 0.01f}),
        0.0f, 0.35f);
  Mixing::Room(s, 0.12f, 0.3f);
  return s;
}

Signal EffectorSounds::Impulse() {
  Signal s(kRate, 0.5f);
  s.Mix(Voices::Noise({.from = 2800, .to = 350, .seconds = 0.35f, .q = 0.9f, .attack = 0.008f, .decay = 0.1f, .seed = 101}),
        0.0f);
  // The kick gives weight under the falling air; this clip has no room, which keeps it short and
  // dry.
  s.Mix(Voices::Kick(170, 60, 0.3f, 102), 0.0f, 0.7f);
  s.Mix(Voices::Glide({.from = 1100, .to = 330, .seconds = 0.12f, .curve = 2.0f, .attack = 0.002f, .decay = 0.04f}), 0.0f,
        0.2f);
  return s;
}

Signal EffectorSounds::CancelAllEffects() {
  Signal s(kRate, 0.9f);
  // Everything undone: the finish's arpeggio run backwards and quick, under a falling swish.
  const float notes[] = {84, 79, 76, 72};
  // The bells start at 0, 0.055, 0.11 and 0.165 s. These are the first four notes of
  // GameSounds::Finish in reverse, spaced more tightly than its 0.075 s.
  for (int i = 0; i < 4; ++i)
    s.Mix(Voices::Bell(Mixing::Hz(notes[i]), 0.4f, 0.12f), 0.055f * static_cast<float>(i), 0.5f);
  s.Mix(Voices::Noise({.from = 4500, .to = 700, .seconds = 0.35f, .q = 1.2f, .attack = 0.02f, .decay = 0.12f, .seed = 111}),
        0.0f, 0.3f);
  Mixing::Room(s, 0.22f, 0.45f);
  return s;
}

Signal EffectorSounds::Cannon() {
  Signal s(kRate, 0.9f);
  s.Mix(Voices::Kick(120, 38, 0.7f, 121), 0.0f);
  s.Mix(Voices::Noise({.from = 1000, .to = 180, .seconds = 0.55f, .q = 0.7f, .attack = 0.002f, .decay = 0.14f,
                       .lowMix = 1.0f, .seed = 122}),
        0.0f, 0.9f);
  // A 0.05 s crack that marks the onset; the kick and the low noise above carry the boom after it
  // has died.
  s.Mix(Voices::Noise({.from = 2200, .to = 1500, .seconds = 0.05f, .q = 1.0f, .attack = 0.0005f, .decay = 0.012f,
                       .seed = 123}),
        0.0f, 0.4f);
  Mixing::Room(s, 0.22f, 0.5f, 0.6f);
  return s;
}

Signal EffectorSounds::Weightless() {
  Signal s(kRate, 1.3f);
  // Floating: a slow-blooming open fifth and a few high sparkles drifting around it.
  s.Mix(Voices::Glide({.from = Mixing::Hz(76), .to = Mixing::Hz(76), .seconds = 1.1f, .attack = 0.25f, .decay = 0.7f,
                       .fmRatio = 2.0f, .fmIndex = 0.12f, .vibratoHz = 4.0f, .vibratoDepth = 0.004f}),
        0.0f, 0.5f);
  // Seven semitones above note 76, which makes the fifth. The longer attack and later start let it
  // open after the lower note.
  s.Mix(Voices::Glide({.from = Mixing::Hz(83), .to = Mixing::Hz(83), .seconds = 1.0f, .attack = 0.3f, .decay = 0.6f,
                       .vibratoHz = 4.5f, .vibratoDepth = 0.004f}),
        0.05f, 0.35f);
  const float sparkles[] = {88, 91, 95, 93, 100};
  // Sparkles start every 0.16 s from 0.1 s, the last at 0.74 s. Their gain of 0.12 keeps them
  // behind the two held notes.
  for (int i = 0; i < 5; ++i)
    s.Mix(Voices::Bell(Mixing::Hz(sparkles[i]), 0.3f, 0.08f), 0.1f + 0.16f * static_cast<float>(i), 0.12f);
  Mixing::Room(s, 0.35f, 0.7f);
  return s;
}

Signal EffectorSounds::InverseGravity() {
  Signal s(kRate, 0.8f);
  // Up is down: a quick upward flip, landing on a bright note.
  s.Mix(Voices::Glide({.from = 196, .to = 784, .seconds = 0.4f, .curve = 2.0f, .attack = 0.01f, .decay = 0.25f,
                       .fmRatio = 1.5f, .fmIndex = 0.4f}),
        0.0f);
  // The glide climbs two octaves to 784 Hz (G5), and this bell is D6, a fifth above. It enters at
  // 0.28 s, before the 0.4 s glide ends, so the landing has no gap.
  s.Mix(Voices::Bell(Mixing::Hz(86), 0.45f, 0.15f), 0.28f, 0.35f);
  Mixing::Room(s, 0.18f, 0.4f);
  return s;
}

Signal EffectorSounds::Portal() {
  Signal s(kRate, 1.0f);
  // A warble through space: wide, slowly rising FM with a swirl of filtered air.
  s.Mix(Voices::Glide({.from = 260, .to = 780, .seconds = 0.8f, .curve = 0.7f, .attack = 0.04f, .decay = 0.45f,
                       .fmRatio = 1.41f, .fmIndex = 1.2f, .vibratoHz = 9.0f, .vibratoDepth = 0.035f}),
        0.0f, 0.8f);
  // The air falls from 3000 to 700 Hz while the tone triples in pitch, so the layers cross.
  s.Mix(Voices::Noise({.from = 3000, .to = 700, .seconds = 0.7f, .q = 3.0f, .attack = 0.05f, .decay = 0.3f, .seed = 131}),
        0.0f, 0.5f);
  Mixing::Room(s, 0.3f, 0.6f);
  return s;
}

}  // namespace sfx
