/*
 * Creates and adjusts the controls of the editor's screens. Plain nodes, shapes and labels are
 * assembled in code on top of Node, while buttons are instantiated from a prefab and reached
 * through its "Label" and "Face" children, so those child names must stay as they are. The
 * builders leave position and size to the caller, who sets them with Place or Fill. FitWidth
 * measures a button's label and Flow turns such widths into wrapped positions. The class keeps no
 * state, so every call works only on what it is given.
 */
#include "game/editorscreen/EditorUi.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/reflect/Instantiate.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/editor/LevelValidator.h"
#include "game/menus/UIShape.h"
#include "game/widgets/Lang.h"
#include "game/widgets/LangStrings.h"
#include "game/widgets/MenuButton.h"

namespace game {

std::string EditorUi::Str(std::string_view key) { return LangStrings::GetStr(key); }

std::string EditorUi::Str(std::string_view key, const std::vector<std::string>& args) {
  return LevelValidator::Format(Str(key), args);
}

// A problem without a key bypasses the string table and uses its own Text(). An empty lookup
// result, or one that merely echoes the key, counts as a missing entry and falls back to the
// problem's ready message, which is not formatted again.
std::string EditorUi::ProblemText(const EditorProblem& problem) {
  if (problem.key.empty()) return problem.Text();
  const std::string text = Str(problem.key);
  const std::string message = text.empty() || text == problem.key ? problem.message : LevelValidator::Format(text, problem.args);
  return problem.object + ": " + problem.field + ": " + message;
}

engine::RectTransform* EditorUi::Node(engine::Transform* parent, const std::string& name) {
  engine::GameObject* object = engine::GameObject::Create(name, parent);
  auto* rt = object->AddComponent<engine::RectTransform>();
  rt->SetParent(parent, false);
  return rt;
}

void EditorUi::Place(engine::RectTransform* rt, engine::Vector2 anchor, engine::Vector2 pivot, engine::Vector2 position,
                     engine::Vector2 size) {
  rt->SetAnchorMin(anchor);
  rt->SetAnchorMax(anchor);
  rt->SetPivot(pivot);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(position);
}

void EditorUi::Fill(engine::RectTransform* rt, float inset) {
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({1, 1});
  rt->SetPivot({0.5f, 0.5f});
  // With the anchors on the parent's corners the size is relative to the parent, so an inset of 10
  // gives -20 per axis, 10 on each side.
  rt->SetSizeDelta({-2 * inset, -2 * inset});
  rt->SetAnchoredPosition({0, 0});
}

UIShape* EditorUi::Panel(engine::Transform* parent, const std::string& name, engine::Color color) {
  UIShape* shape = Shape(parent, name, engine::ShapeKind::RoundedBox, color);
  // Shape switches the raycast target off, so this has to come after it.
  shape->raycastTarget = true;
  return shape;
}

UIShape* EditorUi::Shape(engine::Transform* parent, const std::string& name, engine::ShapeKind kind, engine::Color color) {
  engine::RectTransform* rt = Node(parent, name);
  auto* shape = rt->gameObject()->AddComponent<UIShape>();
  shape->shape = kind;
  shape->shapeColor = color;
  shape->cornerRadius = 28;
  shape->raycastTarget = false;
  return shape;
}

engine::Text* EditorUi::Label(engine::Transform* parent, const std::string& name, const std::string& text, int fontSize,
                              engine::TextAnchor alignment) {
  engine::RectTransform* rt = Node(parent, name);
  auto* label = rt->gameObject()->AddComponent<engine::Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->fontStyle = engine::FontStyle::Bold;
  label->alignment = alignment;
  // Long text wraps at the label's width and runs on past its bottom edge instead of being cut, so
  // the caller has to leave height for it.
  label->horizontalOverflow = engine::HorizontalWrapMode::Wrap;
  label->verticalOverflow = engine::VerticalWrapMode::Overflow;
  label->color = engine::Color(1, 1, 1, 1);
  label->raycastTarget = false;
  return label;
}

MenuButton* EditorUi::Button(engine::Transform* parent, const std::string& name, const std::string& text,
                             engine::Color color, std::function<void()> click, int fontSize) {
  engine::GameObject* prefab = engine::ContentLoader::LoadPrefab("prefabs/ui/TextButton.json");
  // Callers can get null here; the two setters and FitWidth accept a null button, so they can be
  // chained without a check.
  if (!prefab) return nullptr;
  engine::GameObject* object = engine::Instantiate(prefab, parent);
  object->name = name;
  auto* button = object->GetComponent<MenuButton>();
  if (engine::Transform* label = object->transform()->Find("Label"))
    if (auto* t = label->gameObject()->GetComponent<engine::Text>()) t->fontSize = fontSize;
  SetButtonText(button, text);
  SetButtonColor(button, color);
  // An empty function is not added as a listener, since invoking an empty std::function throws.
  if (button && click) button->OnClick.AddListener(std::move(click));
  return button;
}

void EditorUi::SetButtonText(MenuButton* button, const std::string& text) {
  if (!button) return;
  engine::Transform* label = button->transform()->Find("Label");
  if (!label) return;
  // The prefab's own two-language label would write its text back when woken again.
  if (auto* lang = label->gameObject()->GetComponent<Lang>()) lang->eng = lang->rus = lang->mainString = text;
  if (auto* t = label->gameObject()->GetComponent<engine::Text>()) t->text = text;
}

void EditorUi::SetButtonColor(MenuButton* button, engine::Color color) {
  if (!button) return;
  if (engine::Transform* face = button->transform()->Find("Face"))
    if (auto* shape = face->gameObject()->GetComponent<UIShape>()) shape->shapeColor = color;
}

// The result holds only for the label's current text and font size, so measure after setting both.
// With a minimum of 180, a label 200 wide gives 240 and one 100 wide gives 180.
float EditorUi::FitWidth(MenuButton* button, float minimum) {
  if (!button) return minimum;
  engine::Transform* label = button->transform()->Find("Label");
  auto* text = label ? label->gameObject()->GetComponent<engine::Text>() : nullptr;
  return text ? std::max(minimum, text->GetPreferredSize().x + 40) : minimum;
}

std::vector<engine::Vector2> EditorUi::Flow(const std::vector<float>& widths, float height, float width, float gap,
                                            int* rows) {
  std::vector<engine::Vector2> out;
  float x = 0, y = 0;
  // The first row is counted up front and each wrap adds one, so an empty list reports 0 rows.
  int count = widths.empty() ? 0 : 1;
  for (float w : widths) {
    // Widths 100, 100, 100 in a row of 250 with gap 10 start at x 0 and 110; the third would end
    // at 320, so it wraps to x 0. The x > 0 test keeps an item wider than the whole row at the
    // row's start instead of wrapping endlessly past blank rows.
    if (x > 0 && x + w > width) {
      x = 0;
      y += height + gap;
      ++count;
    }
    out.push_back({x, y});
    x += w + gap;
  }
  if (rows) *rows = count;
  return out;
}

}  // namespace game
