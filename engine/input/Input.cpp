/*
 * Turns SDL events into the engine's own input events and answers questions about the current
 * frame. FeedEvent converts codes and coordinates and queues the result on one shared InputState;
 * BeginFrame adds the script's events behind them and has the state apply the queue. Events fed
 * after BeginFrame therefore wait for the next one. Buttons, keys, touches, text, scroll and axes
 * are read through a blocked check, while raw() goes past it.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputState.h"
#include "engine/input/Screen.h"
#include "engine/input/ScriptedInput.h"

namespace engine {

namespace {
using K = InputEvent::Kind;

// SDL names fingers with arbitrary 64-bit ids per touch device; the game sees small numbers.
struct SdlFinger {
  SDL_TouchID device;
  SDL_FingerID finger;
  int id;
};

struct InputGlobals {
  InputState state;
  std::optional<ScriptedInput> script;
  int scriptFrame = 0;
  std::vector<InputEvent> scriptEvents;  // a frame's scripted events, kept so a frame allocates nothing
  std::vector<SdlFinger> fingers;
  bool touchSupported = false;
  bool blocked = false;
  bool unblockAtNextFrame = false;
  bool textInput = false;
};

InputGlobals& G() {
  static InputGlobals globals;
  // The static initialiser runs once, on the first use of any input function, so the reset hook is
  // registered a single time. The lambda only calls Reset later, when globals already exists.
  static const bool hooked = [] {
    Engine::Get().hooks.onReset.push_back([] { Input::Reset(); });
    return true;
  }();
  (void)hooked;
  return globals;
}

KeyCode KeyFromScancode(SDL_Scancode code) {
  // The range cases rely on KeyCode listing these keys in the same unbroken order as SDL: scancode
  // C is A + 2 on both sides.
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code - SDL_SCANCODE_A));
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (code - SDL_SCANCODE_1));
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (code - SDL_SCANCODE_F1));
  switch (code) {
    // SDL places 0 after 9, so it falls outside the 1 to 9 range above.
    case SDL_SCANCODE_0: return KeyCode::Alpha0;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: return KeyCode::Escape;
    case SDL_SCANCODE_SPACE: return KeyCode::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return KeyCode::Return;
    case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
    case SDL_SCANCODE_TAB: return KeyCode::Tab;
    case SDL_SCANCODE_DELETE: return KeyCode::Delete;
    case SDL_SCANCODE_UP: return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
    case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
    case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
    case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
    case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
    default: return KeyCode::None;
  }
}

/// SDL numbers buttons 1 left, 2 middle, 3 right; the game 0 left, 1 right, 2 middle.
int ButtonFromSdl(uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

/// Window coordinates (points, top-down) to pixels with the origin at the bottom-left.
Vector2 FromWindow(int x, int y) {
  const float scale = Screen::pixelsPerPoint();
  // Scaling comes before the flip because the height is in pixels. With scale 2 and height 1200, y
  // = 10 becomes 1199 - 20 = 1179.
  return {static_cast<float>(x) * scale, static_cast<float>(Screen::height() - 1) - static_cast<float>(y) * scale};
}

/// SDL fingers are normalised to [0, 1] across the window, top-down; map them onto the same
/// pixel range as the mouse.
Vector2 FromNormalised(float x, float y) {
  const float w = static_cast<float>(Screen::width() - 1);
  const float h = static_cast<float>(Screen::height() - 1);
  // Clamping keeps a touch at or past the edge on a real pixel: with width 1001, x = 0.5 gives 500
  // and x = 1.2 gives 1000.
  return {std::clamp(x, 0.0f, 1.0f) * w, (1.0f - std::clamp(y, 0.0f, 1.0f)) * h};
}

int FingerDown(InputGlobals& g, SDL_TouchID device, SDL_FingerID finger) {
  for (const SdlFinger& f : g.fingers)
    if (f.device == device && f.finger == finger) return f.id;
  // Takes the lowest number not in use: with 0 and 2 down, the new finger gets 1.
  int id = 0;
  while (std::any_of(g.fingers.begin(), g.fingers.end(), [id](const SdlFinger& f) { return f.id == id; })) ++id;
  g.fingers.push_back({device, finger, id});
  return id;
}

int FindFinger(const InputGlobals& g, SDL_TouchID device, SDL_FingerID finger) {
  for (const SdlFinger& f : g.fingers)
    if (f.device == device && f.finger == finger) return f.id;
  return -1;
}

void FingerUp(InputGlobals& g, SDL_TouchID device, SDL_FingerID finger) {
  std::erase_if(g.fingers, [&](const SdlFinger& f) { return f.device == device && f.finger == finger; });
}

void FeedFinger(InputGlobals& g, const SDL_TouchFingerEvent& e, Uint32 type) {
  // Touches SDL made up from the mouse would count the mouse twice.
  if (e.touchId == SDL_MOUSE_TOUCHID) return;
  const Vector2 position = FromNormalised(e.x, e.y);
  if (type == SDL_FINGERDOWN) {
    g.state.Queue({K::TouchBegin, FingerDown(g, e.touchId, e.fingerId), position});
    return;
  }
  const int id = FindFinger(g, e.touchId, e.fingerId);
  // A finger with no recorded press is ignored, for instance one still down when Reset cleared the
  // list.
  if (id < 0) return;
  if (type == SDL_FINGERMOTION) {
    g.state.Queue({K::TouchMove, id, position});
  } else {
    g.state.Queue({K::TouchEnd, id, position});
    // Frees the number at once, so a new finger may take it before the frame boundary. InputState
    // copes by holding a begin back a frame when the same number has just ended.
    FingerUp(g, e.touchId, e.fingerId);
  }
}
}  // namespace

bool Input::GetMouseButton(int button) { return !G().blocked && G().state.GetMouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return !G().blocked && G().state.GetMouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return !G().blocked && G().state.GetMouseButtonUp(button); }
Vector3 Input::mousePosition() { return Vector3(G().state.mousePosition()); }

int Input::touchCount() { return static_cast<int>(touches().size()); }

Touch Input::GetTouch(int index) {
  const std::vector<Touch>& touches = Input::touches();
  // While blocked the list is empty, so every index lands here. The default Touch returned has
  // finger 0 and phase Began, so callers should check touchCount first.
  if (index < 0 || index >= static_cast<int>(touches.size())) {
    Log::Error("Input.GetTouch: index " + std::to_string(index) + " is out of range (touchCount " +
               std::to_string(touches.size()) + ")");
    return Touch{};
  }
  return touches[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::touches() {
  static const std::vector<Touch> none;
  return G().blocked ? none : G().state.touches();
}
bool Input::touchSupported() { return G().touchSupported; }
void Input::SetTouchSupported(bool value) { G().touchSupported = value; }
bool Input::pointerIsTouch() {
  const InputGlobals& g = G();
  // The source is recorded when an event is queued, not when it is applied, so this answer can
  // change before the next BeginFrame.
  switch (g.state.lastPointerSource()) {
    case InputState::PointerSource::Mouse: return false;
    case InputState::PointerSource::Touch: return true;
    case InputState::PointerSource::None: break;
  }
  return g.touchSupported;
}

const std::string& Input::inputString() {
  static const std::string none;
  return G().blocked ? none : G().state.inputString();
}
Vector2 Input::mouseScrollDelta() { return G().blocked ? Vector2::zero() : G().state.mouseScrollDelta(); }

void Input::StartTextInput() {
  G().textInput = true;
  // SDL is called only when its video part is running; the flag above is set either way, so
  // textInputActive also works without a window.
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}
void Input::StopTextInput() {
  G().textInput = false;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}
bool Input::textInputActive() { return G().textInput; }

bool Input::GetKey(KeyCode key) { return !G().blocked && G().state.GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return !G().blocked && G().state.GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return !G().blocked && G().state.GetKeyUp(key); }

void Input::SetBlocked(bool blocked) {
  InputGlobals& g = G();
  // An unblock is only noted here and carried out by BeginFrame. Blocking again before then
  // cancels it, and a second unblock keeps it pending because blocked is still true.
  g.unblockAtNextFrame = !blocked && g.blocked;
  if (blocked) g.blocked = true;
}
bool Input::blocked() { return G().blocked; }
const InputState& Input::raw() { return G().state; }

float Input::GetAxisRaw(std::string_view axis) {
  if (G().blocked) return 0;
  const InputState& s = G().state;
  // Opposite arrows held together cancel out: 1 - 1 = 0.
  if (axis == "Horizontal")
    return static_cast<float>(s.GetKey(KeyCode::RightArrow)) - static_cast<float>(s.GetKey(KeyCode::LeftArrow));
  if (axis == "Vertical")
    return static_cast<float>(s.GetKey(KeyCode::UpArrow)) - static_cast<float>(s.GetKey(KeyCode::DownArrow));
  Log::ErrorOnce("Input.axis:" + std::string(axis), "Input axis '" + std::string(axis) + "' is not set up");
  return 0;
}

void Input::FeedEvent(const SDL_Event& event) {
  InputGlobals& g = G();
  switch (event.type) {
    case SDL_MOUSEMOTION:
      // Mouse events SDL made up from touches: the leading finger already drives the pointer.
      if (event.motion.which == SDL_TOUCH_MOUSEID) return;
      g.state.Queue({K::PointerMove, 0, FromWindow(event.motion.x, event.motion.y)});
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) return;
      const int button = ButtonFromSdl(event.button.button);
      if (button < 0) return;
      g.state.Queue({event.type == SDL_MOUSEBUTTONDOWN ? K::ButtonDown : K::ButtonUp, button,
                     FromWindow(event.button.x, event.button.y)});
      return;
    }
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
      // A flipped wheel reports the opposite sign, so it is turned back: -1 on such a device is
      // queued as 1.
      const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      InputEvent e{K::Scroll, 0, {event.wheel.preciseX * flip, event.wheel.preciseY * flip}};
      g.state.Queue(e);
      return;
    }
    case SDL_TEXTINPUT: {
      InputEvent e{K::Text, 0, {}};
      // The length is capped one byte short of the buffer, so longer text is cut and the last byte
      // is never written by the copy.
      const size_t n = strnlen(event.text.text, e.text.size() - 1);
      std::memcpy(e.text.data(), event.text.text, n);
      g.state.Queue(e);
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: FeedFinger(g, event.tfinger, event.type); return;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A repeat would count as an applied key change in InputState and push text that follows it
      // to the next frame. Repeated characters still arrive as text events.
      if (event.key.repeat) return;
      const KeyCode key = KeyFromScancode(event.key.keysym.scancode);
      if (key == KeyCode::None) return;
      g.state.Queue({event.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp, static_cast<int>(key), {}});
      return;
    }
    default: return;
  }
}

void Input::BeginFrame() {
  InputGlobals& g = G();
  // Done before the events are applied, so the new frame's input is readable as soon as this
  // function returns.
  if (g.unblockAtNextFrame) g.blocked = g.unblockAtNextFrame = false;
  if (g.script) {
    g.scriptEvents.clear();
    // The counter is raised after its value is passed, so a new script starts at frame 0. Its
    // events join the queue behind the SDL events already waiting.
    g.script->CollectFrame(g.scriptFrame++, g.scriptEvents);
    for (const InputEvent& e : g.scriptEvents) g.state.Queue(e);
  }
  g.state.BeginFrame();
}

void Input::SetScript(const ScriptedInput& script) {
  InputGlobals& g = G();
  g.script = script;
  g.scriptFrame = 0;
}

// Stops further script events but leaves scriptFrame at its last count; events already queued are
// still applied.
void Input::ClearScript() { G().script.reset(); }

int Input::scriptFrame() { return G().scriptFrame; }

void Input::Reset() {
  InputGlobals& g = G();
  g.state.Reset();
  g.script.reset();
  g.scriptFrame = 0;
  g.fingers.clear();
  g.touchSupported = false;
  g.blocked = g.unblockAtNextFrame = false;
  g.textInput = false;
}

}  // namespace engine
