/*
 * Turns calls that describe gestures, keys and text into a flat list of events, each tagged with
 * its frame. The compound calls are built from the single ones, and all of them return the script
 * itself so that calls can be chained. The list is not sorted by frame; CollectFrame picks out one
 * frame's events and leaves the script unchanged, so it can be replayed.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>

namespace engine {

using K = InputEvent::Kind;

ScriptedInput& ScriptedInput::Add(int frame, K kind, int code, Vector2 position) {
  // Negative frames are clamped after any offset has been added, so Tap(-1, p) puts both its press
  // and its release on frame 0.
  actions_.push_back({std::max(frame, 0), {kind, code, position}});
  return *this;
}

ScriptedInput& ScriptedInput::Stroke(int frame, Vector2 from, Vector2 to, int frames, K down, K move, K up, int code) {
  // A count of zero or less still gives one move, which also keeps the division below valid.
  frames = std::max(frames, 1);
  Add(frame, down, code, from);
  // Counts from 1 to `frames` so that the last move lands on `to`: from x 100 to 400 in 10 frames,
  // move 3 is at 190 and move 10 at 400.
  for (int i = 1; i <= frames; ++i)
    Add(frame + i, move, code, Vector2::LerpUnclamped(from, to, static_cast<float>(i) / frames));
  return Add(frame + frames + 1, up, code, to);
}

ScriptedInput& ScriptedInput::PointerDown(int frame, Vector2 position, int button) {
  return Add(frame, K::ButtonDown, button, position);
}
ScriptedInput& ScriptedInput::PointerMove(int frame, Vector2 position) { return Add(frame, K::PointerMove, 0, position); }
ScriptedInput& ScriptedInput::PointerUp(int frame, Vector2 position, int button) {
  return Add(frame, K::ButtonUp, button, position);
}
ScriptedInput& ScriptedInput::Tap(int frame, Vector2 position) {
  return PointerDown(frame, position).PointerUp(frame + 1, position);
}
ScriptedInput& ScriptedInput::Drag(int frame, Vector2 from, Vector2 to, int frames) {
  return Stroke(frame, from, to, frames, K::ButtonDown, K::PointerMove, K::ButtonUp, 0);
}

ScriptedInput& ScriptedInput::Touch(int frame, int fingerId, Vector2 position) {
  return Add(frame, K::TouchBegin, fingerId, position);
}
ScriptedInput& ScriptedInput::TouchMove(int frame, int fingerId, Vector2 position) {
  return Add(frame, K::TouchMove, fingerId, position);
}
ScriptedInput& ScriptedInput::TouchEnd(int frame, int fingerId, Vector2 position) {
  return Add(frame, K::TouchEnd, fingerId, position);
}
ScriptedInput& ScriptedInput::TouchCancel(int frame, int fingerId) {
  // The touch keeps its position; the state applies only the phase for a cancel at the same spot.
  actions_.push_back({std::max(frame, 0), {K::TouchCancel, fingerId, Vector2::zero()}});
  return *this;
}
ScriptedInput& ScriptedInput::TouchDrag(int frame, int fingerId, Vector2 from, Vector2 to, int frames) {
  return Stroke(frame, from, to, frames, K::TouchBegin, K::TouchMove, K::TouchEnd, fingerId);
}

ScriptedInput& ScriptedInput::KeyDown(int frame, KeyCode key) { return Add(frame, K::KeyDown, static_cast<int>(key), {}); }
ScriptedInput& ScriptedInput::KeyUp(int frame, KeyCode key) { return Add(frame, K::KeyUp, static_cast<int>(key), {}); }
ScriptedInput& ScriptedInput::KeyPress(int frame, KeyCode key, int holdFrames) {
  // A hold of 0 or less is taken as 1, which puts the release on the next frame.
  return KeyDown(frame, key).KeyUp(frame + std::max(holdFrames, 1), key);
}

ScriptedInput& ScriptedInput::Type(int frame, std::string_view text) {
  while (!text.empty()) {
    // Cut at a character's start, as SDL does.
    size_t n = std::min(text.size(), InputEvent::kTextBytes - 1);
    while (n < text.size() && n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    // Backing up reaches 0 only when a long run of continuation bytes has no character start,
    // which is malformed UTF-8. It is cut at the full length anyway, since removing 0 bytes would
    // loop forever.
    if (n == 0) n = std::min(text.size(), InputEvent::kTextBytes - 1);
    InputEvent e{K::Text, 0, {}};
    // At most 31 of the 32 bytes are filled and the array starts zeroed, so the terminator is
    // already in place. 40 ASCII letters become events of 31 and 9 bytes.
    std::copy_n(text.data(), n, e.text.data());
    actions_.push_back({std::max(frame, 0), e});
    text.remove_prefix(n);
  }
  return *this;
}

ScriptedInput& ScriptedInput::Scroll(int frame, Vector2 delta) { return Add(frame, K::Scroll, 0, delta); }

int ScriptedInput::lastFrame() const {
  // Stored frames are never negative, so -1 can only mean an empty script.
  int last = -1;
  for (const Action& a : actions_) last = std::max(last, a.frame);
  return last;
}

void ScriptedInput::CollectFrame(int frame, std::vector<InputEvent>& out) const {
  for (const Action& a : actions_)
    if (a.frame == frame) out.push_back(a.event);
}

}  // namespace engine
