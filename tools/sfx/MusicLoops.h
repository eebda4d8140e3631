#pragma once
// MusicLoops: the two background loops, stereo, eight bars each, seamless at the loop point (the
// reverb and note tails that ring past the end are folded back onto the start).
//   Menu: calm, 80 BPM, C major (Cmaj7 Am7 Fmaj7 G6), pad, soft plucked arpeggio, bell melody.
//   Game: light and bouncy, 104 BPM, D major (D Bm G A), marimba, bass, soft beat, bell lead.

#include <vector>

#include "tools/sfx/Signal.h"

namespace sfx {

class MusicLoops {
 public:
  static Signal Menu();
  static Signal Game();

 private:
  struct Note {
    float beat;
    float midi;
    float beats;
  };
  struct Chord {
    std::vector<float> pad;      // sustained voicing
    std::vector<float> arp;      // arpeggio tones, low to high
    float bass;
  };
  /// Adds `voice` at `beat` into `mix`.
  static void Place(Signal& mix, const Signal& voice, float beat, float beatSeconds, float gain, float pan = 0);
  static void AddPads(Signal& mix, const std::vector<Chord>& chords, float beatSeconds, float gain);
  static void AddMelody(Signal& mix, const std::vector<Note>& notes, float beatSeconds, float gain);
  static Signal Finish(Signal mix);
};

}  // namespace sfx
