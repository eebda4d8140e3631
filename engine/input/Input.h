#pragma once
// Input: the state of the pointer, the touches and the keys for the current frame, read by
// components anywhere in the frame. Positions are window pixels with the origin at the
// bottom-left.
//
// Wiring, done by the app's frame helper: every SDL event goes to Input::FeedEvent, and
// Input::BeginFrame() runs in the frame's read-input step (Engine hooks.readInput). Down and up
// flags then last exactly that frame; a press and release that arrive within one frame are seen
// on two frames (the press first). Tests drive the same path with ScriptedInput.
// Engine::Reset clears all input state and any script.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

union SDL_Event;

namespace engine {

class InputState;
class ScriptedInput;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen this frame.
struct Touch {
  /// Small number, unique among the fingers down now; a lifted finger's number is reused.
  int fingerId = 0;
  Vector2 position;
  /// Movement since the last frame, pixels.
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  /// Mouse buttons: 0 left (and the leading finger), 1 right, 2 middle.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  /// Pointer position in pixels, origin bottom-left, z = 0; follows the leading finger on touch.
  static Vector3 mousePosition();

  /// Fingers down this frame, plus those lifted this frame (phase Ended or Canceled), oldest first.
  static int touchCount();
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();
  /// Whether the device has a touch screen (set by the app; false on desktop by default).
  static bool touchSupported();
  static void SetTouchSupported(bool value);
  /// Whether the pointer was last used by a finger (true) or the mouse (false); before either,
  /// whether the device has a touch screen. Wording such as "tap" or "click" follows it.
  static bool pointerIsTouch();

  /// Text typed this frame, UTF-8 (empty most frames); empty while blocked.
  static const std::string& inputString();
  /// The mouse wheel's turn this frame (y > 0 away from the user); zero while blocked.
  static Vector2 mouseScrollDelta();
  /// A text field took or left the keyboard: shows or hides a system's on-screen keyboard
  /// (typed text arrives either way on a desktop).
  static void StartTextInput();
  static void StopTextInput();
  /// A text field has the keyboard: keys that type (Space, letters, Enter) are its own, not
  /// shortcuts of the screen around it.
  static bool textInputActive();

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  /// "Horizontal" (left/right arrows) or "Vertical" (down/up arrows): -1, 0 or 1.
  static float GetAxisRaw(std::string_view axis);

  /// Takes an SDL mouse, wheel, finger, key or text event for the next frame boundary; others are ignored.
  static void FeedEvent(const SDL_Event& event);
  /// The frame boundary: applies the events (and script actions) of this frame.
  static void BeginFrame();

  /// Plays `script` from the next BeginFrame on, which is its frame 0; replaces any script.
  static void SetScript(const ScriptedInput& script);
  static void ClearScript();
  /// Script frames applied so far (the next frame's number).
  static int scriptFrame();

  /// While blocked, every reading above reports nothing pressed, held or touching (the pointer
  /// position still follows): a full-screen overlay takes the input from the game beneath it
  /// and reads it through raw(). Unblocking takes effect at the next frame boundary, so the press
  /// that closed the overlay is not also seen by the game in the same frame. Engine::Reset
  /// unblocks at once.
  static void SetBlocked(bool blocked);
  static bool blocked();
  /// This frame's input whether blocked or not.
  static const InputState& raw();

  static void Reset();
};

}  // namespace engine
