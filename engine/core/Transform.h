#pragma once
// Transform: position, rotation and scale of a GameObject relative to its parent, and the
// hierarchy. Angles are Euler degrees; in 2D only the z angle turns things, x and y are stored
// and kept. World values are computed from the chain of parents on request.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform : public Component {
 public:
  Transform() = default;
  const char* TypeName() const override { return "Transform"; }

  // Local values.
  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& p);
  Vector3 localEulerAngles() const { return localEuler_; }
  void SetLocalEulerAngles(const Vector3& e);
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(const Vector3& s);

  // World values.
  Vector3 position() const;
  void SetPosition(const Vector3& p);
  /// World Euler angles: z is the sum of the z angles up the chain, in [0, 360).
  Vector3 eulerAngles() const;
  void SetEulerAngles(const Vector3& e);
  /// Product of the scales up the chain.
  Vector3 lossyScale() const;

  Vector3 up() const;     // world direction of local +y
  Vector3 right() const;  // world direction of local +x
  void SetUp(const Vector3& direction);
  void SetRight(const Vector3& direction);

  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 TransformDirection(const Vector3& local) const;   // rotation only
  Vector3 InverseTransformDirection(const Vector3& world) const;
  Vector3 TransformVector(const Vector3& local) const;      // rotation and scale
  Vector3 InverseTransformVector(const Vector3& world) const;
  void Translate(const Vector3& delta, bool worldSpace = false);
  void Rotate(float zDegrees);

  Affine2D localToWorldMatrix() const;
  Affine2D worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
  Affine2D localMatrix() const;

  // Hierarchy.
  Transform* parent() const { return parent_; }
  /// Null parent makes the object a root of its scene. With worldPositionStays the world
  /// position, angle and scale are kept; otherwise the local values are.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  Transform* root() const;
  bool IsChildOf(const Transform* other) const;  // true for itself too
  /// Direct or deeper child by name or '/'-path; null if none.
  Transform* Find(std::string_view path) const;

  /// Increments whenever this transform or a parent moves; lets caches (physics, meshes)
  /// notice a change without callbacks.
  uint64_t version() const;

 protected:
  /// Called after local values change (RectTransform recomputes its rect).
  virtual void OnTransformChanged() {}
  /// Copies the local values and hierarchy position from the Transform being replaced.
  virtual void CopyFrom(const Transform& other);

 private:
  friend class GameObject;
  void Touch();

  Vector3 localPosition_{};
  Vector3 localEuler_{};
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  uint64_t selfVersion_ = 1;
};

}  // namespace engine
