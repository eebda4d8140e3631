/*
 * Edits a value from the frame's input and mirrors it into the Text on the same object. Update
 * does nothing without focus; otherwise it applies typed text, then Backspace, then Enter or
 * Escape, and ends in Show, which rewrites the label. Typed and assigned text both pass through
 * Clean, so the same limits hold for either.
 */
#include "engine/ui/TextField.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {
constexpr float kBlinkSeconds = 0.5f;
constexpr const char* kCaret = "|";
}  // namespace

std::string TextField::Clean(std::string_view text, size_t maxBytes) {
  std::string out;
  int bad = -1;
  for (char32_t c : Utf8::Decode(text, &bad)) {
    if (c < 0x20 || c == 0x7F || c == Utf8::kReplacement) continue;
    std::string one;
    Utf8::Append(one, c);
    // Stops at the first character that does not fit, so the result has no gaps: "abcé" with
    // maxBytes 4 gives "abc".
    if (out.size() + one.size() > maxBytes) break;
    out += one;
  }
  return out;
}

void TextField::RemoveLast(std::string& text) {
  // Steps back over continuation bytes, then drops the lead byte: "aé" is 3 bytes, n stops at 2
  // and 1 byte stays.
  size_t n = text.size();
  while (n > 0 && (static_cast<unsigned char>(text[n - 1]) & 0xC0) == 0x80) --n;
  text.resize(n > 0 ? n - 1 : 0);
}

void TextField::SetValue(std::string_view value) {
  value_ = Clean(value, static_cast<size_t>(std::max(maxBytes, 0)));
  Show();
}

void TextField::Focus() {
  if (!focused_) Input::StartTextInput();
  focused_ = true;
  Show();
}

void TextField::Blur() {
  if (focused_) Input::StopTextInput();
  focused_ = false;
  Show();
}

void TextField::OnDisable() { Blur(); }

void TextField::Show() {
  auto* text = gameObject() ? gameObject()->GetComponent<Text>() : nullptr;
  if (!text) return;
  caretShown_ = focused_ && std::fmod(Time::unscaledTime(), 2 * kBlinkSeconds) < kBlinkSeconds;
  text->text = value_ + (caretShown_ ? kCaret : "");
}

void TextField::Update() {
  if (!focused_) return;
  const std::string& typed = Input::inputString();
  if (!typed.empty()) value_ = Clean(value_ + typed, static_cast<size_t>(std::max(maxBytes, 0)));
  if (Input::GetKeyDown(KeyCode::Backspace)) RemoveLast(value_);
  if (Input::GetKeyDown(KeyCode::Return)) {
    // Set before the callback, so onSubmit already sees this frame in keyFrame().
    keyFrame_ = Time::frameCount();
    if (onSubmit) onSubmit(value_);
  } else if (Input::GetKeyDown(KeyCode::Escape)) {
    keyFrame_ = Time::frameCount();
    if (onCancel) onCancel();
  }
  Show();
}

}  // namespace engine
