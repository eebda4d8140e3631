#pragma once
// Bullet: a cannon's shot. A copy of the cannon's template bullet, fired by Cannon.Shoot, flies
// through the level under physics and records its path; when the run stops the path becomes a
// trail of small orange dots under GameController.trailContainer, which stays visible until the
// next run starts or the player clears the trails.
//
// Every bullet registers itself in `collection` when it becomes active; the level lifecycle
// replaces the list at each run start and stops the trails of the listed bullets when the run
// stops.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class Material;
class Rigidbody2D;
}  // namespace engine

namespace game {

class Bullet : public engine::Component {
 public:
  WOBBLE_COMPONENT(Bullet)
  using Vector2 = engine::Vector2;

  /// Longest recorded path, points.
  static constexpr int kMaxTrailPoints = 5000;
  /// A new point is taken once the body is this far from the last one, world units.
  static constexpr float kPointSpacing = 0.2f;
  /// Dot spacing and half-size of the trail, world units, and its colour.
  static constexpr float kDotSpacing = 0.15f;
  static constexpr float kDotHalfSize = 0.02f;
  static constexpr engine::Color kTrailColor{1, 0.75f, 0, 1};

  /// Every bullet of the current run.
  static std::vector<engine::Ref<Bullet>> collection;

  engine::Ref<engine::Rigidbody2D> rb;
  std::shared_ptr<engine::Material> mat_Trail;
  /// Path points of the current run.
  std::vector<Vector2> list_TrailPoints;

  /// Begins recording from the body's position (which is not itself a point).
  void StartDrawTrail();
  /// Ends recording and builds the trail object "Trail_" + name; nothing for an empty path.
  void StopDrawTrail();

  bool drawingTrail() const { return isDrawingTrail; }

  void Awake() override;
  /// Records a point while drawing, during a run, below the point limit.
  /// Records the trail per physics tick, so it follows the same path at every run speed.
  void FixedUpdate() override;

  /// Empties `collection` (Engine::Reset).
  static void ResetStatics();

 private:
  Vector2 BodyPosition() const;

  Vector2 oldPos;
  bool isDrawingTrail = false;
};

}  // namespace game
