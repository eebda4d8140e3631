#pragma once
// Mixing: the small operations the clip recipes share: note names to frequencies, a room around
// a clip, tremolo, and a longer canvas for a clip whose tail rings on.

#include "tools/sfx/Signal.h"

namespace sfx {

class Mixing {
 public:
  /// Equal-tempered pitch of a MIDI note (69 = A4 = 440 Hz).
  static float Hz(float midi);
  /// `s` on a canvas `seconds` long (longer than s, so an effect can ring past its end).
  static Signal Extend(const Signal& s, float seconds);
  /// Adds a room: `wet` 0..1, `room` 0..1 for the tail's length.
  static void Room(Signal& s, float wet, float room = 0.5f, float damping = 0.5f);
  /// Loudness wobbling at `hz` by `depth` (0..1).
  static void Tremolo(Signal& s, float hz, float depth);
};

}  // namespace sfx
