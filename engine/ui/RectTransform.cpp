/*
 * Computes a UI rectangle from its anchors, pivot and size delta, and keeps the anchored position
 * and the Transform's local position in step. Setters store a value, rewrite the local position
 * through ApplyPosition and, where the rectangle may change, lay out the children. In the other
 * direction OnTransformChanged derives the anchored position from a local position set from
 * outside. The applying_ flag keeps the two directions from feeding each other.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
bool AnchorsSplit(const RectTransform* rt) { return rt->anchorMin() != rt->anchorMax(); }
}  // namespace

Vector2 RectTransform::parentSize() const {
  auto* p = dynamic_cast<const RectTransform*>(parent());
  return p ? p->rect().size() : Vector2{};
}

Rect RectTransform::rect() const {
  // With a parent 400 wide, anchors at 0.25 and 0.75 and a size delta of 20, the width is 200 + 20
  // = 220; a pivot of 0.5 then puts the left edge at -110. Without a RectTransform parent the size
  // is the size delta alone.
  Vector2 size = Mul(anchorMax_ - anchorMin_, parentSize()) + sizeDelta_;
  Vector2 min = -Mul(pivot_, size);
  return {min.x, min.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
  auto* p = dynamic_cast<const RectTransform*>(parent());
  if (!p) return {};
  Rect pr = p->rect();
  // The reference point lies between the anchors at the pivot's fraction. If both anchors are 1 in
  // a parent 400 wide with its pivot at 0.5, it is -200 + 400 = 200, the parent's right edge.
  Vector2 anchorAtPivot = anchorMin_ + Mul(anchorMax_ - anchorMin_, pivot_);
  return pr.min() + Mul(anchorAtPivot, pr.size());
}

Vector3 RectTransform::anchoredPosition3D() const {
  return {anchoredPosition_.x, anchoredPosition_.y, localPosition().z};
}

void RectTransform::ApplyPosition() {
  Vector2 p = AnchorReference() + anchoredPosition_;
  // While this is set OnTransformChanged returns at once, so the anchored position is not worked
  // out again from the value it has just produced.
  applying_ = true;
  SetLocalPosition({p.x, p.y, localPosition().z});
  applying_ = false;
}

void RectTransform::RelayoutChildren() {
  GameObject* go = gameObject();
  if (!go) return;
  for (const auto& child : go->children()) {
    auto* rt = dynamic_cast<RectTransform*>(child->transform());
    if (!rt) continue;
    rt->ApplyPosition();
    // A child with fixed anchors keeps its size, so its own children stay where they are.
    if (AnchorsSplit(rt)) rt->RelayoutChildren();
  }
}

// `field` refers to one of this object's own members, and it must be stored first because
// ApplyPosition reads it. A pivot change counts as a size change: it shifts the rectangle's local
// corner, from which the children's reference points are measured.
void RectTransform::ChangeGeometry(Vector2& field, Vector2 value, bool sizeMayChange) {
  field = value;
  ApplyPosition();
  if (sizeMayChange) RelayoutChildren();
}

void RectTransform::SetAnchorMin(Vector2 v) { ChangeGeometry(anchorMin_, v, true); }
void RectTransform::SetAnchorMax(Vector2 v) { ChangeGeometry(anchorMax_, v, true); }
void RectTransform::SetPivot(Vector2 v) { ChangeGeometry(pivot_, v, true); }
void RectTransform::SetSizeDelta(Vector2 v) { ChangeGeometry(sizeDelta_, v, true); }
void RectTransform::SetAnchoredPosition(Vector2 v) { ChangeGeometry(anchoredPosition_, v, false); }

void RectTransform::SetAnchoredPosition3D(const Vector3& v) {
  anchoredPosition_ = {v.x, v.y};
  Vector2 p = AnchorReference() + anchoredPosition_;
  applying_ = true;
  SetLocalPosition({p.x, p.y, v.z});
  applying_ = false;
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition_ - Mul(sizeDelta_, pivot_); }

Vector2 RectTransform::offsetMax() const {
  return anchoredPosition_ + Mul(sizeDelta_, Vector2{1 - pivot_.x, 1 - pivot_.y});
}

// Moves the lower-left edges and leaves the upper-right ones. With pivot 0.5, size delta 100 and
// position 0, the offsets are -50 and 50; setting -70 gives a delta of -20, size delta 120 and
// position -10, so offsetMax is still -10 + 60 = 50.
void RectTransform::SetOffsetMin(Vector2 v) {
  Vector2 delta = v - offsetMin();
  sizeDelta_ -= delta;
  anchoredPosition_ += Mul(delta, Vector2{1 - pivot_.x, 1 - pivot_.y});
  ApplyPosition();
  RelayoutChildren();
}

void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 delta = v - offsetMax();
  sizeDelta_ += delta;
  anchoredPosition_ += Mul(delta, pivot_);
  ApplyPosition();
  RelayoutChildren();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  Vector2 parent = parentSize();
  Vector2 delta = sizeDelta_;
  // Takes off what the anchors already contribute: for size 300 in a parent 400 wide with anchors
  // 0 and 1, the delta is -100.
  if (axis == 0) delta.x = size - parent.x * (anchorMax_.x - anchorMin_.x);
  else delta.y = size - parent.y * (anchorMax_.y - anchorMin_.y);
  SetSizeDelta(delta);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  Rect r = rect();
  return {Vector3{r.xMin(), r.yMin(), 0}, Vector3{r.xMin(), r.yMax(), 0}, Vector3{r.xMax(), r.yMax(), 0},
          Vector3{r.xMax(), r.yMin(), 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  Affine2D m = localToWorldMatrix();
  std::array<Vector3, 4> corners = GetLocalCorners();
  for (Vector3& c : corners) c = m.MultiplyPoint(c);
  return corners;
}

bool RectTransform::ContainsWorldPoint(Vector2 world) const {
  Affine2D m = localToWorldMatrix();
  // A rectangle scaled to nothing (a hidden label) covers no point.
  if (std::fabs(m.Determinant()) < 1e-12f) return false;
  return rect().Contains(m.Inverse().MultiplyPoint(world));
}

void RectTransform::OnTransformChanged() {
  if (applying_) return;
  // Someone moved the Transform directly, or the parent changed: the anchored position follows.
  Vector2 local = localPosition();
  anchoredPosition_ = local - AnchorReference();
  // Under a new parent a stretched rectangle has a new size, and its children must follow; a
  // move, turn or scale changes no size.
  if (parent() != laidOutParent_) {
    laidOutParent_ = parent();
    if (AnchorsSplit(this)) RelayoutChildren();
  }
}

void RectTransform::CopyFrom(const Transform& other) {
  Transform::CopyFrom(other);
  if (auto* rt = dynamic_cast<const RectTransform*>(&other)) {
    anchorMin_ = rt->anchorMin_;
    anchorMax_ = rt->anchorMax_;
    pivot_ = rt->pivot_;
    sizeDelta_ = rt->sizeDelta_;
    anchoredPosition_ = rt->anchoredPosition_;
    // Marks the present parent as dealt with, so the next transform change does not take it for a
    // new one.
    laidOutParent_ = parent();
    return;
  }
  // The source has no anchors to copy, so this rectangle keeps its own and derives the anchored
  // position from the local one.
  laidOutParent_ = parent();
  Vector2 local = localPosition();
  anchoredPosition_ = local - AnchorReference();
}

}  // namespace engine
