#pragma once
// InputState: the input of one frame, built at each frame boundary from the events that arrived
// since the last one. Every press and release is seen for exactly one frame: when a control
// changes twice within one frame (a press and its release, a finger down and up), the later
// change and everything after it for that control waits for the next frame. Controls are the
// mouse (its buttons and position together), each key, and each finger.
//
// Typed text keeps its order with the keys (a Backspace after a letter takes that letter).
// Touches keep their order of arrival. The first finger down while no other finger leads also
// drives mouse button 0 and the mouse position, so pointer code works on touch screens.

#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"

namespace engine {

/// One raw input change, in window pixels with the origin at the bottom-left.
struct InputEvent {
  enum class Kind {
    PointerMove, ButtonDown, ButtonUp, TouchBegin, TouchMove, TouchEnd, TouchCancel, KeyDown, KeyUp,
    Text,    // typed text (UTF-8 in `text`), as the system's keyboard layout makes it
    Scroll,  // the wheel turned by `position` (x right, y away from the user)
  };
  static constexpr size_t kTextBytes = 32;
  Kind kind = Kind::PointerMove;
  /// Mouse button (0 left, 1 right, 2 middle), finger id, or KeyCode.
  int code = 0;
  Vector2 position;
  /// A Text event's bytes, zero-terminated (SDL's own limit); kept inline so a frame allocates nothing.
  std::array<char, kTextBytes> text{};
};

class InputState {
 public:
  static constexpr int kMouseButtons = 3;

  /// Takes an event for the next frame boundary.
  void Queue(const InputEvent& event);
  /// The frame boundary: last frame's down/up flags and ended touches go, queued events apply.
  void BeginFrame();
  void Reset() { *this = InputState{}; }

  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  Vector2 mousePosition() const { return mousePosition_; }
  /// Text typed this frame (UTF-8) and the wheel's turn this frame.
  const std::string& inputString() const { return text_; }
  Vector2 mouseScrollDelta() const { return scroll_; }

  const std::vector<Touch>& touches() const { return touches_; }

  bool GetKey(KeyCode key) const { return Valid(key) && keys_[Index(key)].held; }
  bool GetKeyDown(KeyCode key) const { return Valid(key) && keys_[Index(key)].down; }
  bool GetKeyUp(KeyCode key) const { return Valid(key) && keys_[Index(key)].up; }

  /// What last moved or pressed the pointer: a finger, the mouse, or nothing yet.
  enum class PointerSource { None, Mouse, Touch };
  PointerSource lastPointerSource() const { return lastSource_; }

  /// Events waiting for a later frame.
  int pendingCount() const { return static_cast<int>(queue_.size()); }

 private:
  struct Button {
    bool held = false, down = false, up = false;
  };
  /// Which control an event belongs to, for keeping each control's events in order.
  struct Channel {
    int kind, code;
    bool operator==(const Channel&) const = default;
  };
  static bool Valid(KeyCode key) { return key > KeyCode::None && key < KeyCode::Count; }
  static size_t Index(KeyCode key) { return static_cast<size_t>(key); }
  static Channel ChannelOf(const InputEvent& e);
  /// Applies one event; false when it must wait for the next frame.
  bool Apply(const InputEvent& e);
  static bool Press(Button& b);
  static bool Release(Button& b);
  bool ApplyTouch(const InputEvent& e);
  Touch* FindTouch(int fingerId);

  std::array<Button, kMouseButtons> mouse_{};
  Vector2 mousePosition_;
  std::array<Button, kKeyCodeCount> keys_{};
  std::vector<Touch> touches_;
  std::string text_;
  Vector2 scroll_;
  std::vector<InputEvent> queue_;
  std::vector<InputEvent> applying_;  // BeginFrame's scratch lists
  std::vector<Channel> waiting_;
  int leadingFinger_ = -1;  // finger that drives mouse button 0, -1 when none
  bool leading_ = false;
  Vector2 leadingPosition_;  // where the leading finger was last seen
  PointerSource lastSource_ = PointerSource::None;
};

}  // namespace engine
