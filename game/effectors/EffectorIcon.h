#pragma once
// EffectorIcon: an effector kind's icon as a picture for the bar buttons. The kind's template
// ("Effector_" + name) draws its icon in the level from vector shapes under its child "Body";
// those shapes are drawn once, on the CPU, into a small square texture centred on the
// effector's origin, so the bar shows exactly the icon the level shows. Pictures are made on
// first use and kept for the run (Engine::Reset forgets them).

#include <array>
#include <memory>

#include "game/effectors/Effector.h"

namespace engine {
class GameObject;
class Sprite;
class Texture;
}  // namespace engine

namespace game {

class EffectorIcon {
 public:
  /// Size of a picture in pixels, and how many world units of the template it covers.
  static constexpr int kPixels = 160;
  static constexpr float kExtent = 1.3f;

  /// The picture of `type`, made from its template on first use; null (logged) when the kind or
  /// its template or the template's "Body" is missing.
  static std::shared_ptr<engine::Sprite> SpriteOf(Effector::Type type);
  /// Draws every active vector shape under `root` (its own shapes included), in drawing order,
  /// into a `pixels` x `pixels` texture that covers `extent` world units around root's origin,
  /// in root's own frame. Null for no root or a size below 1.
  static std::shared_ptr<engine::Texture> Bake(const engine::GameObject* root, int pixels, float extent);

  /// Forgets the pictures (Engine::Reset).
  static void ResetStatics();

 private:
  static std::array<std::shared_ptr<engine::Sprite>, Effector::kTypeCount> cache_;
};

}  // namespace game
