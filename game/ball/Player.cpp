/*
 * Builds a soft ball from a ring of small physics bodies tied by springs and ropes, and drives it
 * tick by tick. Create places and joins the nodes, which stay kinematic until Activate.
 * FixedUpdate reads water and contacts, advances the ball's own clock, runs the effects, updates
 * the smoothed velocity and turns a compressed landing into a bounce; LateUpdate refreshes the
 * centre and the skin. Timed effects are started by SetEffect methods that record a flag and
 * times, and RunEffects carries them out and ends them.
 */
#include "game/ball/Player.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/DistanceJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SpringJoint2D.h"
#include "engine/render/Material.h"
#include "game/audio/Sound.h"
#include "game/ball/PlayerSkin.h"
#include "game/ball/SoftbodyNode.h"
#include "game/core/Data.h"
#include "game/core/Globals.h"
#include "game/core/State.h"
#include "game/scenery/GlowMesh.h"
#include "game/toolkit/Ease.h"
#include "game/toolkit/ExtensionMethod.h"
#include "game/toolkit/Sys.h"

namespace game {

using engine::CircleCollider2D;
using engine::DistanceJoint2D;
using engine::GameObject;
using engine::Log;
using engine::Mathf::Clamp01;
using engine::Rigidbody2D;
using engine::SpringJoint2D;
using engine::Transform;
using Vector2 = engine::Vector2;
using Vector3 = engine::Vector3;

std::vector<engine::Ref<Player>> Player::collection;

namespace {

constexpr float kNodeRadius = 0.1f;
constexpr float kNodeFriction = 0.6f;
constexpr int kNodeLayer = 6;
constexpr float kBaloonForce = 12.0f;
// With the default mass of 1 a drowning node weighs 6.
constexpr float kDrowningMassFactor = 6.0f;
constexpr float kImpulse = 9.0f;
// Frequency of the centre springs at the height of the softness effect, down from the default 10.
constexpr float kSoftFrequency = 2.0f;

/// v / |v|, or zero for a vector no longer than 0.00001.
Vector2 Unit(Vector2 v) { return v.normalized(); }

SpringJoint2D* AddSpring(GameObject* go) {
  auto* spring = go->AddComponent<SpringJoint2D>();
  spring->SetAutoConfigureDistance(false);
  return spring;
}

}  // namespace

// ---------------------------------------------------------------- FrameElement

Player::FrameElement::FrameElement(const std::string& name_) : FrameElement(name_, true) {}

// The body starts kinematic, so a new node holds its place while the ring is being joined. Without
// createSprings the joints and the softbodyNode stay null, which is why the methods below test
// them before use.
Player::FrameElement::FrameElement(const std::string& name_, bool createSprings, Transform* parent) : name(name_) {
  GameObject* go = GameObject::Create(name, parent);
  gameObject = go;
  transform = go->transform();
  auto* rb = go->AddComponent<Rigidbody2D>();
  rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
  rb->SetSleepMode(engine::RigidbodySleepMode2D::NeverSleep);
  rigidBody2D = rb;
  circleCollider2D = go->AddComponent<CircleCollider2D>();
  if (!createSprings) return;
  springJoint2D_Left = AddSpring(go);
  springJoint2D_Center = AddSpring(go);
  springJoint2D_Right = AddSpring(go);
  auto* rope = go->AddComponent<DistanceJoint2D>();
  rope->SetAutoConfigureConnectedAnchor(false);
  rope->SetAutoConfigureDistance(false);
  rope->SetMaxDistanceOnly(true);
  distanceJoint2D = rope;
  auto* node = go->AddComponent<SoftbodyNode>();
  node->rb = rb;
  softbodyNode = node;
}

// All three springs or none: a node lacking one of them is left as it is, so its springs never end
// up with mixed frequencies.
void Player::FrameElement::SetFrequency(float frequency) {
  if (!springJoint2D_Left || !springJoint2D_Center || !springJoint2D_Right) return;
  const float f = RoundDec(frequency);
  springJoint2D_Left->SetFrequency(f);
  springJoint2D_Center->SetFrequency(f);
  springJoint2D_Right->SetFrequency(f);
}

void Player::FrameElement::SetFrequencyCenter(float frequency) {
  if (!springJoint2D_Center) return;
  springJoint2D_Center->SetFrequency(RoundDec(frequency));
}

void Player::FrameElement::SetDampingRatio(float dampingRatio) {
  if (!springJoint2D_Left || !springJoint2D_Center || !springJoint2D_Right) return;
  const float d = RoundDec(dampingRatio);
  springJoint2D_Left->SetDampingRatio(d);
  springJoint2D_Center->SetDampingRatio(d);
  springJoint2D_Right->SetDampingRatio(d);
}

// ---------------------------------------------------------------- reflection, statics

void Player::Reflect(engine::TypeBuilder<Player>& t) {
  t.Field("radius", &Player::radius).Limits(0.01, 100)
      .Field("details", &Player::details).Limits(3, 64)
      .Field("bounciness", &Player::bounciness).Limits(0, 1000)
      .Field("rotationSpeed", &Player::rotationSpeed).Limits(-10000, 10000)
      .Field("color", &Player::color)
      .Field("glowMesh", &Player::glowMesh)
      .Field("playerSkin", &Player::playerSkin)
      .Field("material", &Player::material)
      .Field("mat_Trail", &Player::mat_Trail)
      .Method("Create", &Player::Create)
      .Method("InitPhys2D", &Player::InitPhys2D)
      .Method("Activate", &Player::Activate)
      .Method("SetRadius", &Player::SetRadius)
      .Method("SetHardness", &Player::SetHardness)
      .Method("SetFrequency", &Player::SetFrequency)
      .Method("SetDampingRatio", &Player::SetDampingRatio)
      .Method("ResetToDefault", &Player::ResetToDefault)
      .Method("SetDistanceJointsState", &Player::SetDistanceJointsState)
      .Method("SetEffect_BaloonFlight", &Player::SetEffect_BaloonFlight)
      .Method("SetEffect_BigSize", &Player::SetEffect_BigSize)
      .Method("SetEffect_Drowning", &Player::SetEffect_Drowning)
      .Method("SetEffect_Softness", &Player::SetEffect_Softness)
      .Method("SetEffect_RightRotation", &Player::SetEffect_RightRotation)
      .Method("SetEffect_LeftRotation", &Player::SetEffect_LeftRotation)
      .Method("SetEffect_Weightless", &Player::SetEffect_Weightless)
      .Method("SetEffect_InverseGravity", &Player::SetEffect_InverseGravity)
      .Method("SetEffect_CancelAllEffects", &Player::SetEffect_CancelAllEffects)
      .Method("StartDrawTrail", &Player::StartDrawTrail)
      .Method("StopDrawTrail", &Player::StopDrawTrail);
}

void Player::ResetStatics() { collection.clear(); }

// Rounds to three decimals, a half going to the even neighbour: 0.0625 scales to 62.5 and gives
// 0.062, while 0.1875 scales to 187.5 and gives 0.188. Infinity and NaN come back unchanged.
float Player::RoundDec(float val) {
  if (!std::isfinite(val)) return val;
  // A float times 1000 is exact in double (24 + 10 bits), so a half is a true half here.
  const double scaled = static_cast<double>(val) * 1000.0;
  double whole = std::floor(scaled);
  const double rest = scaled - whole;
  if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  return static_cast<float>(whole / 1000.0);
}

Vector2 Player::RoundDec(Vector2 val) { return {RoundDec(val.x), RoundDec(val.y)}; }

Vector3 Player::RoundDec(const Vector3& val) { return {RoundDec(val.x), RoundDec(val.y), RoundDec(val.z)}; }

// ---------------------------------------------------------------- moments

void Player::Awake() {
  collection.emplace_back(this);
  list_TrailPoints.reserve(5000);
  fixedFrame = 0;
  fixedTime = 0.0f;
  // The skin has to be there before Create runs in Start, because CreateMesh does nothing without
  // one.
  EnsureSkin();
}

void Player::Start() { Create(); }

void Player::Update() {
  // Test key: a kick of node 0 along its own up axis. Not on a level, where Space is the Start
  // and Stop key: a run started from the keyboard must go as one started with the pointer.
  const bool onLevel = Globals::gameState == State::gameLoaded || Globals::gameState == State::gameStarted;
  if (!onLevel && engine::Input::GetKeyDown(engine::KeyCode::Space) && !list_FrameElements.empty()) {
    const FrameElement& node = *list_FrameElements[0];
    if (node.rigidBody2D && node.transform)
      node.rigidBody2D->AddForce(Vector2(node.transform->up()) * bounciness);
  }
}

void Player::LateUpdate() {
  // Done before the skin is updated, so that anything reading barycenter meanwhile gets the
  // present mean of the nodes.
  GetBarycenter();
  if (skin) skin->UpdateSkin();
}

void Player::EnsureSkin() {
  if (skin) return;
  skin = GetComponent<PlayerSkin>();
  if (!skin) skin = gameObject()->AddComponent<PlayerSkin>();
}

// ---------------------------------------------------------------- construction

void Player::Create() {
  isActive = false;
  if (material) material->SetColor("_Color", engine::Color::white());
  // Empties only the list; ResetToDefault destroys the old node objects itself before it calls
  // here.
  list_FrameElements = {};
  const int n = details;
  if (n < 1) {
    Log::Error("Player: details must be at least 1 to build a ball, got " + std::to_string(n) +
               ". Object: " + gameObject()->GetPath());
    return;
  }
  // Written as a negation so that a NaN radius is refused as well.
  if (!(radius > kNodeRadius)) {
    // The ring would have no size (or turn inside out): nothing to build.
    Log::Error("Player: radius must be above the node radius 0.1, got " + std::to_string(radius) +
               ". Object: " + gameObject()->GetPath());
    return;
  }
  // With 12 nodes and radius 1 the step is 30 degrees, the ring 0.9 and the chord length 1.8 x sin
  // 15 = 0.466. The chord (0.45, -0.121) leads from a node at the top of the ring to its neighbour
  // on the right, with the ball's centre straight below.
  const float stepDegrees = 360.0f / static_cast<float>(n);
  const float alpha = stepDegrees * engine::Mathf::Deg2Rad;
  const float ring = radius - kNodeRadius;
  const float chordLength = 2.0f * ring * std::sin(alpha / 2.0f);
  const Vector2 chord = Unit(Vector2(ring * std::sin(alpha), ring * (std::cos(alpha) - 1.0f))) * chordLength;

  // The values that effects start from and return to; SetRadius and SetHardness leave them
  // untouched.
  defaultMass = 1.0f;
  defaultRadius = radius;
  defaultFrequency = 10.0f;
  defaultDampingRatio = 0.1f;

  // All nodes must exist before they are joined, since a node is tied to ones later in the list.
  // SetRadius comes last and sets the same anchors again by its own, more heavily rounded sums.
  CreateNodes(ring, stepDegrees);
  ConnectNodes(ring, chord, chordLength);
  IgnoreOwnCollisions();
  CreateMesh(n * 6, radius);
  SetRadius(radius);
}

void Player::CreateNodes(float ringRadius, float stepDegrees) {
  const int n = details;
  list_FrameElements.reserve(static_cast<size_t>(n));
  Transform* ball = transform();
  for (int i = 0; i < n; ++i) {
    // Made straight under the ball, so the node lives in the ball's scene and world from the start.
    auto node = std::make_shared<FrameElement>("RB_" + std::to_string(i), true, ball);
    list_FrameElements.push_back(node);
    node->gameObject->layer = kNodeLayer;
    node->defaultPosition = RoundDec(Sys::PointOnCircle(stepDegrees * static_cast<float>(i), ringRadius));
    node->transform->SetLocalPosition(Vector3(node->defaultPosition));
    // Each node is turned by its own share of the circle, node 3 of 12 by -90 degrees, so that the
    // centre lies in the same local direction for all of them and one set of anchors fits every
    // node.
    node->defaultAngles = RoundDec(Vector3(0, 0, (static_cast<float>(-i) * 360.0f) / static_cast<float>(n)));
    node->rigidBody2D->SetRotation(node->defaultAngles.z);  // the object's world angle, and the body's
    node->rigidBody2D->SetPosition(RoundDec(Vector2(ball->TransformPoint(Vector3(node->defaultPosition)))));
    node->rigidBody2D->SetMass(defaultMass);
    node->rigidBody2D->SetGravityScale(1.0f);
    node->circleCollider2D->SetRadius(kNodeRadius);
    ExtensionMethod::SetFriction(node->circleCollider2D.get(), kNodeFriction);
    node->player = this;
    node->rigidBody2D->SetCollisionDetectionMode(engine::CollisionDetectionMode2D::Continuous);
  }
}

// Closes the ring by wrapping the indices: with 12 nodes, node 0 has 11 before it, and node 8 has
// 2 opposite. Each anchor is the node's rest place as seen from the body it is tied to: along the
// chord from the previous node, mirrored from the next one, and two ring radii below the opposite
// one. Neighbours share two springs but one rope, which runs to the previous node.
void Player::ConnectNodes(float ringRadius, Vector2 chord, float chordLength) {
  const int count = nodeCount();
  const int last = count - 1;
  const Vector2 leftAnchor = RoundDec(chord);
  const Vector2 centerAnchor = RoundDec(Vector2(0, -2.0f * ringRadius));
  const Vector2 rightAnchor = RoundDec(Vector2(-chord.x, chord.y));
  const float rope = RoundDec(chordLength);
  for (int i = 0; i < count; ++i) {
    FrameElement& node = *list_FrameElements[static_cast<size_t>(i)];
    const auto& prev = list_FrameElements[static_cast<size_t>(Sys::RangeRepeat(i - 1, 0, last))];
    const auto& next = list_FrameElements[static_cast<size_t>(Sys::RangeRepeat(i + 1, 0, last))];
    const auto& opposite = list_FrameElements[static_cast<size_t>(Sys::RangeRepeat(i + count / 2, 0, last))];
    node.springJoint2D_Left->SetConnectedBody(prev->rigidBody2D.get());
    node.springJoint2D_Left->SetConnectedAnchor(leftAnchor);
    node.springJoint2D_Center->SetConnectedBody(opposite->rigidBody2D.get());
    node.springJoint2D_Center->SetConnectedAnchor(centerAnchor);
    node.softbodyNode->pair = opposite;
    node.springJoint2D_Right->SetConnectedBody(next->rigidBody2D.get());
    node.springJoint2D_Right->SetConnectedAnchor(rightAnchor);
    node.distanceJoint2D->SetConnectedBody(prev->rigidBody2D.get());
    node.distanceJoint2D->SetDistance(rope);
    node.SetFrequency(10.0f);
    node.SetDampingRatio(0.1f);
  }
}

// Nodes may overlap at rest: 64 nodes at radius 1 stand 0.088 apart but are 0.2 wide, so contacts
// between them would push the ring open.
void Player::IgnoreOwnCollisions() {
  for (const auto& a : list_FrameElements)
    for (const auto& b : list_FrameElements)
      if (a != b) engine::Physics2D::IgnoreCollision(a->circleCollider2D.get(), b->circleCollider2D.get());
}

void Player::InitPhys2D() {
  for (const auto& node : list_FrameElements) {
    if (node->gameObject) node->gameObject->SetActive(true);
    if (node->rigidBody2D) node->rigidBody2D->WakeUp();
  }
}

// Only from here on can forces, gravity and joints move the nodes. ContactNormal also gives zero
// until isActive is set, which keeps the squish sound out.
void Player::Activate() {
  isActive = true;
  for (const auto& node : list_FrameElements)
    if (node->rigidBody2D) node->rigidBody2D->SetBodyType(engine::RigidbodyType2D::Dynamic);
}

// Moves no node: it rewrites the joints' anchors and rope lengths, and the springs then pull the
// ring to its new size over the following ticks. For radius 2 with 12 nodes the ring is 1.9, the
// rope 0.984 and the centre anchor lies at -3.8. The node colliders keep their size.
void Player::SetRadius(float newRadius) {
  if (list_FrameElements.empty() || details < 1) return;
  const auto& first = list_FrameElements.front()->circleCollider2D;
  const float nodeRadius = first ? first->radius() : kNodeRadius;
  const float ring = RoundDec(newRadius - nodeRadius);
  const float alpha = RoundDec(360.0f / static_cast<float>(details) * engine::Mathf::Deg2Rad);
  const float chordLength = RoundDec(2.0f * ring * std::sin(alpha / 2.0f));
  const Vector2 chord = RoundDec(Unit(Vector2(ring * std::sin(alpha), ring * (std::cos(alpha) - 1.0f))) * chordLength);
  const Vector2 center(0, RoundDec(-2.0f * ring));
  const Vector2 right(-chord.x, chord.y);
  for (const auto& node : list_FrameElements) {
    if (node->springJoint2D_Left) node->springJoint2D_Left->SetConnectedAnchor(chord);
    if (node->springJoint2D_Center) node->springJoint2D_Center->SetConnectedAnchor(center);
    if (node->springJoint2D_Right) node->springJoint2D_Right->SetConnectedAnchor(right);
    if (node->distanceJoint2D) node->distanceJoint2D->SetDistance(chordLength);
  }
}

// Touches just the springs across the ball, so it changes how easily the ball is squashed while
// the tie between neighbours stays as firm as before.
void Player::SetHardness(float frequency) {
  for (const auto& node : list_FrameElements) node->SetFrequencyCenter(RoundDec(frequency));
}

void Player::SetFrequency(float frequency) {
  for (const auto& node : list_FrameElements) node->SetFrequency(frequency);
}

void Player::SetDampingRatio(float dampingRatio) {
  for (const auto& node : list_FrameElements) node->SetDampingRatio(dampingRatio);
}

void Player::ResetToDefault() {
  isActive = false;
  // Destroyed at once rather than at the frame's end, so the old nodes are out of the world before
  // Create builds new ones with the same names.
  for (const auto& node : list_FrameElements)
    if (node->gameObject) engine::Object::DestroyImmediate(node->gameObject.get());
  Create();
}

void Player::SetDistanceJointsState(bool state) {
  for (const auto& node : list_FrameElements)
    if (node->distanceJoint2D) node->distanceJoint2D->SetEnabled(state);
}

void Player::SetNodeMass(float mass) {
  for (const auto& node : list_FrameElements)
    if (node->rigidBody2D) node->rigidBody2D->SetMass(mass);
}

// details can be changed after the ball was built, so the smaller number keeps the loops inside
// the list.
int Player::firstNodes() const { return std::min(static_cast<int>(details), nodeCount()); }

// ---------------------------------------------------------------- skin and trail hand-over

void Player::CreateMesh(int sides, float meshRadius) {
  if (skin) skin->CreateMesh(sides, meshRadius);
}

std::vector<Vector2> Player::SmoothShape(std::span<const Vector2> shapePoints, int iterations) {
  return PlayerSkin::SmoothShape(shapePoints, iterations);
}

void Player::StartDrawTrail() {
  if (skin) skin->StartDrawTrail();
}

void Player::StopDrawTrail() {
  if (skin) skin->StopDrawTrail();
}

// ---------------------------------------------------------------- physics step

Vector3 Player::GetBarycenter() {
  Vector2 sum;
  int count = 0;
  for (const auto& node : list_FrameElements) {
    if (!node->rigidBody2D) continue;
    sum += node->rigidBody2D->position();
    ++count;
  }
  // A ball without nodes (not built, or details < 1) sits at its own object.
  barycenter = count > 0 ? Vector3(sum / static_cast<float>(count)) : Vector3(Vector2(transform()->position()));
  return barycenter;
}

Vector2 Player::GetSqeezeDirection(const std::vector<std::shared_ptr<FrameElement>>* listFE) {
  const Player* owner = listFE && !listFE->empty() ? listFE->front()->player.get() : nullptr;
  return Squeeze(listFE, owner);
}

// Finds the direction in which the ring is flattest from the spread of the nodes around their
// mean. The result points along the narrow axis, and its length runs from 0 for a round ball to 1
// for a flat line. Null or fewer than three nodes give zero and an error.
Vector2 Player::Squeeze(const std::vector<std::shared_ptr<FrameElement>>* listFE, const Player* owner) {
  if (!listFE || listFE->size() <= 2) {
    std::string text = "Недостаточно точек для анализа.";
    if (owner) text += " Object: " + owner->gameObject()->GetPath();
    Log::Error(text);
    return {};
  }
  const float count = static_cast<float>(listFE->size());
  Vector2 mean;
  for (const auto& node : *listFE)
    if (node->rigidBody2D) mean += node->rigidBody2D->position();
  mean /= count;
  float sxx = 0, sxy = 0, syy = 0;
  for (const auto& node : *listFE) {
    if (!node->rigidBody2D) continue;
    const Vector2 d = node->rigidBody2D->position() - mean;
    sxx += d.x * d.x;
    sxy += d.x * d.y;
    syy += d.y * d.y;
  }
  sxx /= count;
  sxy /= count;
  syy /= count;
  // The two eigenvalues of the spread are the variances along the long and the narrow axis. With
  // sxx 0.4, syy 0.1 and sxy 0, trace is 0.5 and disc 0.3, so major is 0.4 and minor 0.1; flatness
  // is 0.75 and the result (0, 0.75). The max keeps a rounding error on a nearly round ball from
  // giving the root of a negative number.
  const float trace = sxx + syy;
  const float disc = std::sqrt(std::max(0.0f, trace * trace - 4.0f * (sxx * syy - sxy * sxy)));
  const float major = (trace + disc) / 2.0f;
  const float minor = (trace - disc) / 2.0f;
  Vector2 axis;
  // Without a mixed term the formula for the axis could yield a zero vector, so the narrower of x
  // and y is picked directly.
  if (std::fabs(sxy) > 0.00001f) axis = Unit(Vector2(minor - syy, sxy));
  else axis = sxx < syy ? Vector2(1, 0) : Vector2(0, 1);
  // All nodes in one point: no spread, no squeeze.
  const float flatness = major > 0.0f ? Clamp01(1.0f - minor / major) : 0.0f;
  return axis * flatness;
}

void Player::FixedUpdate() {
  GetBarycenter();
  // Per tick, not per frame: at fast-forward a frame runs several ticks, and the trail must
  // follow the same path at every speed.
  if (skin) skin->RecordPath();
  // Per tick too, so a run ends on the same tick at every speed, its last point in the trail.
  // A stop rebuilds the level: this ball is gone.
  if (PlayerSkin::StopIfOutsideView(*this)) return;
  inWater = CountWater();
  // Sounds on the way in and on the way out; PlaySplash stores the new state, so a crossing is
  // heard once.
  if (inWater != oldInWater) PlaySplash();
  const bool hingeContact = AnyHingeContact();
  // Comes before RunEffects, so that the effects compare their end times with the time of this
  // tick.
  AdvanceClock();
  RunEffects();
  ApplySpinTorque(hingeContact);
  UpdateVelocity();
  const bool touching = AnyCollision();
  const float squeeze = RoundDec(Squeeze(&list_FrameElements, this)).magnitude();
  const Vector2 normal = ContactNormal(squeeze);
  if (touching) {
    OnTouching(normal, squeeze);
  } else {
    // In the air the bounce is armed again, and contactVelocity follows the flight. On touching
    // down it therefore holds the last velocity before contact, which the squish and the bounce
    // take as the arrival.
    isBounce = false;
    oldVelocity = velocity;
    contactVelocity = velocity;
  }
}

bool Player::CountWater() const {
  int count = 0;
  for (const auto& node : list_FrameElements) {
    // One or two wet nodes don't put the ball in the water; the third does and ends the count.
    if (node->softbodyNode && node->softbodyNode->inWater) ++count;
    if (count >= 3) return true;
  }
  return false;
}

void Player::PlaySplash() {
  oldInWater = inWater;
  const float speed = velocity.magnitude();
  // Speed 4 gives volume 1 and pitch 0.98. The pitch stops rising at speed 5, the volume does not.
  PlayRandom("WaterSplash", speed * 0.25f, 0.9f + 0.1f * std::min(speed / 5.0f, 1.0f));
}

bool Player::AnyHingeContact() const {
  for (const auto& node : list_FrameElements)
    if (node->softbodyNode && node->softbodyNode->isHingeStoneContacted) return true;
  return false;
}

// Effects are timed on this clock, which starts at 0 with the ball and moves by one fixed step per
// tick. The rounding keeps the sum on whole thousandths, so that it can meet an equally rounded
// end time exactly.
void Player::AdvanceClock() {
  fixedTime = RoundDec(fixedTime + engine::Time::fixedDeltaTime());
  fixedFrame += 1;
  if (fixedFrame == 2) InitPhys2D();
}

// Pushes each node further the way it already turns, so a rolling ball keeps rolling. An angular
// velocity of 500 gives 0.9 before easing and a torque of about 0.84. Water, weightlessness, a
// hinge contact or a level that isn't running switch it off.
void Player::ApplySpinTorque(bool hingeContact) {
  if (inWater || isWeightless || hingeContact || Globals::gameState != State::gameStarted) return;
  for (const auto& node : list_FrameElements) {
    if (!node->rigidBody2D) continue;
    const float omega = node->rigidBody2D->angularVelocity();
    const float f = Ease::InSine(std::fabs(omega * 0.0018f));
    node->rigidBody2D->AddTorque(omega >= 0.0f ? f : -f);
  }
}

void Player::UpdateVelocity() {
  // Starts from the previous value and divides by the node count: the smoothing is deliberate.
  Vector2 sum = velocity;
  const int n = firstNodes();
  for (int i = 0; i < n; ++i) {
    const auto& rb = list_FrameElements[static_cast<size_t>(i)]->rigidBody2D;
    if (rb) sum += rb->velocity();
  }
  // For 12 nodes all moving at 6 from a standing start, this gives 6, then 6.5, and settles near
  // 6.545; the limits that compare speeds work with these figures, not with the plain mean.
  if (nodeCount() > 0) velocity = RoundDec(sum / static_cast<float>(nodeCount()));
}

bool Player::AnyCollision() const {
  const int n = firstNodes();
  for (int i = 0; i < n; ++i) {
    const auto& node = list_FrameElements[static_cast<size_t>(i)]->softbodyNode;
    if (node && node->inCollision) return true;
  }
  return false;
}

// Zero stands for no usable contact: the ball is inactive, barely squeezed, or touched from sides
// that cancel out. Otherwise the length is 1, so the 0.1 limit in OnTouching merely tells the two
// apart.
Vector2 Player::ContactNormal(float squeeze) const {
  Vector2 sum;
  if (!isActive || squeeze <= 0.01f) return sum;
  for (const auto& node : list_FrameElements) {
    if (!node->softbodyNode) continue;
    for (const auto& contact : node->softbodyNode->contacts) sum += contact.normal;
  }
  return Unit(sum);
}

void Player::OnTouching(Vector2 normal, float squeeze) {
  // Compares with the previous tick, since oldVelocity is replaced before any return. A landing
  // with speeds 5, 3, 1, 2 slows down three times and bounces at the 2, where the springs begin to
  // push back.
  const float speedChange = RoundDec(velocity.magnitude() - oldVelocity.magnitude());
  oldVelocity = velocity;
  if (!isSoundPlayed && normal.magnitude() > 0.1f) PlaySquish(normal);
  // Only on the rebound (speeding up again), once per contact.
  if (!(speedChange > 0.0f) || isBounce || isSoftness || inWater) return;
  ApplyBounce(squeeze);
  // Lets the next landing squish again. The cleared contactVelocity has no direction, so
  // PlaySquish stays quiet for the rest of this contact.
  isSoundPlayed = false;
  isBounce = true;
  contactVelocity = Vector2();
}

void Player::PlaySquish(Vector2 normal) {
  const Vector2 arrival = Unit(contactVelocity);
  // Both vectors have length 1, so the limit is 60 degrees from straight on: a vertical fall onto
  // a floor gives -1 and sounds, a graze 70 degrees off the normal gives -0.34 and does not.
  if (Vector2::Dot(normal, arrival) >= -0.5f) return;  // not head-on
  // Arriving at speed 5 gives volume 0.5 and pitch 0.9; from speed 10 on both stay at 1.
  const float w = Clamp01(contactVelocity.magnitude() * 0.1f);
  PlayRandom("Player_Squish", w, 0.8f + 0.2f * w);
  isSoundPlayed = true;
}

// Sends the ball off its contacts with one force on every node, made from the arrival velocity
// rather than the present one, which the landing has already slowed.
bool Player::ApplyBounce(float squeeze) {
  // Says how far the rebound turns from the mirrored direction to the normal; from a squeeze of
  // about 0.77 it follows the normal entirely.
  const float lean = Clamp01(squeeze * 1.3f);
  const Vector2 arrival = contactVelocity;
  Vector2 sumDirection;
  float sumAlignment = 0;
  int count = 0;
  const int n = firstNodes();
  for (int i = 0; i < n; ++i) {
    const auto& node = list_FrameElements[static_cast<size_t>(i)]->softbodyNode;
    if (!node) continue;
    for (const auto& contact : node->contacts) {
      const Vector2 nu = Unit(contact.normal);
      // Arrival (3, -4) on a floor with normal (0, 1) mirrors to (3, 4). With a squeeze of 0.5 the
      // lean is 0.65, and the leaned direction becomes (1.05, 4.65), steeper than the mirrored
      // one.
      const Vector2 mirrored = RoundDec(arrival - nu * (2.0f * Vector2::Dot(arrival, nu)));
      const Vector2 leaned = RoundDec(mirrored + (nu * mirrored.magnitude() - mirrored) * lean);
      sumDirection += leaned;
      sumAlignment += Clamp01(Vector2::Dot(Unit(leaned), nu));
      ++count;
    }
  }
  // No stored contact point gives no direction: no force rather than a division by zero.
  if (count == 0) return false;
  const Vector2 direction = RoundDec(sumDirection / static_cast<float>(count));
  // The cube favours rebounds straight off the surface: the example above has an alignment of
  // 0.975 and keeps 0.93 of the force, while an alignment of 0.5 keeps just 0.125.
  const float strength = RoundDec(Ease::InCubic(sumAlignment / static_cast<float>(count)));
  const Vector2 force = RoundDec(Unit(direction) * arrival.magnitude() * bounciness * strength);
  for (int i = 0; i < n; ++i) {
    const auto& rb = list_FrameElements[static_cast<size_t>(i)]->rigidBody2D;
    if (rb) rb->AddForce(force);
  }
  return true;
}

// ---------------------------------------------------------------- effects

void Player::RunEffects() {
  // Effects can overlap, except the two rotations, whose setters switch each other off.
  const float now = fixedTime;
  if (isBaloonFlight) EffectBaloonFlight(now);
  if (isBigSize) EffectBigSize(now);
  if (isDrowning) EffectDrowning(now);
  if (isSoftness) EffectSoftness(now);
  if (isRightRotation) EffectRotation(true, now);
  if (isLeftRotation) EffectRotation(false, now);
}

void Player::EffectBaloonFlight(float now) {
  const Vector2 lift = RoundDec(Vector2::up() * kBaloonForce);
  for (const auto& node : list_FrameElements)
    if (node->rigidBody2D) node->rigidBody2D->AddForce(lift);
  // Tested after the push, so the tick that passes the end time still lifts.
  if (now > RoundDec(timerBaloonFlight)) isBaloonFlight = false;
}

void Player::EffectBigSize(float now) {
  const float t = RoundDec((now - startTimeBigSize) / durationBigSize);
  const float e = RoundDec(Sys::EvaluateSmoothEnvelope(t, 0.2f));
  // An envelope of 0.5 makes a ball of radius 1 grow to 1.5, and a full one doubles it.
  SetRadius(RoundDec(defaultRadius + defaultRadius * Clamp01(e)));
  if (now > RoundDec(startTimeBigSize + durationBigSize)) {
    isBigSize = false;
    // Sets the exact radius, whatever the envelope gave on the last tick.
    SetRadius(defaultRadius);
  }
}

// The weight was put on by SetEffect_Drowning; all that remains here is to wait and take it off.
void Player::EffectDrowning(float now) {
  if (now > RoundDec(timerDrowning)) {
    isDrowning = false;
    SetNodeMass(defaultMass);
  }
}

void Player::EffectSoftness(float now) {
  const float t = RoundDec((now - startTimeSoftness) / durationSoftness);
  const float e = RoundDec(Sys::EvaluateSmoothEnvelope(t, 0.1f));
  // Half the envelope gives 10 - 8 x 0.5 = 6. While the effect lasts, OnTouching also leaves out
  // the bounce.
  SetHardness(defaultFrequency + (kSoftFrequency - defaultFrequency) * Clamp01(e));
  if (now > RoundDec(startTimeSoftness + durationSoftness)) {
    isSoftness = false;
    SetHardness(defaultFrequency);
  }
}

// Pushes every node towards its neighbour, the next one for right and the previous one for left.
// Around an even ring these forces turn the ball but cancel as a push, so in water, where they are
// halved, each node also gets a sideways force to move the ball along.
void Player::EffectRotation(bool right, float now) {
  const float w = inWater ? 0.5f : 1.0f;
  const Vector2 waterPush = right ? Vector2(1, 0) : Vector2(-1, 0);
  for (const auto& node : list_FrameElements) {
    const auto& spring = right ? node->springJoint2D_Right : node->springJoint2D_Left;
    Rigidbody2D* own = node->rigidBody2D.get();
    Rigidbody2D* toward = spring ? spring->connectedBody() : nullptr;
    if (!own || !toward) continue;
    const Vector2 u = Unit(RoundDec(toward->position() - own->position()));
    const Vector2 force = RoundDec(u * rotationSpeed * w);
    own->AddForce(RoundDec(force));
    if (inWater) own->AddForce(waterPush);
  }
  if (right && now > RoundDec(timerRightRotation)) isRightRotation = false;
  if (!right && now > RoundDec(timerLeftRotation)) isLeftRotation = false;
}

void Player::SetEffect_BaloonFlight(float duration) {
  isBaloonFlight = true;
  timerBaloonFlight = RoundDec(fixedTime + duration);
}

void Player::SetEffect_BigSize(float duration) {
  isBigSize = true;
  // Start and duration are kept instead of an end time, because EffectBigSize needs the share of
  // the time gone by. A second call starts the growth afresh.
  startTimeBigSize = fixedTime;
  durationBigSize = RoundDec(duration);
}

void Player::SetEffect_Drowning(float duration) {
  isDrowning = true;
  timerDrowning = RoundDec(fixedTime + duration);
  // Reckoned from defaultMass, so a repeated call leaves the mass at 6 and doesn't multiply it
  // again.
  SetNodeMass(defaultMass * kDrowningMassFactor);
}

void Player::SetEffect_Softness(float duration) {
  isSoftness = true;
  startTimeSoftness = fixedTime;
  durationSoftness = RoundDec(duration);
}

void Player::SetEffect_RightRotation(float duration) {
  isLeftRotation = false;
  isRightRotation = true;
  timerRightRotation = RoundDec(fixedTime + duration);
}

void Player::SetEffect_LeftRotation(float duration) {
  isRightRotation = false;
  isLeftRotation = true;
  timerLeftRotation = RoundDec(fixedTime + duration);
}

void Player::SetEffect_Impulse(Vector2 dir) {
  for (const auto& node : list_FrameElements) {
    if (!node->rigidBody2D) continue;
    // Clearing the velocity first makes the kick independent of earlier motion: a dir of length 1
    // gives a node of mass 1 the speed 9, and a drowning one of mass 6 the speed 1.5.
    node->rigidBody2D->SetVelocity(Vector2());
    node->rigidBody2D->AddForce(dir * kImpulse, engine::ForceMode2D::Impulse);
  }
}

void Player::SetEffect_Weightless() {
  for (const auto& node : list_FrameElements)
    if (node->rigidBody2D) node->rigidBody2D->SetGravityScale(0.0f);
  // Has no end time, unlike the timed effects; SetEffect_CancelAllEffects takes it back. The flag
  // also stops the spin torque.
  isWeightless = true;
}

// A second call turns gravity back again, and on a weightless ball nothing changes, as the scale
// is 0.
void Player::SetEffect_InverseGravity() {
  for (const auto& node : list_FrameElements)
    if (node->rigidBody2D) node->rigidBody2D->SetGravityScale(-node->rigidBody2D->gravityScale());
}

void Player::SetEffect_CancelAllEffects() {
  StopAllCoroutines();
  for (const auto& node : list_FrameElements) {
    if (!node->rigidBody2D) continue;
    node->rigidBody2D->SetMass(defaultMass);
    node->rigidBody2D->SetGravityScale(1.0f);
  }
  // Needed because the flags are cleared below: the effects no longer run, so they can't restore
  // size and hardness themselves.
  SetRadius(defaultRadius);
  SetHardness(defaultFrequency);
  // isDrowning stays: its end check later finds the mass already restored.
  isBaloonFlight = false;
  isBigSize = false;
  isLeftRotation = false;
  isRightRotation = false;
  isSoftness = false;
  isWeightless = false;
}

// Shifts the ball without changing its shape or its speed, each node keeping its offset from the
// centre. With the centre at (1, 1), a node at (1, 1.9) sent to (5, 0) lands on (5, 0.9). Body and
// transform are both set, so that they agree at once.
void Player::Teleport(Vector2 position) {
  const Vector2 center(barycenter);
  for (const auto& node : list_FrameElements) {
    if (!node->rigidBody2D) continue;
    const Vector2 moved = position + (node->rigidBody2D->position() - center);
    node->rigidBody2D->SetPosition(moved);
    if (node->transform) node->transform->SetPosition(Vector3(moved));
  }
  GetBarycenter();
}

// ---------------------------------------------------------------- sounds

void Player::PlayRandom(const char* key, float volume, float pitch) {
  const ClipList* clips = Data::FindSound(key);  // a missing group is logged there
  if (!clips) return;
  // The short form of Play allows one copy of a clip at a time. A refused play still returns a
  // player, on which the two calls below do nothing.
  Sound* sound = Sound::Play(ExtensionMethod::GetRandom(*clips));
  sound->SetVolume(volume);
  sound->SetPitch(pitch);
}

}  // namespace game
