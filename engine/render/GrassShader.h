#pragma once
// GrassShader ("Grass"): the blades GrassProcedural builds, bent by the ball. Per vertex it reads
// the blade's root from tangent.xy, the height along the blade t from tangent.w and the bend
// from uv2.x, and turns the vertex about its root by
//   angle = -(bend * "_BendStrength" (0.35) + sin(time * 1.7 + root.x * 3) * "_Sway" (0.04)) * t^1.5
// radians, so a positive bend (a ball moving right) leans the tips right and the roots stay put.
// Colour: "_Color" at the root to "_TipColor" (default "_Color" lightened) at the tip, darker for
// blades farther back (vertex z from -0.3 in front to 0.7 behind), times vertex colours and the
// renderer's colour.

#include "engine/render/Shader.h"

namespace engine {

class GrassShader : public Shader {
 public:
  void Draw(const ShaderInput& in, DrawList& out) const override;
  /// Where a vertex ends up (local space) for a bend, before it is drawn.
  static Vector2 Bend(Vector2 vertex, Vector2 root, float t, float bend, float strength, float sway);
};

}  // namespace engine
