#pragma once
// PlayerSkin: what the player sees of the ball, on the ball's own object next to Player. The
// physics ring is ten small bodies; the skin is one smooth triangle fan stretched around their
// outer edges, rebuilt every frame after all updates. The same late pass keeps the glow's
// colour in step with the ball and stops the run once the ball has left the view.
//
// During a run the ball's path is recorded; when the run stops it becomes a trail object of
// small square dots under GameController.trailContainer, kept through the next placement so the
// player can compare attempts.
//
// Player calls in here (Player is the owner of the fields this class reads and writes):
//   CreateMesh      from Player::Create, with details * 6 sides and the ball's radius
//   RecordPath      every physics tick, from Player::FixedUpdate
//   UpdateSkin      every frame after all updates, from Player::LateUpdate once `barycenter`
//                   is current
//   Start/StopDrawTrail   from the level controller at run start and stop

#include <memory>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class Camera;
}

namespace game {

class Player;

class PlayerSkin : public engine::Component {
 public:
  WOBBLE_COMPONENT(PlayerSkin)
  using Vector2 = engine::Vector2;

  /// Path points are taken this far apart (world units), and trail dots are laid this far apart.
  static constexpr float kTrailSpacing = 0.2f;
  /// Half the side of a trail dot, world units.
  static constexpr float kTrailDotHalfSize = 0.04f;
  /// The recorded path never grows past this many points.
  static constexpr int kMaxTrailPoints = 5000;
  /// The rim is pushed out this much past the nodes' outer edges, so no node peeks out.
  static constexpr float kSkinScale = 1.06f;
  /// Corner-cutting passes over the node outline.
  static constexpr int kSmoothIterations = 2;
  /// How far (world units) past an edge of the view the ball may go before the run stops.
  static constexpr float kViewMargin = 1.0f;

  /// The skin mesh: a fan of `sides` triangles around a centre vertex, a disc of half the
  /// ball's radius until the first skin pass. Also puts the glow under the skin object.
  void CreateMesh(int sides, float radius);
  /// The skin pass: rim vertices at equal arc-length steps along the smoothed node outline,
  /// the glow colour, and the leaving-the-view stop.
  void UpdateSkin();
  /// Path recording; only while recording, during a run, and below kMaxTrailPoints.
  void RecordPath();
  void StartDrawTrail();
  /// Ends recording and leaves the path behind as a trail object (none for an empty path).
  void StopDrawTrail();

  /// Corner cutting of a closed polygon: each pass replaces every edge a->b by its points at
  /// 1/4 and 3/4, doubling the point count.
  static std::vector<Vector2> SmoothShape(std::span<const Vector2> shapePoints, int iterations);
  /// SmoothShape into `out`, with `scratch` for the passes; both keep their storage, so the
  /// skin pass allocates nothing once warm.
  static void SmoothShape(std::span<const Vector2> shapePoints, int iterations, std::vector<Vector2>& out,
                          std::vector<Vector2>& scratch);

  /// Whether the barycenter lies more than kViewMargin beyond an edge of an orthographic view
  /// of half-extents `half` (width, height) centred on the world origin.
  static bool IsOutsideView(Vector2 barycenter, Vector2 half);
  /// The half-extents of the level's designed view: the camera's half-height by its minimum
  /// half-width. Bars cover the window beyond it, so a run ends at the same place at every
  /// window shape. A camera without a minimum width uses the view it shows.
  static Vector2 DesignedHalfExtents(const engine::Camera& camera);
  /// Ends the run (GameController::StopGame) when the ball's barycenter has left the designed
  /// view; true when it did, and then the ball and this skin are gone. Checked every physics
  /// tick, so a run ends on the same tick at any speed.
  static bool StopIfOutsideView(const Player& p);

 private:
  Player* player() const;
  /// The nodes' outer edge points in the skin object's frame.
  void CollectOutline(Player& p);
  void PlaceRim(Player& p);

  // Reused every frame, so the skin pass allocates nothing.
  std::vector<Vector2> outline_;
  std::vector<Vector2> rimPath_, rimScratch_;
  std::vector<engine::Vector3> rimVertices_;
};

}  // namespace game
