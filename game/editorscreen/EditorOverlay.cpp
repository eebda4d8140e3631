/*
 * Draws the selection marks from a pool of reusable shapes. Draw rewinds used_ to 0, works out how
 * screen pixels map to canvas units, then takes shapes through Mark for the box, the points and
 * the two handles. HideRest finally switches off the pool entries this frame did not take.
 */
#include "game/editorscreen/EditorOverlay.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/editor/LevelEditor.h"
#include "game/editorscreen/EditorUi.h"
#include "game/menus/UIShape.h"

namespace game {

namespace {

constexpr engine::Color kBox{1, 1, 1, 0.85f};
constexpr engine::Color kPoint{1.0f, 0.78f, 0.35f, 1};
constexpr engine::Color kRotate{0.35f, 0.9f, 0.55f, 1};
constexpr engine::Color kScale{0.4f, 0.7f, 1.0f, 1};

engine::Vector2 ScreenOf(const engine::Camera& camera, EditorPoint p) {
  const engine::Vector3 s = camera.WorldToScreenPoint({static_cast<float>(p.x), static_cast<float>(p.y), 0});
  return {s.x, s.y};
}

}  // namespace

void EditorOverlay::Create(engine::RectTransform* parent) {
  engine::RectTransform* layer = EditorUi::Node(parent, "Marks");
  EditorUi::Fill(layer);
  layer_ = layer;
}

UIShape* EditorOverlay::Mark(engine::Vector2 screen, engine::Vector2 size) {
  // The pool grows only when a frame needs more marks than any frame before it, and it never
  // shrinks.
  if (used_ == static_cast<int>(pool_.size()))
    pool_.emplace_back(EditorUi::Shape(layer_.get(), "Mark", engine::ShapeKind::Circle, kPoint));
  UIShape* shape = pool_[static_cast<size_t>(used_++)].get();
  shape->gameObject()->SetActive(true);
  auto* rt = static_cast<engine::RectTransform*>(shape->transform());
  // Camera results are pixels; subtracting the layer's lower-left corner and scaling gives canvas
  // units from that corner, with the mark centred there.
  EditorUi::Place(rt, {0, 0}, {0.5f, 0.5f}, (screen - origin_) * unitsPerPixel_, size);
  // A pooled shape may have been the outlined box last time, so the outline and corners are reset
  // at each use.
  shape->lineWidth = 0;
  shape->cornerRadius = 6;
  return shape;
}

void EditorOverlay::HideRest() {
  for (size_t i = static_cast<size_t>(used_); i < pool_.size(); ++i)
    if (pool_[i] && pool_[i]->gameObject()->activeSelf()) pool_[i]->gameObject()->SetActive(false);
}

void EditorOverlay::Hide() {
  used_ = 0;
  HideRest();
}

void EditorOverlay::Draw(const LevelEditor& editor, const engine::Camera& camera, int point) {
  used_ = 0;
  engine::RectTransform* layer = layer_.get();
  const EditorObject* object = editor.document().Find(editor.selected());
  // With nothing selected used_ is still 0, so all marks are hidden.
  if (!layer || !object) return HideRest();
  const auto corners = layer->GetWorldCorners();
  const float pixels = corners[2].x - corners[0].x;
  // A layer 1920 units wide that covers 960 pixels gives 2 units per pixel. A layer with no width
  // on screen falls back to 1, avoiding a division by zero.
  unitsPerPixel_ = pixels > 0 ? layer->rect().width / pixels : 1;
  origin_ = {corners[0].x, corners[0].y};

  const auto [low, high] = LevelEditor::Bounds(*object);
  const engine::Vector2 a = ScreenOf(camera, low), b = ScreenOf(camera, high);
  // Adds 24 units of margin in total and keeps each side at least 40: 10 pixels at factor 2 give
  // 44, while 5 pixels at factor 1 give 29 and become 40.
  const engine::Vector2 box{std::max(std::abs(b.x - a.x) * unitsPerPixel_ + 24, 40.0f),
                            std::max(std::abs(b.y - a.y) * unitsPerPixel_ + 24, 40.0f)};
  UIShape* frame = Mark((a + b) * 0.5f, box);
  frame->shape = engine::ShapeKind::RoundedBox;
  frame->shapeColor = kBox;
  frame->lineWidth = 4;
  frame->cornerRadius = 12;

  for (size_t i = 0; i < object->points.size(); ++i) {
    // A point of -1 matches no index, so no dot is enlarged.
    const bool editing = static_cast<int>(i) == point;
    UIShape* dot = Mark(ScreenOf(camera, LevelEditor::ToWorld(*object, object->points[i])),
                        editing ? engine::Vector2{34, 34} : engine::Vector2{24, 24});
    dot->shape = engine::ShapeKind::Circle;
    dot->shapeColor = kPoint;
  }
  UIShape* rotate = Mark(ScreenOf(camera, LevelEditor::RotateHandle(*object)), {34, 34});
  rotate->shape = engine::ShapeKind::Circle;
  rotate->shapeColor = kRotate;
  UIShape* scale = Mark(ScreenOf(camera, LevelEditor::ScaleHandle(*object)), {30, 30});
  scale->shape = engine::ShapeKind::RoundedBox;
  scale->shapeColor = kScale;
  // An object with 6 points takes 9 marks; selecting one with 2 points next takes 5, and the other
  // 4 are hidden here.
  HideRest();
}

}  // namespace game
