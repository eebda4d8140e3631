#pragma once
// CircleCollider2D: a circle of `radius` around the offset. The object's largest scale axis
// scales the radius.

#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D final : public Collider2D {
 public:
  WOBBLE_COMPONENT(CircleCollider2D)
  CircleCollider2D();

  /// Units, > 0 (default 0.5).
  float radius() const { return radius_; }
  void SetRadius(float value);

 protected:
  bool BuildShapes(const Affine2D& toBody) override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
