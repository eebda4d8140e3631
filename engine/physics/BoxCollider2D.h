#pragma once
// BoxCollider2D: a rectangle of `size` centred on the offset, optionally with rounded corners.

#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D final : public Collider2D {
 public:
  WOBBLE_COMPONENT(BoxCollider2D)
  BoxCollider2D();

  /// Width and height in units, both > 0 (default 1 x 1).
  Vector2 size() const { return size_; }
  void SetSize(Vector2 value);
  /// Rounds the corners and grows the box by this much, units >= 0.
  float edgeRadius() const { return edgeRadius_; }
  void SetEdgeRadius(float value);

 protected:
  bool BuildShapes(const Affine2D& toBody) override;

 private:
  Vector2 size_{1, 1};
  float edgeRadius_ = 0;
};

}  // namespace engine
