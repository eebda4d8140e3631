#include "engine/input/InputState.h"

#include <algorithm>
#include <cstring>

namespace engine {

void InputState::Queue(const InputEvent& e) {
  queue_.push_back(e);
  // The leading finger doubles as mouse button 0, queued in the same order as the touch itself.
  using K = InputEvent::Kind;
  switch (e.kind) {
    case K::PointerMove:
    case K::ButtonDown:
    case K::ButtonUp: lastSource_ = PointerSource::Mouse; break;
    default: break;
  }
  switch (e.kind) {
    case K::TouchBegin:
      lastSource_ = PointerSource::Touch;
      if (!leading_) {
        leading_ = true;
        leadingFinger_ = e.code;
        leadingPosition_ = e.position;
        queue_.push_back({K::ButtonDown, 0, e.position});
      }
      break;
    case K::TouchMove:
      lastSource_ = PointerSource::Touch;
      if (leading_ && e.code == leadingFinger_) {
        leadingPosition_ = e.position;
        queue_.push_back({K::PointerMove, 0, e.position});
      }
      break;
    case K::TouchEnd:
    case K::TouchCancel:
      if (leading_ && e.code == leadingFinger_) {
        leading_ = false;
        if (e.kind == K::TouchEnd) leadingPosition_ = e.position;
        queue_.push_back({K::ButtonUp, 0, leadingPosition_});
      }
      break;
    default: break;
  }
}

void InputState::BeginFrame() {
  for (Button& b : mouse_) b.down = b.up = false;
  for (Button& b : keys_) b.down = b.up = false;
  text_.clear();
  scroll_ = Vector2::zero();
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vector2::zero();
  }

  // The two lists are members so their storage is kept: a frame of input allocates nothing.
  std::vector<InputEvent>& events = applying_;
  std::vector<Channel>& waiting = waiting_;
  events.clear();
  waiting.clear();
  events.swap(queue_);
  // Typed text and keys keep their order for a text field, which reads a frame's text before its
  // keys: text waits behind a key change applied or waiting earlier in the frame, and a key
  // behind waiting text.
  using K = InputEvent::Kind;
  bool keyApplied = false, keyWaits = false, textWaits = false;
  for (const InputEvent& e : events) {
    const Channel channel = ChannelOf(e);
    const bool key = e.kind == K::KeyDown || e.kind == K::KeyUp, text = e.kind == K::Text;
    const bool queued = std::find(waiting.begin(), waiting.end(), channel) != waiting.end();
    const bool blocked = queued || (text && (keyApplied || keyWaits)) || (key && textWaits);
    if (blocked || !Apply(e)) {
      if (!queued) waiting.push_back(channel);
      queue_.push_back(e);
      keyWaits = keyWaits || key;
      textWaits = textWaits || text;
    } else {
      keyApplied = keyApplied || key;
    }
  }
}

InputState::Channel InputState::ChannelOf(const InputEvent& e) {
  using K = InputEvent::Kind;
  switch (e.kind) {
    case K::PointerMove:
    case K::ButtonDown:
    case K::ButtonUp: return {0, 0};
    case K::KeyDown:
    case K::KeyUp: return {1, e.code};
    case K::Text: return {3, 0};
    case K::Scroll: return {4, 0};
    default: return {2, e.code};
  }
}

bool InputState::Press(Button& b) {
  if (b.down || b.up) return false;
  if (!b.held) b.held = b.down = true;  // a repeated press without a release changes nothing
  return true;
}

bool InputState::Release(Button& b) {
  if (b.down || b.up) return false;
  if (b.held) {
    b.held = false;
    b.up = true;
  }
  return true;
}

bool InputState::Apply(const InputEvent& e) {
  using K = InputEvent::Kind;
  switch (e.kind) {
    case K::PointerMove: mousePosition_ = e.position; return true;
    case K::ButtonDown:
    case K::ButtonUp: {
      if (e.code < 0 || e.code >= kMouseButtons) return true;
      Button& b = mouse_[static_cast<size_t>(e.code)];
      if (!(e.kind == K::ButtonDown ? Press(b) : Release(b))) return false;
      mousePosition_ = e.position;
      return true;
    }
    case K::KeyDown:
    case K::KeyUp: {
      const auto key = static_cast<KeyCode>(e.code);
      if (!Valid(key)) return true;
      Button& b = keys_[Index(key)];
      return e.kind == K::KeyDown ? Press(b) : Release(b);
    }
    case K::Text:
      // Typed text adds up within a frame: nothing to see twice.
      text_.append(e.text.data(), strnlen(e.text.data(), e.text.size()));
      return true;
    case K::Scroll: scroll_ += e.position; return true;
    default: return ApplyTouch(e);
  }
}

Touch* InputState::FindTouch(int fingerId) {
  for (Touch& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

bool InputState::ApplyTouch(const InputEvent& e) {
  using K = InputEvent::Kind;
  Touch* t = FindTouch(e.code);
  const bool over = t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled);
  if (e.kind == K::TouchBegin) {
    if (over) return false;  // the same finger again after lifting this frame: next frame
    if (!t) touches_.push_back({e.code, e.position, Vector2::zero(), TouchPhase::Began});
    return true;
  }
  if (!t || over) return true;  // no such finger down: nothing to change
  if (e.kind != K::TouchMove && t->phase == TouchPhase::Began) return false;
  if (e.kind == K::TouchCancel) {
    t->phase = TouchPhase::Canceled;  // a cancel carries no position of its own
    return true;
  }
  const Vector2 delta = e.position - t->position;
  t->deltaPosition += delta;
  t->position = e.position;
  if (e.kind == K::TouchEnd) t->phase = TouchPhase::Ended;
  else if (e.kind == K::TouchCancel) t->phase = TouchPhase::Canceled;
  else if (t->phase == TouchPhase::Stationary && delta != Vector2::zero()) t->phase = TouchPhase::Moved;
  return true;
}

bool InputState::GetMouseButton(int button) const {
  return button >= 0 && button < kMouseButtons && mouse_[static_cast<size_t>(button)].held;
}
bool InputState::GetMouseButtonDown(int button) const {
  return button >= 0 && button < kMouseButtons && mouse_[static_cast<size_t>(button)].down;
}
bool InputState::GetMouseButtonUp(int button) const {
  return button >= 0 && button < kMouseButtons && mouse_[static_cast<size_t>(button)].up;
}

}  // namespace engine
