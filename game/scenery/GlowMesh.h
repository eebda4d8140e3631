#pragma once
// GlowMesh: recolours an authored glow mesh (the soft halo around stars and the ball) through
// its vertex colours, and hands the glow material its radius through the second texture
// channel: uv2 = (radius, 2), the full-strength radius and the fall-off exponent the "Glow"
// shader reads. The mesh is rewritten only when the colour or the radius changed, so a steady
// glow costs nothing. Owners write `color` (a star every frame, the ball in its skin pass).

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class Mesh;
}

namespace game {

class GlowMesh : public engine::Component {
 public:
  WOBBLE_COMPONENT(GlowMesh)

  /// Colour of every vertex.
  engine::Color color{0, 0, 0, 0};
  /// Radius inside which the glow is at full strength, as a fraction of the mesh's uv radius.
  float radius = 0.0f;

  void Awake() override;
  void Update() override;

  /// Writes `color` and `radius` into this object's own copy of its mesh when either changed.
  void ChangeMeshColor();

  /// How many times the mesh has been rewritten (tests, diagnostics).
  int writeCount() const { return writeCount_; }

 private:
  engine::Color oldColor{0, 0, 0, 0};
  float oldRadius = 0.0f;
  std::shared_ptr<engine::Mesh> mesh;
  int writeCount_ = 0;
};

}  // namespace game
