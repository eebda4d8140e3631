#pragma once
// EditorUi: the small builders the editor's screens make their controls with, in the look of
// the game's menus: the menus' own rounded text button (prefabs/ui/TextButton.json), labels in
// the menus' bold white type, rounded panels, and a flow layout that wraps a row of controls to
// the width the window leaves, so the screens work at every window shape. Texts come from the
// game's string table (LangStrings), so every one exists in both languages.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/ShapeMesher.h"
#include "engine/ui/TextGraphic.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

struct EditorProblem;
class MenuButton;
class UIShape;

class EditorUi {
 public:
  /// The menus' colours: the dark panel face, the orange of the main action, the blue-grey of
  /// the other buttons, the green of a choice that is on.
  static constexpr engine::Color kPanel{0.07f, 0.1f, 0.17f, 0.86f};
  static constexpr engine::Color kButton{0.106f, 0.149f, 0.251f, 0.91f};
  static constexpr engine::Color kAction{1.0f, 0.478f, 0.271f, 1.0f};
  static constexpr engine::Color kOn{0.2f, 0.62f, 0.42f, 1.0f};
  static constexpr engine::Color kWarning{1.0f, 0.78f, 0.35f, 1.0f};

  /// The string of `key` in the player's language.
  static std::string Str(std::string_view key);
  /// The string of `key` with "{0}", "{1}"... filled from `args`.
  static std::string Str(std::string_view key, const std::vector<std::string>& args);
  /// A validation problem in the player's language: the object and the field as they are, the
  /// message from the string table (its English when the table lacks the key).
  static std::string ProblemText(const EditorProblem& problem);

  /// A plain UI object under `parent`.
  static engine::RectTransform* Node(engine::Transform* parent, const std::string& name);
  /// Anchored at `anchor` (both min and max), pivot `pivot`, at `position` with `size`.
  static void Place(engine::RectTransform* rt, engine::Vector2 anchor, engine::Vector2 pivot, engine::Vector2 position,
                    engine::Vector2 size);
  /// Filling its parent, inset by `inset` canvas units.
  static void Fill(engine::RectTransform* rt, float inset = 0);

  /// A rounded panel that takes the pointer (so presses on it never reach the level below).
  static UIShape* Panel(engine::Transform* parent, const std::string& name, engine::Color color = kPanel);
  /// A shape that never takes the pointer (bars, marks).
  static UIShape* Shape(engine::Transform* parent, const std::string& name, engine::ShapeKind kind, engine::Color color);
  static engine::Text* Label(engine::Transform* parent, const std::string& name, const std::string& text, int fontSize,
                             engine::TextAnchor alignment = engine::TextAnchor::MiddleLeft);
  /// The menus' text button with `text`, face `color`, calling `click` on a click.
  static MenuButton* Button(engine::Transform* parent, const std::string& name, const std::string& text,
                            engine::Color color, std::function<void()> click, int fontSize = 34);
  static void SetButtonText(MenuButton* button, const std::string& text);
  static void SetButtonColor(MenuButton* button, engine::Color color);

  /// The width a button needs for its label, at least `minimum` canvas units.
  static float FitWidth(MenuButton* button, float minimum);
  /// Positions (top-left corners, y growing down) of items of `widths` and one `height` laid
  /// out in rows `width` wide with `gap` between them; `rows` gets the number of rows.
  static std::vector<engine::Vector2> Flow(const std::vector<float>& widths, float height, float width, float gap,
                                           int* rows = nullptr);
};

}  // namespace game
