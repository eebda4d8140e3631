/*
 * Simulates a water surface as a row of damped springs and shows it through two meshes and a
 * trigger outline. Surface point i in waterPoints and velocities is also top-row vertex i of both
 * meshes, and pointCount ties them together: CreateMesh sets it, Start sizes the arrays from it,
 * and the later stages do nothing when the two disagree. Trigger callbacks and ripples change
 * velocities, which the next FixedUpdate turns into heights and then into vertices. A failed build
 * leaves pointCount at 0, which switches the surface off.
 */
#include "game/world/Water.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "game/ball/Player.h"
#include "game/ball/SoftbodyNode.h"
#include "game/toolkit/Ease.h"
#include "game/toolkit/ExtensionMethod.h"
#include "game/toolkit/Sys.h"
#include "game/world/CameraController.h"

namespace game {

namespace Mathf = engine::Mathf;
using engine::Vector2;
using engine::Vector3;

namespace {
constexpr int kWallMask = 1 << Water::kWallLayer;
constexpr float kEdgeOffset = 0.1f;  // world units between the bottom row and the edge row
constexpr int kSplashReach = 10;     // points a splash reaches on each side (itself included)
constexpr float kNodeFrictionInWater = 1.0f;
constexpr float kNodeFrictionOutside = 0.6f;
constexpr float kDragInWater = 0.6f;
// Both brakes turn speed into an impulse without regard to mass: entering at -5 gives 0.8 · 5 = 4
// upward, which takes 4 units/s off a body of mass 1 but only 2 off one of mass 2.
constexpr float kEntryBrake = 0.8f;
constexpr float kExitBrake = 0.5f;
constexpr float kEndRayInset = 0.001f;       // world units
constexpr float kOutlineTolerance = 0.02f;  // world units the trigger's top may lag the waves by

// The normal points away from the box's local origin, so the top row's middle faces straight up
// and the corners face diagonally. A vertex exactly at the origin has no such direction and faces
// along -z.
Vector3 NormalOf(const Vector3& p) {
  const float length = p.magnitude();
  return length > 0.0f ? p / length : Vector3(0, 0, -1);
}

// Points that nearly coincide fall back to (-1, 0), the right-to-left direction of a flat bottom,
// so EdgeRow still offsets them straight down.
Vector2 Unit(Vector2 v) {
  const float length = v.magnitude();
  return length > 0.00001f ? v / length : Vector2(-1, 0);
}
}  // namespace

void Water::Reflect(engine::TypeBuilder<Water>& t) {
  t.Field("waveScale", &Water::waveScale).Limits(0, 100)
      .Field("aSrc_WaterFlow", &Water::aSrc_WaterFlow)
      .Field("tension", &Water::tension).Limits(0, 5000)
      .Field("spread", &Water::spread).Limits(0, 2000)
      .Field("damping", &Water::damping).Limits(0, 1)
      .Field("rippleStrength", &Water::rippleStrength).Limits(0, 1000)
      .Field("spacing", &Water::spacing).Limits(0.01, 100)
      .Field("pressureFactor", &Water::pressureFactor).Limits(0, 10000)
      .Field("backPlane", &Water::backPlane)
      .Method("AddRipple", &Water::AddRipple);
}

void Water::OnEnable() { CameraController::AddRefractionUser(this); }

void Water::OnDisable() { CameraController::RemoveRefractionUser(this); }

void Water::Start() {
  // CreateMesh must come first, since it decides pointCount. After a failed build the three arrays
  // are simply empty.
  CreateMesh(spacing);
  waterPoints.assign(pointCount, 0.0f);
  velocities.assign(pointCount, 0.0f);
  accelerations.assign(pointCount, 0.0f);
}

engine::Scene* Water::WorldScene() const { return gameObject()->scene(); }

// ---- fitting and meshing ----

Water::Fit Water::FitBetweenWalls() {
  engine::Transform* t = transform();
  const Vector3 position = t->position();
  const Vector3 scale = t->lossyScale();
  const Vector2 top(position.x, position.y + scale.y * 0.5f);
  Fit fit;
  // The authored half-widths are the starting values, and each ray that hits replaces its own side
  // only.
  float xL = position.x - std::fabs(scale.x) * 0.5f, xR = position.x + std::fabs(scale.x) * 0.5f;
  if (auto hit = engine::Physics2D::Raycast(WorldScene(), top, Vector2(-1, 0), Mathf::Infinity, kWallMask)) xL = hit.point.x;
  else fit.leftWall = false;
  if (auto hit = engine::Physics2D::Raycast(WorldScene(), top, Vector2(1, 0), Mathf::Infinity, kWallMask)) xR = hit.point.x;
  else fit.rightWall = false;
  if (!fit.leftWall || !fit.rightWall)
    engine::Log::Warning(gameObject()->ContentPlace() + ": Water: no wall on layer 8 to the " +
                         (!fit.leftWall && !fit.rightWall ? std::string("left or right")
                          : !fit.leftWall                 ? std::string("left")
                                                          : std::string("right")) +
                         " of the top edge; that side keeps the authored half-width");
  t->SetPosition(Vector3((xL + xR) * 0.5f, position.y, position.z));
  const float parentScaleX = t->parent() ? t->parent()->lossyScale().x : 1.0f;
  Vector3 local = t->localScale();
  // The world width is divided by the parent's scale because localScale is relative to it. Walls
  // at x = 2 and x = 10 under a parent scaled by 2 give a centre of 6 and a local scale of 4; a
  // parent scale of 0 counts as 1.
  local.x = std::fabs(xL - xR) / (parentScaleX != 0.0f ? parentScaleX : 1.0f);
  t->SetLocalScale(local);
  return fit;
}

void Water::BuildBox(int columns, std::vector<Vector3>& vertices, std::vector<int>& triangles,
                     std::vector<Vector2>& uv) const {
  const int n = columns;
  vertices.clear();
  uv.clear();
  triangles.clear();
  // Vertices are stored row by row, so the bottom vertex of column line i is n + 1 + i, an index
  // rule the other methods rely on. The second coordinate of uv runs from 1 to 0.5 here, leaving
  // 0.5 to 0 for the edge row of the front mesh.
  for (int row = 0; row < 2; ++row) {
    const float y = row == 0 ? 0.5f : -0.5f;
    for (int i = 0; i <= n; ++i) {
      const float x = static_cast<float>(i) / static_cast<float>(n) - 0.5f;
      vertices.emplace_back(x, y, 0.0f);
      uv.emplace_back(x * 0.5f + 0.5f, row == 0 ? 1.0f : 0.5f);
    }
  }
  // Two triangles per column. With n = 2, column 0 gives (0, 1, 3) and (1, 4, 3).
  for (int c = 0; c < n; ++c)
    for (int index : {c, c + 1, n + 1 + c, c + 1, n + 2 + c, n + 1 + c}) triangles.push_back(index);
}

void Water::DropBottomOntoGround(std::vector<Vector3>& vertices, int columns) {
  engine::Transform* t = transform();
  bool missed = false;
  // The end columns stand on the wall faces the fit found; a ray starting on a wall would meet
  // that wall at once, so they start a hair inside the water.
  const float inset = kEndRayInset / std::max(std::fabs(t->lossyScale().x), kEndRayInset * 4.0f);
  for (int i = 0; i <= columns; ++i) {
    Vector3& bottom = vertices[columns + 1 + i];
    // The width floor of 0.004 in the inset caps it at 0.25, so the lower clamp bound stays below
    // the upper one even on a very narrow box.
    const float x = std::clamp(bottom.x, -0.5f + inset, 0.5f - inset);
    const Vector3 from = t->TransformPoint(Vector3(x, 0.5f, 0.0f));
    auto hit = engine::Physics2D::Raycast(WorldScene(), Vector2(from), Vector2(0, -1), Mathf::Infinity, kWallMask);
    if (!hit) {
      missed = true;
      continue;
    }
    // Only the height is taken over. The vertex keeps its own x, so the end columns still touch
    // the walls although their rays started further in.
    bottom.y = t->InverseTransformPoint(Vector3(hit.point.x, hit.point.y, 0.0f)).y;
  }
  if (missed)
    engine::Log::Warning(gameObject()->ContentPlace() + ": Water: no ground on layer 8 under some columns; they keep a flat bottom at the box's bottom");
}

std::vector<Vector3> Water::EdgeRow(const std::vector<Vector3>& vertices, int columns) const {
  const engine::Transform* t = transform();
  std::vector<Vector3> edge;
  // d points from the right neighbour to the current vertex, and (-d.y, d.x) is d turned a quarter
  // left. On a flat bottom d = (-1, 0) becomes (0, -1), straight down and out of the water.
  Vector2 d(-1, 0);
  for (int i = 0; i <= columns; ++i) {
    const Vector3& bottom = vertices[columns + 1 + i];
    // The last vertex keeps the last column's direction.
    if (i < columns) d = Unit(Vector2(bottom) - Vector2(vertices[columns + 2 + i]));
    // The offset is added in world space so the edge keeps its thickness whatever the object's
    // scale, then the point goes back to local space for the mesh.
    const Vector3 world = t->TransformPoint(bottom) + Vector3(-d.y, d.x, 0.0f) * kEdgeOffset;
    Vector3 local = t->InverseTransformPoint(world);
    local.z = 0.0f;
    edge.push_back(local);
  }
  return edge;
}

void Water::CreateMesh(float columnSpacing) {
  polygonColider2D = GetComponent<engine::PolygonCollider2D>();
  engine::MeshFilter* filter = GetComponent<engine::MeshFilter>();
  if (!polygonColider2D || !filter) {
    engine::Log::Error(gameObject()->ContentPlace() +
                       ": Water: needs a PolygonCollider2D and a MeshFilter on the same object; it stays unbuilt");
    pointCount = 0;
    return;
  }
  if (!(columnSpacing > 0.0f) || !std::isfinite(columnSpacing)) {
    engine::Log::Error(gameObject()->ContentPlace() + ": Water: Water.spacing: must be a positive number, got " +
                       std::to_string(columnSpacing) + "; using 0.1");
    columnSpacing = 0.1f;
  }
  const float height = transform()->lossyScale().y;
  // Written as a negated test so that NaN is rejected along with zero and negative heights.
  if (!(height > 0.0f) || !std::isfinite(height)) {
    engine::Log::Error(gameObject()->ContentPlace() + ": Water: scale: the height must be a positive number, got " +
                       std::to_string(height) + "; it stays unbuilt");
    pointCount = 0;
    return;
  }
  FitBetweenWalls();
  // Read after the fit, which has just changed the scale.
  const float width = std::fabs(transform()->lossyScale().x);
  // At least one column; a box wider than 10,000 columns is a content fault, not a water body.
  const float wanted = std::ceil(width / columnSpacing - 1e-4f);
  // The small amount taken off before rounding up stops float noise from adding a column: 10.00001
  // columns become 10, not 11. The negated comparison also sends a NaN width to the capped branch.
  if (!(wanted <= static_cast<float>(kMaxColumns)))
    engine::Log::Error(gameObject()->ContentPlace() + ": Water: scale: the width needs more than " +
                       std::to_string(kMaxColumns) + " columns at Water.spacing " + std::to_string(columnSpacing) +
                       "; " + std::to_string(kMaxColumns) + " are built");
  // The cast to int happens only once the value is known to be within the cap. A width of 8.05 at
  // spacing 0.1 gives 81 columns and 82 points.
  const int n = wanted <= static_cast<float>(kMaxColumns) ? std::max(static_cast<int>(wanted), 1) : kMaxColumns;
  pointCount = n + 1;

  std::vector<Vector3> vertices;
  std::vector<int> triangles;
  std::vector<Vector2> uv;
  BuildBox(n, vertices, triangles, uv);
  std::vector<Vector3> normals;
  for (const Vector3& v : vertices) normals.push_back(NormalOf(v));

  meshBackPlane = std::make_shared<engine::Mesh>("WaterBackPlane");
  meshBackPlane->SetVertices(vertices);
  meshBackPlane->SetTriangles(triangles);
  meshBackPlane->SetNormals(normals);
  meshBackPlane->SetUV(uv);
  meshBackPlane->RecalculateBounds();
  // UpdateSurface rewrites this copy, so it must keep the order of the mesh's vertices.
  backVertices_ = vertices;
  if (backPlane) {
    if (auto* backFilter = backPlane->GetComponent<engine::MeshFilter>()) backFilter->SetMesh(meshBackPlane);
    else engine::Log::Error(gameObject()->ContentPlace() + ": Water: Water.backPlane: " + backPlane->GetPath() +
                            " has no MeshFilter; the back plane is not drawn");
  }

  // Division rounded up: 20 columns in strips of 6 make 4 strips, the last with 2 columns.
  const int strips = (n + kOutlineStripColumns - 1) / kOutlineStripColumns;
  polygonColider2D->SetPathCount(strips);
  for (int s = 0; s < strips; ++s) polygonColider2D->SetPath(s, OutlineStrip(vertices, s, n));

  // From here on the vertices belong to the front mesh alone. The back plane already has its flat
  // bottom, and the edge row has to follow the dropped one, so EdgeRow runs after this call.
  DropBottomOntoGround(vertices, n);
  const std::vector<Vector3> edge = EdgeRow(vertices, n);
  vertices.insert(vertices.end(), edge.begin(), edge.end());
  // The second band joins the bottom row to the edge row, which starts at index 2n + 2 after the
  // insert. With n = 2, column 0 gives (3, 4, 6) and (4, 7, 6).
  for (int c = 0; c < n; ++c)
    for (int index : {n + 1 + c, n + 2 + c, 2 * n + 2 + c, n + 2 + c, 2 * n + 3 + c, 2 * n + 2 + c})
      triangles.push_back(index);
  for (int i = 0; i <= n; ++i) uv.emplace_back(edge[i].x * 0.5f + 0.5f, 0.0f);
  std::vector<engine::Vector4> tangents;
  normals.clear();
  for (const Vector3& v : vertices) {
    // The tangent slot carries shape data: x runs from 0 to 1 across the water, y is the distance
    // below the resting top in box heights (0 at the top, 1 at a flat bottom). It describes the
    // resting shape, as UpdateSurface hands over positions only.
    tangents.emplace_back(v.x + 0.5f, std::fabs(v.y - 0.5f), 1.0f, 0.0f);
    normals.push_back(NormalOf(v));
  }
  mesh = std::make_shared<engine::Mesh>("Water");
  mesh->SetVertices(vertices);
  mesh->SetTriangles(triangles);
  mesh->SetNormals(normals);
  mesh->SetUV(uv);
  mesh->SetTangents(tangents);
  mesh->RecalculateBounds();
  // The local vector is moved away last, after its final use by the mesh.
  frontVertices_ = std::move(vertices);
  filter->SetMesh(mesh);
}

// ---- surface ----

void Water::Simulate() {
  // The first pass moves each point by its own spring, velocity before height, so the new velocity
  // counts at once. With tension 50 and damping 0.994, a point at height 1 gets a = -50, velocity
  // about -0.83 and height about 0.986.
  const float dt = kSimulationStep;
  const int count = pointCount;
  for (int i = 0; i < count; ++i) {
    const float a = -tension * waterPoints[i];
    accelerations[i] = a;
    velocities[i] = (velocities[i] + a * dt) * damping;
    waterPoints[i] += velocities[i] * dt;
  }
  // The second pass changes velocities only, so the order of points does not favour one direction.
  // Each pair trades equal and opposite amounts: heights 0.1 and 0 with spread 500 give the lower
  // point +0.83 and the higher one -0.83. An end point has one neighbour and is not pinned.
  for (int i = 0; i < count; ++i) {
    if (i > 0) velocities[i - 1] += spread * (waterPoints[i] - waterPoints[i - 1]) * dt;
    if (i < count - 1) velocities[i + 1] += spread * (waterPoints[i] - waterPoints[i + 1]) * dt;
  }
}

void Water::FixedUpdate() {
  // Runs ahead of the size check, so water that was not built still fades its sound. The check
  // itself guarantees UpdateSurface at least one column to divide by.
  UpdateFlowSound();
  if (pointCount < 2 || static_cast<int>(waterPoints.size()) != pointCount) return;
  Simulate();
  UpdateSurface();
}

void Water::UpdateFlowSound() {
  if (!aSrc_WaterFlow) return;
  bool flowing = false;
  for (const auto& ball : Player::collection)
    if (ball && ball->inWater && (ball->isLeftRotation || ball->isRightRotation)) flowing = true;
  const float target = flowing ? 1.0f : 0.0f;
  // Moves by at most the tick's length, so a full fade in or out takes one second.
  aSrc_WaterFlow->SetVolume(Mathf::MoveTowards(aSrc_WaterFlow->volume(), target, engine::Time::fixedDeltaTime()));
}

void Water::UpdateSurface() {
  const int n = pointCount - 1;
  const float scaleY = transform()->lossyScale().y;
  const float toLocal = scaleY != 0.0f ? 1.0f / scaleY : 0.0f;
  for (int j = 0; j <= n; ++j) {
    const float taper = Sys::WaveLerp(0.0f, 0.5f, 0.0f, static_cast<float>(j) / static_cast<float>(n));
    // Heights are in world units and the vertex is local, hence the division by the scale. With
    // height 4, waveScale 0.1, taper 1 and a point at 2, y is 0.5 + 0.2 / 4 = 0.55. Both meshes
    // get the same y so their surfaces stay together.
    const float y = 0.5f + taper * waveScale * waterPoints[j] * toLocal;
    frontVertices_[j].y = y;
    frontVertices_[j].z = 0.0f;
    backVertices_[j].y = y;
    backVertices_[j].z = 0.0f;
  }
  if (mesh) mesh->AssignVertices(frontVertices_);
  if (meshBackPlane) meshBackPlane->AssignVertices(backVertices_);
  // Splitting an outline into convex pieces costs far more than the rest of the tick, so a strip
  // of the trigger is handed over again only when one of its top points has moved by a visible
  // amount since the last time; the strips the waves have not reached stay as they are.
  if (!polygonColider2D) return;
  const float tolerance = kOutlineTolerance * toLocal;
  const int strips = polygonColider2D->pathCount();
  for (int s = 0; s < strips; ++s) {
    const std::vector<Vector2>& given = polygonColider2D->GetPath(s);
    const int first = s * kOutlineStripColumns, last = std::min(first + kOutlineStripColumns, n);
    // A full strip holds 7 top points and 2 corners, 9 in all; another size forces a rebuild.
    // Comparing with the outline last handed over, not with the previous tick, lets slow drift add
    // up until it passes the tolerance.
    bool moved = given.size() != static_cast<size_t>(last - first + 3);
    for (int j = first; !moved && j <= last; ++j) moved = std::fabs(given[j - first].y - frontVertices_[j].y) > tolerance;
    if (moved) polygonColider2D->SetPath(s, OutlineStrip(frontVertices_, s, n));
  }
}

std::vector<Vector2> Water::OutlineStrip(const std::vector<Vector3>& vertices, int strip, int columns) {
  // Neighbouring strips share their boundary point, 0 to 6 and then 6 to 12, so there is no gap
  // between them. The points run left to right along the top and back along the bottom.
  const int first = strip * kOutlineStripColumns, last = std::min(first + kOutlineStripColumns, columns);
  std::vector<Vector2> points;
  points.reserve(static_cast<size_t>(last - first + 3));
  for (int j = first; j <= last; ++j) points.emplace_back(vertices[j].x, vertices[j].y);
  points.emplace_back(vertices[last].x, -0.5f);
  points.emplace_back(vertices[first].x, -0.5f);
  return points;
}

Vector2 Water::GetWaterlinePoint(float posX) const {
  if (pointCount < 2 || frontVertices_.size() < static_cast<size_t>(pointCount)) return Vector2::zero();
  // Only x matters for the search. A position exactly on a shared vertex belongs to the segment on
  // its left, because the scan stops at the first match.
  const float x = transform()->InverseTransformPoint(Vector3(posX, transform()->position().y, 0.0f)).x;
  for (int i = 0; i + 1 < pointCount; ++i)
    if (x >= frontVertices_[i].x && x <= frontVertices_[i + 1].x) return Vector2(static_cast<float>(i), 0.0f);
  return Vector2::zero();
}

void Water::Splash(int index, float force) {
  if (index < 0 || index >= pointCount || static_cast<int>(velocities.size()) != pointCount) return;
  // For index 50 the loop covers 40 to 59. Point 45 is at distance 0.5 and gets half the force,
  // point 40 gets none. Kicks are added, so overlapping splashes build on each other.
  const int last = std::min(index + kSplashReach, pointCount);
  for (int k = std::max(0, index - kSplashReach); k < last; ++k) {
    const float distance = static_cast<float>(std::abs(index - k)) / static_cast<float>(kSplashReach);
    velocities[k] += Ease::InOutSine(1.0f - std::min(distance, 1.0f)) * force;
  }
}

void Water::AddRipple() {
  // Fewer than three points leave no inner point to kick.
  if (pointCount < 3 || static_cast<int>(velocities.size()) != pointCount) return;
  const int i = engine::Random::Range(1, pointCount - 1);
  const float r = engine::Random::Range(0.0f, rippleStrength);
  // With rippleStrength 38 the kick is at most 38 / 60, about 0.63, up or down.
  velocities[i] += static_cast<float>(Sys::RandomSign()) * r / 60.0f;
}

// ---- bodies in the water ----

Player* Water::BallOf(engine::Collider2D* collider) {
  if (collider->gameObject()->layer != kNodeLayer) return nullptr;
  const SoftbodyNode* node = collider->GetComponent<SoftbodyNode>();
  return node && node->pair ? node->pair->player.get() : nullptr;
}

float Water::EntrySpeed(const Player* ball, const engine::Rigidbody2D& body) {
  // A node of a spinning ball also moves up and down with the spin; the ball's own velocity leaves
  // that out.
  if (ball && (ball->isLeftRotation || ball->isRightRotation)) return ball->velocity.y;
  return body.velocity().y;
}

void Water::OnTriggerEnter2D(engine::Collider2D* other) {
  engine::Rigidbody2D* body = other ? other->attachedRigidbody() : nullptr;
  // The test uses the body's own velocity, not EntrySpeed, and returns before friction, splash,
  // drag and brake alike.
  if (!body || body->velocity().y > kSlowEntrySpeed) return;
  Player* ball = nullptr;
  if (other->gameObject()->layer == kNodeLayer) {
    ExtensionMethod::SetFriction(other, kNodeFrictionInWater);
    ball = BallOf(other);
  }
  const int index = static_cast<int>(Mathf::RoundToEven(GetWaterlinePoint(other->transform()->position().x).x));
  const float e = EntrySpeed(ball, *body);
  const engine::Rect box = other->bounds();
  // Bigger, heavier and faster bodies splash harder, up to a force of 1. Mass 0.1, a 0.5 by 0.5
  // box and speed 4 give s = 1; at speed 2, s = 0.5 and the fifth power leaves about 0.03. The
  // sign below makes a falling body push the surface down.
  const float s = body->mass() * (box.width * box.height * std::fabs(e)) * 10.0f;
  const float f = Ease::InQuint(Mathf::Clamp01(s));
  Splash(index, e >= 0.0f ? f : -f);
  body->SetDrag(kDragInWater);
  body->AddForce(Vector2(0.0f, -kEntryBrake * e), engine::ForceMode2D::Impulse);
}

void Water::OnTriggerStay2D(engine::Collider2D* other) {
  engine::Rigidbody2D* body = other ? other->attachedRigidbody() : nullptr;
  if (!body) return;
  const Vector3 position = transform()->position();
  const float scaleY = transform()->lossyScale().y;
  // Depth is measured from a quarter of the height above the resting surface, ignoring waves. With
  // height 4 centred at 0 that line is y = 3: a body at 2.5 gets half of pressureFactor, one at 2
  // or lower gets all of it.
  const float depth = (position.y + 0.5f * scaleY + 0.25f * scaleY) - other->transform()->position().y;
  body->AddForce(Vector2(0.0f, pressureFactor * Mathf::Clamp01(depth)));
}

void Water::OnTriggerExit2D(engine::Collider2D* other) {
  engine::Rigidbody2D* body = other ? other->attachedRigidbody() : nullptr;
  if (!body) return;
  Player* ball = nullptr;
  if (other->gameObject()->layer == kNodeLayer) {
    ExtensionMethod::SetFriction(other, kNodeFrictionOutside);
    ball = BallOf(other);
  }
  // Unlike entry, leaving has no speed threshold. The impulse opposes the motion: rising at 3
  // gives -1.5.
  const float e = EntrySpeed(ball, *body);
  // Drag goes back to zero, not to a value remembered from before the entry.
  body->SetDrag(0.0f);
  body->AddForce(Vector2(0.0f, -kExitBrake * e), engine::ForceMode2D::Impulse);
}

}  // namespace game
