#pragma once
// EditorDialog: the editor screens' small modal box over everything else: a question with Yes
// and No ("Delete Cave?"), or a name to type (a TextField) with OK and Cancel. A dark layer
// over the whole canvas takes every press while it is shown, so nothing behind it is touched.
// Enter answers Yes (or OK), Escape No (or Cancel). A name the owner refuses keeps the box
// open with the reason under the field.
//
// The owner calls Update each frame and leaves its own keys alone while `busy()`: the frame
// the box took Enter or Escape counts, so one Escape never also leaves the screen behind it.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Object.h"

namespace engine {
class RectTransform;
class Text;
class TextField;
}  // namespace engine

namespace game {

class MenuButton;

class EditorDialog {
 public:
  /// Answers a typed name: an empty string closes the box, else the reason it stays open.
  using NameCheck = std::function<std::string(const std::string&)>;

  /// The box, hidden, as the last child of `parent` (so it lies over its siblings).
  void Create(engine::RectTransform* parent);
  void Ask(const std::string& question, std::function<void()> yes);
  void AskName(const std::string& title, const std::string& initial, NameCheck accept);
  void Close();
  bool open() const;
  /// Open, or it closed on a key this frame.
  bool busy() const;
  void Update();

  // ---- state (tests) ----
  std::string title() const;
  std::string message() const;
  /// The name typed so far ("" when no name is asked).
  std::string typed() const;
  /// The box's buttons, "Yes"/"No" (named so whether they read OK/Cancel or Yes/No).
  MenuButton* button(bool yes) const;

 private:
  void Show(bool withField);
  void Answer(bool yes);

  engine::Ref<engine::RectTransform> layer_;
  engine::Ref<engine::RectTransform> box_;
  engine::Ref<engine::Text> title_;
  engine::Ref<engine::Text> message_;
  engine::Ref<engine::RectTransform> fieldPanel_;
  engine::Ref<engine::TextField> field_;
  engine::Ref<MenuButton> yes_;
  engine::Ref<MenuButton> no_;
  std::function<void()> onYes_;
  NameCheck onName_;
  int64_t keyFrame_ = -1;
  int64_t openedFrame_ = -1;
};

}  // namespace game
