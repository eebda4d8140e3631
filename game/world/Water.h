#pragma once
// Water: a body of water on a level object (layer 4, a trigger PolygonCollider2D, a MeshFilter
// drawing the front mesh). Before its first frame it fits itself between its walls and onto the
// ground by ray casts against layer 8, then builds its meshes and its trigger outline
// (CreateMesh). Every physics tick it fades the flow sound, advances its surface springs by
// 1/60 s and lifts the top row of both meshes and of the outline with the waves. A body that
// plunges in is braked, slowed by drag and kicks a splash wave; every body inside is pushed up;
// a body leaving is braked again.
//
// Geometry, in the object's local space (a unit box, -0.5..0.5; the scale gives the world size),
// with N columns: top row 0..N at y 0.5, bottom row N+1..2N+1 moved down onto the ground, and
// in the front mesh an edge row 2N+2..3N+2 0.1 world units outside the bottom (the shader fades
// it out). The back plane is the plain box, taken before the bottom moves. The trigger is the
// box with the wavy top, cut into strips of a few columns (one collider path each) so that a
// wave rebuilds only the strips it reaches.
//
// Fitting runs at Start rather than Awake so the walls are in the world whatever their order in
// the level file. A ray that meets no wall keeps the authored half-width on that side; a column
// with no ground under it keeps the flat bottom at y = -0.5; each is logged once with the
// object's path.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class AudioSource;
class Collider2D;
class GameObject;
class Mesh;
class PolygonCollider2D;
class Rigidbody2D;
class Scene;
}  // namespace engine

namespace game {

class Player;

class Water : public engine::Component {
 public:
  WOBBLE_COMPONENT(Water)
  using Vector2 = engine::Vector2;
  using Vector3 = engine::Vector3;

  /// Layer of the walls and ground the water fits itself to.
  static constexpr int kWallLayer = 8;
  /// Layer of the ball's nodes (they get the water friction).
  static constexpr int kNodeLayer = 6;
  /// The surface springs' step, seconds, whatever the physics step length.
  static constexpr float kSimulationStep = 1.0f / 60.0f;
  /// The most columns a body builds.
  static constexpr int kMaxColumns = 10000;
  /// Columns per strip of the trigger outline (one path of the collider each, top points
  /// first, then its two bottom corners).
  static constexpr int kOutlineStripColumns = 6;
  /// A body entering slower than this (units/s, downward) is not braked and makes no splash.
  static constexpr float kSlowEntrySpeed = -0.5f;

  // ---- content ----
  /// How strongly the surface heights show in the mesh.
  float waveScale = 0.1f;
  /// Looping flow sound; only its volume is driven here.
  engine::Ref<engine::AudioSource> aSrc_WaterFlow;
  /// Spring constant pulling each surface point back to rest.
  float tension = 50.0f;
  /// Coupling between neighbouring surface points.
  float spread = 500.0f;
  /// Velocity factor applied every step.
  float damping = 0.994f;
  /// Largest kick of AddRipple.
  float rippleStrength = 38.0f;
  /// Horizontal distance between surface points, world units.
  float spacing = 0.1f;
  /// Buoyancy force at full depth, N.
  float pressureFactor = 4.0f;
  /// A second mesh holder drawn behind the water.
  engine::Ref<engine::GameObject> backPlane;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerStay2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

  /// Fits the water between its walls and onto the ground and builds the meshes and the
  /// collider outline, with columns `spacing` world units wide.
  void CreateMesh(float spacing);
  /// Advances the surface springs by one step of 1/60 s.
  void Simulate();
  /// The index of the top-row segment containing world x `posX`, in the x; (0, 0) if none.
  Vector2 GetWaterlinePoint(float posX) const;
  /// A bell-shaped kick around surface point `index`, full there and gone ten points away.
  void Splash(int index, float force);
  /// A random kick to one random inner point (for events bound in level content).
  void AddRipple();

  // ---- read-only views of the simulation, for the game's tools and tests ----
  int32_t GetPointCount() const { return pointCount; }
  const std::vector<float>& GetWaterPoints() const { return waterPoints; }
  const std::vector<float>& GetVelocities() const { return velocities; }
  const std::shared_ptr<engine::Mesh>& GetMesh() const { return mesh; }
  const std::shared_ptr<engine::Mesh>& GetMeshBackPlane() const { return meshBackPlane; }

 private:
  struct Fit {
    bool leftWall = true, rightWall = true;
  };
  Fit FitBetweenWalls();
  void BuildBox(int columns, std::vector<Vector3>& vertices, std::vector<int>& triangles,
                std::vector<Vector2>& uv) const;
  void DropBottomOntoGround(std::vector<Vector3>& vertices, int columns);
  std::vector<Vector3> EdgeRow(const std::vector<Vector3>& vertices, int columns) const;
  void UpdateFlowSound();
  void UpdateSurface();
  /// Strip `strip` of the trigger outline over the top row of `vertices`, on the box's bottom.
  static std::vector<Vector2> OutlineStrip(const std::vector<Vector3>& vertices, int strip, int columns);
  /// The ball of a node collider (layer 6), or null.
  static Player* BallOf(engine::Collider2D* collider);
  /// The entry and exit speed: the ball's own when it spins, else the body's.
  static float EntrySpeed(const Player* ball, const engine::Rigidbody2D& body);
  engine::Scene* WorldScene() const;

  std::vector<float> waterPoints;
  std::vector<float> velocities;
  std::vector<float> accelerations;
  std::shared_ptr<engine::Mesh> mesh;
  std::shared_ptr<engine::Mesh> meshBackPlane;
  int32_t pointCount = 0;
  engine::Ref<engine::PolygonCollider2D> polygonColider2D;
  // The meshes' vertices, rewritten every tick (top row only).
  std::vector<Vector3> frontVertices_, backVertices_;
};

}  // namespace game
