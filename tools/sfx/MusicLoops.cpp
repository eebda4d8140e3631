/*
 * Composes two stereo music loops from chord tables, step patterns and note lists. Menu() and
 * Game() follow the same path: size a canvas of eight bars plus a tail, add pads, walk the bars
 * placing arpeggio and bass, add the melody, then pass the mix to Finish(). Positions are given in
 * beats and become seconds only in Place(), so the tempo is set by one value per loop.
 */
#include "tools/sfx/MusicLoops.h"

#include "tools/sfx/Mixing.h"
#include "tools/sfx/NoiseSource.h"
#include "tools/sfx/Voices.h"

namespace sfx {

namespace {
constexpr int kBars = 8;
constexpr int kBeatsPerBar = 4;
constexpr int kBarsPerChord = 2;
// The canvas length and the WrapTail call must both use this value, or the loop would no longer be
// a whole number of bars. It also has to outlast the final notes and their reverb.
constexpr float kTail = 3.0f;  // rendered past the loop's end, folded back onto its start
}  // namespace

void MusicLoops::Place(Signal& mix, const Signal& voice, float beat, float beatSeconds, float gain, float pan) {
  mix.Mix(voice, beat * beatSeconds, gain, pan);
}

void MusicLoops::AddPads(Signal& mix, const std::vector<Chord>& chords, float beatSeconds, float gain) {
  // Eight beats per chord, so four chords fill the eight bars. In Menu that is 6 s, and each pad
  // sounds for 7.5 s; the last starts at 18 s and ends at 25.5 s, inside the tail.
  const float chordBeats = kBeatsPerBar * kBarsPerChord;
  const float seconds = chordBeats * beatSeconds;
  for (size_t c = 0; c < chords.size(); ++c)
    for (float m : chords[c].pad)
      // Each chord swells in and overlaps the next one's start, so changes are soft.
      Place(mix, Voices::Pad(Mixing::Hz(m), seconds + 1.5f, 1.2f, 2.0f), static_cast<float>(c) * chordBeats,
            beatSeconds, gain);
}

void MusicLoops::AddMelody(Signal& mix, const std::vector<Note>& notes, float beatSeconds, float gain) {
  for (const Note& n : notes) {
    // The extra 0.8 s lets a bell ring past its written length. The decay also grows with that
    // length, so long notes sustain more.
    const float seconds = n.beats * beatSeconds + 0.8f;
    Place(mix, Voices::Bell(Mixing::Hz(n.midi), seconds, 0.25f + 0.25f * n.beats * beatSeconds), n.beat, beatSeconds,
          gain, 0.1f);
  }
}

// The order matters. The room must come before the wrap so its tail is folded back too, and
// levelling comes last because the folded tail adds to the start and can raise the peak.
Signal MusicLoops::Finish(Signal mix) {
  Mixing::Room(mix, 0.3f, 0.65f, 0.5f);
  mix.WrapTail(kTail);
  mix.Normalize(0.7f);
  return mix;
}

Signal MusicLoops::Menu() {
  const float beat = 60.0f / 80.0f;
  const std::vector<Chord> chords = {
      {{48, 55, 59, 64}, {72, 76, 79, 83, 84}, 36},  // Cmaj7
      {{45, 52, 55, 60}, {69, 72, 76, 79, 81}, 33},  // Am7
      {{53, 57, 60, 64}, {65, 69, 72, 76, 77}, 41},  // Fmaj7
      {{55, 59, 62, 64}, {67, 71, 74, 76, 79}, 43},  // G6
  };
  // At 0.75 s per beat, 32 beats make 24 s, plus 3 s of tail.
  Signal mix(kRate, kBars * kBeatsPerBar * beat + kTail, 2);
  AddPads(mix, chords, beat, 0.16f);
  // Indexes into chord.arp, so each Menu chord needs at least five tones. The first bar plays 72,
  // 79, 76, 83, 79, 84, 83, 79.
  const int pattern[8] = {0, 2, 1, 3, 2, 4, 3, 2};
  for (int bar = 0; bar < kBars; ++bar) {
    // Integer division holds a chord for two bars: bars 0 and 1 use chord 0, bars 6 and 7 use
    // chord 3.
    const Chord& chord = chords[static_cast<size_t>(bar / kBarsPerChord)];
    for (int e = 0; e < 8; ++e) {
      const float at = static_cast<float>(bar * kBeatsPerBar) + 0.5f * static_cast<float>(e);
      const float hz = Mixing::Hz(chord.arp[static_cast<size_t>(pattern[e])]);
      // The first and third beats are louder, and the notes alternate left and right. The seeds
      // run from 1 to 64, one per note.
      Place(mix, Voices::Pluck(hz, 1.2f, 0.25f, static_cast<uint32_t>(bar * 8 + e + 1)), at, beat,
            e % 4 == 0 ? 0.2f : 0.14f, e % 2 ? 0.35f : -0.35f);
    }
    const float root = Mixing::Hz(chord.bass);
    for (float b : {0.0f, 2.5f}) Place(mix, Voices::Pluck(root, 2.0f, 0.1f, 300u + static_cast<uint32_t>(bar)),
                                       static_cast<float>(bar * kBeatsPerBar) + b, beat, 0.35f);
  }
  // Each entry is start beat, MIDI note and length in beats. The last note ends on beat 32, and
  // its ringing falls in the tail.
  AddMelody(mix,
            {{0, 79, 2}, {2, 76, 1}, {3, 74, 1}, {4, 76, 3},
             {8, 72, 2}, {10, 74, 1}, {11, 76, 1}, {12, 72, 3},
             {16, 77, 2}, {18, 76, 1}, {19, 74, 1}, {20, 72, 2}, {22, 69, 2},
             {24, 71, 2}, {26, 74, 2}, {28, 79, 3}, {31, 74, 1}},
            beat, 0.22f);
  return Finish(std::move(mix));
}

Signal MusicLoops::Game() {
  const float beat = 60.0f / 104.0f;
  const std::vector<Chord> chords = {
      {{50, 57, 62, 66}, {74, 78, 81, 86}, 38},  // D
      {{47, 54, 59, 62}, {71, 74, 78, 83}, 35},  // Bm
      {{43, 50, 55, 59}, {67, 71, 74, 79}, 31},  // G
      {{45, 52, 57, 61}, {69, 73, 76, 81}, 33},  // A
  };
  Signal mix(kRate, kBars * kBeatsPerBar * beat + kTail, 2);
  AddPads(mix, chords, beat, 0.08f);
  // Reaches index 3 at most, which is why these chords list only four arpeggio tones.
  const int pattern[8] = {0, 1, 2, 1, 3, 2, 1, 2};
  NoiseSource humanise(400);
  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& chord = chords[static_cast<size_t>(bar / kBarsPerChord)];
    const float barStart = static_cast<float>(bar * kBeatsPerBar);
    for (int e = 0; e < 8; ++e) {
      const float hz = Mixing::Hz(chord.arp[static_cast<size_t>(pattern[e])]);
      // Notes on the beat have a fixed gain; off-beat ones vary between 0.15 and 0.19. The
      // generator lives outside the bar loop, so the variation does not restart with each bar.
      const float accent = e % 2 == 0 ? 0.24f : 0.15f + 0.04f * humanise.Unit();
      Place(mix, Voices::Marimba(hz, 0.6f), barStart + 0.5f * static_cast<float>(e), beat, accent,
            e % 2 ? 0.3f : -0.2f);
      if (e % 2 == 1)  // a light shaker on the off-beats
        Place(mix, Voices::Noise({.from = 7500, .to = 6500, .seconds = 0.06f, .q = 1.2f, .attack = 0.002f,
                                  .decay = 0.018f, .seed = 500u + static_cast<uint32_t>(bar * 8 + e)}),
              barStart + 0.5f * static_cast<float>(e), beat, 0.12f, 0.4f);
    }
    // Seven semitones above the root is a fifth: 38 gives 45 for the D chord.
    const float root = Mixing::Hz(chord.bass), fifth = Mixing::Hz(chord.bass + 7);
    Place(mix, Voices::Pluck(root, 1.0f, 0.15f, 600u + static_cast<uint32_t>(bar)), barStart, beat, 0.55f);
    Place(mix, Voices::Pluck(fifth, 0.6f, 0.15f, 620u + static_cast<uint32_t>(bar)), barStart + 1.5f, beat, 0.4f);
    Place(mix, Voices::Pluck(root, 1.0f, 0.15f, 640u + static_cast<uint32_t>(bar)), barStart + 2.0f, beat, 0.5f);
    // An octave above the root, half a beat before the next bar, as a pickup.
    Place(mix, Voices::Pluck(root * 2.0f, 0.5f, 0.15f, 660u + static_cast<uint32_t>(bar)), barStart + 3.5f, beat, 0.3f);
    for (float b : {0.0f, 2.0f}) Place(mix, Voices::Kick(95, 48, 0.28f, 700u + static_cast<uint32_t>(bar)), barStart + b,
                                       beat, 0.35f);
  }
  AddMelody(mix,
            {{0, 78, 1}, {1, 81, 1}, {2, 83, 1}, {3, 81, 1}, {4, 78, 2}, {6, 76, 1}, {7, 74, 1},
             {8, 74, 1}, {9, 78, 1}, {10, 81, 1.5f}, {11.5f, 78, 0.5f}, {12, 74, 2}, {14, 73, 1}, {15, 71, 1},
             {16, 71, 1}, {17, 74, 1}, {18, 79, 1}, {19, 78, 1}, {20, 76, 2}, {22, 74, 1}, {23, 76, 1},
             {24, 73, 1}, {25, 76, 1}, {26, 81, 2}, {28, 79, 1}, {29, 76, 1}, {30, 73, 2}},
            beat, 0.2f);
  return Finish(std::move(mix));
}

}  // namespace sfx
