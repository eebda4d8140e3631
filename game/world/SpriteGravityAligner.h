#pragma once
// SpriteGravityAligner: a sprite hung on a tilted object leans so that it hangs straight down.
// Before its first frame it swaps the sprite renderer for a mesh renderer over a sheared copy of
// the sprite's geometry: the top edge stays, and each vertex moves sideways by
// t·(scale.y / scale.x)·h·tan(−θ) (t = 0 at the top edge, 1 at the bottom, h the sprite's height,
// θ the object's turn in degrees), so the sprite's vertical lines are vertical in the world.
// The game has no edit mode, so the "_SkewParams" preview of an editor is never written per
// frame; the material gets (0, 0, 0, 0) as the mesh carries the shear itself.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class Material;
class Mesh;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace game {

class SpriteGravityAligner : public engine::Component {
 public:
  WOBBLE_COMPONENT(SpriteGravityAligner)

  /// The sheared copy of the sprite's geometry (after the first frame).
  std::shared_ptr<engine::Mesh> mesh;
  engine::Ref<engine::SpriteRenderer> sprRen;
  std::shared_ptr<engine::Sprite> sprite;
  /// Draws the mesh at run time.
  std::shared_ptr<engine::Material> material;

  void Start() override;

  /// The sideways shift of a vertex at local height y, for a sprite of height h on an object
  /// turned by `degrees` with the given scale.
  static float Shear(float y, float h, float degrees, float scaleX, float scaleY);
};

}  // namespace game
