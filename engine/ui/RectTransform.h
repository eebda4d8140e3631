#pragma once
// RectTransform: the Transform of UI objects. A rectangle placed in its parent's rectangle by
// anchors (fractions of the parent's size), a pivot (fraction of its own size), an anchored
// position (the pivot's offset from the anchor reference point) and a size delta (what the
// rectangle adds to the distance between its anchors).
//
// Units: canvas units. The root canvas drives its own RectTransform so that world coordinates
// are screen pixels with the origin bottom-left (the Input layer's), which makes
// InverseTransformPoint of a screen point land in a rectangle's local space.
//
// The Transform's localPosition stays the truth for the matrix; the anchored position is kept
// alongside it and survives changes of the parent's size, as UI designers expect: a button
// anchored to the right edge stays there when the window widens.

#include <array>

#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"

namespace engine {

class RectTransform : public Transform {
 public:
  WOBBLE_COMPONENT(RectTransform)
  RectTransform() = default;

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  /// Anchored position with the local z.
  Vector3 anchoredPosition3D() const;
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetPivot(Vector2 v);
  void SetSizeDelta(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  void SetAnchoredPosition3D(const Vector3& v);
  /// Edge offsets from the anchors, as a layout editor shows them for stretched rectangles.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);
  /// Sets the size along one axis (0 = x, 1 = y) whatever the anchors are.
  void SetSizeWithCurrentAnchors(int axis, float size);

  /// The rectangle in local space: x, y are the lower-left corner relative to the pivot.
  Rect rect() const;
  /// Corners in world space (screen pixels under a root canvas): lower-left, upper-left,
  /// upper-right, lower-right.
  std::array<Vector3, 4> GetWorldCorners() const;
  std::array<Vector3, 4> GetLocalCorners() const;
  /// True when the world point lies inside the rectangle: left and bottom edges inside, right
  /// and top edges outside.
  bool ContainsWorldPoint(Vector2 world) const;

  /// Size of the parent's rectangle (zero when the parent is not a RectTransform).
  Vector2 parentSize() const;

 protected:
  void OnTransformChanged() override;
  void CopyFrom(const Transform& other) override;

 private:
  Vector2 AnchorReference() const;
  /// Rewrites localPosition from the anchored position (after anchors, pivot or the parent's
  /// rectangle changed).
  void ApplyPosition();
  /// Keeps the children in place relative to their anchors after this rectangle changed size
  /// or pivot.
  void RelayoutChildren();
  void ChangeGeometry(Vector2& field, Vector2 value, bool sizeMayChange);

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
  Vector2 anchoredPosition_{};
  const Transform* laidOutParent_ = nullptr;  // the parent the children were last laid out under
  bool applying_ = false;
};

}  // namespace engine
