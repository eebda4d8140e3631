#pragma once
// Player: the soft ball. Before its first frame it builds itself as a closed ring of `details`
// small circular node bodies, each on its own child object, joined by springs to both ring
// neighbours and to the node across, and by a rope to its previous neighbour. The springs'
// connected anchors hold the rest shape, so size and stiffness change at run time by moving
// anchors and retuning frequencies, never by moving bodies.
//
// The nodes stay kinematic while effectors are placed; Activate (run start) makes them
// dynamic. Every physics tick the ball runs its own step on top of the world's: it measures the
// ring (barycenter, mean velocity, water, squeeze, contact normals), advances its own rounded
// clock `fixedTime`, runs the timed effects, keeps rolling nodes spinning, plays the splash and
// squish sounds and, on a rebound, adds one bounce force. Effect timers run on `fixedTime`.
//
// Nearly every value handed to physics goes through RoundDec (3 decimals, halves to even), so
// the ring's numbers are the same three-decimal values wherever the ball is built.
//
// The skin mesh and the trail are drawn by PlayerSkin (game/ball/PlayerSkin.h), a component on
// the ball's own object (added at creation when the content has none). Player keeps the
// operations other parts call (CreateMesh, StartDrawTrail, StopDrawTrail, SmoothShape) and
// hands them over to it; PlayerSkin reads and writes the skin and trail fields below
// (it is a friend). Its contract:
//   void CreateMesh(int sides, float radius);   // called by Create
//   void StartDrawTrail();  void StopDrawTrail();
//   void RecordPath();      // every physics tick, from Player::FixedUpdate (path recording)
//   void UpdateSkin();      // every frame after all updates, from Player::LateUpdate right
//                           // after it refreshed `barycenter` (the skin pass, the glow colour
//                           // and the leaving-the-view stop)
//   static std::vector<Vector2> SmoothShape(std::span<const Vector2> shapePoints, int iterations);

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class CircleCollider2D;
class DistanceJoint2D;
class GameObject;
class Material;
class Mesh;
class Rigidbody2D;
class SpringJoint2D;
class Transform;
}  // namespace engine

namespace game {

class GlowMesh;
class PlayerSkin;
class SoftbodyNode;

class Player : public engine::Component {
 public:
  WOBBLE_COMPONENT(Player)
  using Vector2 = engine::Vector2;
  using Vector3 = engine::Vector3;

  /// One node of the ring: its object, body, collider, joints and rest placement. Owned by the
  /// ball's list (shared with the node's SoftbodyNode.pair of the opposite node, so a node that
  /// outlives a rebuild still reads a valid record).
  class FrameElement {
   public:
    /// Same as FrameElement(name, true).
    explicit FrameElement(const std::string& name);
    /// Creates the node object `name` (under `parent`, or as a root of the current scene) with
    /// a kinematic never-sleeping body and a circle collider; with createSprings also the
    /// Left, Center and Right springs (automatic distance off), the rope (automatic anchor and
    /// distance off, maximum distance only) and the SoftbodyNode.
    FrameElement(const std::string& name, bool createSprings, engine::Transform* parent = nullptr);

    /// Hz, rounded; all three springs, Left, Center, Right. Nothing if any spring is missing.
    void SetFrequency(float frequency);
    /// Hz, rounded; the centre spring only. Nothing if it is missing.
    void SetFrequencyCenter(float frequency);
    /// Rounded; all three springs. Nothing if any spring is missing.
    void SetDampingRatio(float dampingRatio);

    std::string name;  // "RB_" + node number
    engine::Ref<engine::GameObject> gameObject;
    engine::Ref<engine::Transform> transform;
    engine::Ref<engine::Rigidbody2D> rigidBody2D;
    engine::Ref<engine::CircleCollider2D> circleCollider2D;
    engine::Ref<engine::SpringJoint2D> springJoint2D_Left;    // to the previous node
    engine::Ref<engine::SpringJoint2D> springJoint2D_Center;  // to the opposite node
    engine::Ref<engine::SpringJoint2D> springJoint2D_Right;   // to the next node
    engine::Ref<engine::DistanceJoint2D> distanceJoint2D;     // rope to the previous node
    engine::Ref<SoftbodyNode> softbodyNode;
    engine::Ref<Player> player;
    /// Rest position in the ball's local space, units.
    Vector2 defaultPosition;
    /// Rest rotation, Euler degrees.
    Vector3 defaultAngles;
  };

  /// Every ball created since the current level copy emptied the list (never removed).
  static std::vector<engine::Ref<Player>> collection;

  // ---- content ----
  /// Outer radius: ring centre to the nodes' outer edge, units.
  float radius = 0.4f;
  /// Number of nodes (at least 1 to build, 3 for the squeeze analysis).
  int32_t details = 10;
  /// Strength factor of the bounce force.
  float bounciness = 10.0f;
  /// Force per node of the rotation effects, N.
  float rotationSpeed = 10.0f;
  /// Skin vertex colour, glow and trail colour.
  engine::Color color = engine::Color::white();
  engine::Ref<GlowMesh> glowMesh;
  /// The child object that carries the skin mesh.
  engine::Ref<engine::GameObject> playerSkin;
  /// The skin's material ("_Color" is set to white at every build).
  std::shared_ptr<engine::Material> material;
  std::shared_ptr<engine::Material> mat_Trail;

  // ---- runtime, read by other parts ----
  /// Mean of the node body positions, z = 0. Current after every physics step and every frame.
  Vector3 barycenter;
  /// Smoothed mean velocity of the nodes, units/s.
  Vector2 velocity;
  /// The velocity just before the current contact began; zero after a bounce.
  Vector2 contactVelocity;
  /// At least 3 nodes are inside a water trigger.
  bool inWater = false;
  bool isRightRotation = false;
  bool isLeftRotation = false;
  /// The nodes, list index = node number (read by the cannon to ignore its bullet's contacts).
  std::vector<std::shared_ptr<FrameElement>> list_FrameElements;
  /// The skin and trail drawer on this object.
  engine::Ref<PlayerSkin> skin;

  // ---- construction (ball construction) ----
  void Create();
  /// Every node, in list order: object active, body woken.
  void InitPhys2D();
  /// Run start: isActive, then every node body dynamic.
  void Activate();
  /// Re-anchors the ring for a new outer radius (the springs pull the ring there).
  void SetRadius(float radius);
  /// Centre springs only, Hz.
  void SetHardness(float frequency);
  void SetFrequency(float frequency);
  void SetDampingRatio(float dampingRatio);
  /// Clears isActive, destroys every node object at once and builds again.
  void ResetToDefault();
  void SetDistanceJointsState(bool state);

  /// To 3 decimal places, exact halves to the even neighbour (through double precision).
  static float RoundDec(float val);
  static Vector2 RoundDec(Vector2 val);
  static Vector3 RoundDec(const Vector3& val);

  // ---- physics step ----
  /// Stores and returns the mean of the node body positions (z = 0).
  Vector3 GetBarycenter();
  /// The axis along which the ring is compressed, length 0 (round) to 1 (flat); the sign is
  /// arbitrary. Fewer than 3 nodes log an error and give (0, 0).
  static Vector2 GetSqeezeDirection(const std::vector<std::shared_ptr<FrameElement>>* listFE);
  static Vector2 GetSqeezeDirection(const std::vector<std::shared_ptr<FrameElement>>& listFE) {
    return GetSqeezeDirection(&listFE);
  }

  // ---- effects (durations in seconds of the ball clock) ----
  void SetEffect_BaloonFlight(float duration);
  void SetEffect_BigSize(float duration);
  void SetEffect_Drowning(float duration);
  void SetEffect_Softness(float duration);
  void SetEffect_RightRotation(float duration);
  void SetEffect_LeftRotation(float duration);
  /// Replaces every node's velocity with an impulse of dir * 9 (dir a unit vector).
  void SetEffect_Impulse(Vector2 dir);
  void SetEffect_Weightless();
  void SetEffect_InverseGravity();
  void SetEffect_CancelAllEffects();
  /// Moves the ring rigidly so that its barycenter lands on `position`; shape, velocities and
  /// effects stay. `barycenter` must be current.
  void Teleport(Vector2 position);

  // ---- skin and trail (carried out by PlayerSkin) ----
  void CreateMesh(int sides, float radius);
  static std::vector<Vector2> SmoothShape(std::span<const Vector2> shapePoints, int iterations);
  void StartDrawTrail();
  void StopDrawTrail();

  // ---- moments ----
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void LateUpdate() override;

  /// Empties `collection` (Engine::Reset).
  static void ResetStatics();

 private:
  friend class PlayerSkin;
  friend class PlayerTestAccess;  // tests read the private state

  // Build steps.
  void CreateNodes(float ringRadius, float stepDegrees);
  void ConnectNodes(float ringRadius, Vector2 chord, float chordLength);
  void IgnoreOwnCollisions();
  void EnsureSkin();
  /// GetSqeezeDirection; the error for too few nodes names `owner`.
  static Vector2 Squeeze(const std::vector<std::shared_ptr<FrameElement>>* listFE, const Player* owner);

  // Physics step parts, in step order.
  bool CountWater() const;
  void PlaySplash();
  bool AnyHingeContact() const;
  void AdvanceClock();
  void RunEffects();
  void EffectBaloonFlight(float now);
  void EffectBigSize(float now);
  void EffectDrowning(float now);
  void EffectSoftness(float now);
  void EffectRotation(bool right, float now);
  void ApplySpinTorque(bool hingeContact);
  void UpdateVelocity();
  bool AnyCollision() const;
  Vector2 ContactNormal(float squeeze) const;
  void OnTouching(Vector2 normal, float squeeze);
  void PlaySquish(Vector2 normal);
  /// The bounce force of this step; false (nothing applied) when no node holds a contact point.
  bool ApplyBounce(float squeeze);
  /// Plays a random clip of the sound group `key` at `volume` and `pitch`.
  static void PlayRandom(const char* key, float volume, float pitch);

  void SetNodeMass(float mass);
  int nodeCount() const { return static_cast<int>(list_FrameElements.size()); }
  /// Number of nodes the `details` loops cover: min(details, node count).
  int firstNodes() const;

  // Construction state.
  float defaultMass = 1.0f;
  float defaultRadius = 0.4f;
  float defaultFrequency = 10.0f;
  float defaultDampingRatio = 0.1f;
  bool isActive = false;
  float fixedTime = 0.0f;
  int32_t fixedFrame = 0;

  // Motion state.
  Vector2 oldVelocity;
  bool oldInWater = false;
  bool isBounce = false;
  bool isSoundPlayed = false;

  // Effects (times on fixedTime, seconds).
  bool isBaloonFlight = false;
  float timerBaloonFlight = 0.0f;
  bool isBigSize = false;
  float startTimeBigSize = 0.0f;
  float durationBigSize = 0.0f;
  bool isDrowning = false;
  float timerDrowning = 0.0f;
  bool isSoftness = false;
  float startTimeSoftness = 0.0f;
  float durationSoftness = 0.0f;
  float timerRightRotation = 0.0f;
  float timerLeftRotation = 0.0f;
  bool isWeightless = false;

  // Skin and trail state (written by PlayerSkin).
  /// Recorded path of the current run (at most 5000 points).
  std::vector<Vector2> list_TrailPoints;
  std::shared_ptr<engine::Mesh> meshSkin;
  bool isDrawingTrail = false;
  Vector3 oldPos;
};

}  // namespace game
