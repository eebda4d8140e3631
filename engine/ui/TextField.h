#pragma once
// TextField: a one-line text entry over its object's Text. While focused it takes the text the
// player types (Input::inputString, so the system's keyboard layout and any language apply),
// Backspace removes the last character, Enter hands the value to onSubmit and Escape calls
// onCancel. The value never passes maxBytes, cut at whole UTF-8 characters; control
// characters are dropped. The Text shows the value with a blinking caret at its end while
// focused. Its owner learns whether the field used a key this frame (keyFrame), so the same
// Enter or Escape does not also act on the screen behind it.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace engine {

class TextField : public Component {
 public:
  WOBBLE_COMPONENT(TextField)

  /// The longest value, in bytes (whole characters only).
  int maxBytes = 64;

  std::function<void(const std::string&)> onSubmit;
  std::function<void()> onCancel;

  const std::string& value() const { return value_; }
  /// Sets the value (cut to maxBytes, control characters dropped) and shows it.
  void SetValue(std::string_view value);
  void Focus();
  void Blur();
  bool focused() const { return focused_; }
  /// The frame the field last took Enter or Escape; -1 before.
  int64_t keyFrame() const { return keyFrame_; }

  /// `text` with control characters and broken UTF-8 dropped, whole characters kept while
  /// they fit within `maxBytes`.
  static std::string Clean(std::string_view text, size_t maxBytes);
  /// `text` without its last UTF-8 character.
  static void RemoveLast(std::string& text);

  void Update() override;
  void OnDisable() override;

 private:
  void Show();

  std::string value_;
  bool focused_ = false;
  bool caretShown_ = false;
  int64_t keyFrame_ = -1;
};

}  // namespace engine
