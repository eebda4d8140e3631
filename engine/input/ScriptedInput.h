#pragma once
// ScriptedInput: input for tests and scenario runs, as a list of actions on numbered frames.
// Frame 0 is the first Input::BeginFrame after Input::SetScript; each frame's actions are applied
// at that frame's BeginFrame, in the order they were added, through the same path as SDL events
// (so a press and release on one frame are seen on two frames). Positions are window pixels,
// origin bottom-left.
//
//   ScriptedInput script;
//   script.Drag(0, {100, 100}, {400, 100}, 10)  // down on 0, moves on 1..10, up on 11
//         .Touch(20, 3, {50, 50}).TouchEnd(25, 3, {60, 50})
//         .KeyPress(30, KeyCode::Escape);
//   Input::SetScript(script);

#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputState.h"
#include "engine/input/KeyCode.h"

namespace engine {

class ScriptedInput {
 public:
  // Pointer (mouse button `button`, 0 by default).
  ScriptedInput& PointerDown(int frame, Vector2 position, int button = 0);
  ScriptedInput& PointerMove(int frame, Vector2 position);
  ScriptedInput& PointerUp(int frame, Vector2 position, int button = 0);
  /// Down on `frame`, up on the next frame, at one place.
  ScriptedInput& Tap(int frame, Vector2 position);
  /// Down at `from` on `frame`; `frames` moves on the following frames, evenly spaced and ending
  /// at `to`; up at `to` on the frame after the last move.
  ScriptedInput& Drag(int frame, Vector2 from, Vector2 to, int frames);

  // Touches, by finger id.
  ScriptedInput& Touch(int frame, int fingerId, Vector2 position);
  ScriptedInput& TouchMove(int frame, int fingerId, Vector2 position);
  ScriptedInput& TouchEnd(int frame, int fingerId, Vector2 position);
  ScriptedInput& TouchCancel(int frame, int fingerId);
  /// Like Drag, for one finger.
  ScriptedInput& TouchDrag(int frame, int fingerId, Vector2 from, Vector2 to, int frames);

  // Keys.
  ScriptedInput& KeyDown(int frame, KeyCode key);
  ScriptedInput& KeyUp(int frame, KeyCode key);
  /// Down on `frame`, up `holdFrames` frames later.
  ScriptedInput& KeyPress(int frame, KeyCode key, int holdFrames = 1);

  /// Text typed on `frame` (UTF-8; longer texts go as several events, whole characters each).
  ScriptedInput& Type(int frame, std::string_view text);
  /// The wheel turned by `delta` on `frame` (y > 0 away from the user).
  ScriptedInput& Scroll(int frame, Vector2 delta);

  /// The last frame with an action, -1 when empty.
  int lastFrame() const;
  /// Appends the actions of `frame` to `out`, in the order they were added.
  void CollectFrame(int frame, std::vector<InputEvent>& out) const;

 private:
  struct Action {
    int frame;
    InputEvent event;
  };
  ScriptedInput& Add(int frame, InputEvent::Kind kind, int code, Vector2 position);
  ScriptedInput& Stroke(int frame, Vector2 from, Vector2 to, int frames, InputEvent::Kind down,
                        InputEvent::Kind move, InputEvent::Kind up, int code);

  std::vector<Action> actions_;
};

}  // namespace engine
