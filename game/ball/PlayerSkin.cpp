/*
 * Builds the ball's skin mesh, reshapes it around the physics nodes, ends a run that leaves the
 * view and records the path for the trail. CreateMesh fixes the vertex count and the triangles
 * once; UpdateSkin then moves only the vertices, going from node edges to a smoothed closed path
 * to evenly spaced rim points. The mesh, barycenter, colour and trail points live on Player, while
 * the buffers kept here are just scratch space for the skin pass. StartDrawTrail has to come
 * before RecordPath, which does nothing until recording is on, and StopDrawTrail turns the points
 * into an object.
 */
#include "game/ball/PlayerSkin.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "game/ball/DotTrail.h"
#include "game/ball/Player.h"
#include "game/core/GameController.h"
#include "game/core/Globals.h"
#include "game/core/State.h"
#include "game/scenery/GlowMesh.h"
#include "game/toolkit/Sys.h"

namespace game {

using engine::Vector2;
using engine::Vector3;

void PlayerSkin::Reflect(engine::TypeBuilder<PlayerSkin>& t) {}

Player* PlayerSkin::player() const { return GetComponent<Player>(); }

// ---------------------------------------------------------------- skin mesh

void PlayerSkin::CreateMesh(int sides, float radius) {
  Player* p = player();
  if (!p) return;
  if (!p->playerSkin) {
    engine::Log::ErrorOnce("PlayerSkin.noSkin." + std::to_string(GetInstanceID()),
                           "PlayerSkin: " + gameObject()->GetPath() + ": Player.playerSkin is not set; no skin is drawn");
    return;
  }
  // A fan needs at least three rim vertices to enclose an area.
  if (sides < 3) sides = 3;
  engine::Transform* skinTransform = p->playerSkin->transform();
  skinTransform->SetLocalScale(Vector3::one());
  // The skin's scale is reset before the glow is attached, because a later reset would resize the
  // glow along with its new parent.
  if (p->glowMesh) p->glowMesh->transform()->SetParent(skinTransform, true);

  // A disc of half the ball's radius, shown only until the first skin pass places the rim.
  const int count = sides + 1;
  std::vector<Vector3> vertices(static_cast<size_t>(count));
  for (int i = 0; i < sides; ++i)
    vertices[i + 1] = Vector3(Sys::PointOnCircle(360.0f / static_cast<float>(sides) * static_cast<float>(i)) *
                              (radius * 0.5f));

  std::vector<int> triangles;
  triangles.reserve(static_cast<size_t>(3 * sides));
  // Vertex 0 is the centre and the rim runs from 1 to `sides`. With 3 sides this loop gives
  // (0,1,2) and (0,2,3), and the line after it closes the fan with (0,3,1).
  for (int c = 2; c <= sides; ++c) triangles.insert(triangles.end(), {0, c - 1, c});
  triangles.insert(triangles.end(), {0, sides, 1});

  // Rim normals point outward in the drawing plane; uv repeats them, so shaders read the rim as
  // the unit circle whatever shape the skin takes.
  std::vector<Vector3> normals(static_cast<size_t>(count));
  std::vector<Vector2> uv(static_cast<size_t>(count));
  // Starts at 1 because the centre has zero length and no direction to normalize; its normal and
  // uv keep their initial values.
  for (int i = 1; i < count; ++i) {
    normals[i] = vertices[i] / vertices[i].magnitude();
    uv[i] = Vector2(normals[i].x, normals[i].y);
  }

  auto mesh = std::make_shared<engine::Mesh>("PlayerSkin");
  mesh->SetVertices(std::move(vertices));
  mesh->SetTriangles(std::move(triangles));
  mesh->SetNormals(std::move(normals));
  mesh->SetUV(std::move(uv));
  mesh->SetColor(p->color);
  // Player shares ownership of the mesh, and UpdateSkin does nothing to the rim until this is set.
  p->meshSkin = mesh;

  auto* filter = p->playerSkin->GetComponent<engine::MeshFilter>();
  if (!filter) filter = p->playerSkin->AddComponent<engine::MeshFilter>();
  filter->SetMesh(mesh);
}

std::vector<Vector2> PlayerSkin::SmoothShape(std::span<const Vector2> shapePoints, int iterations) {
  std::vector<Vector2> points, scratch;
  SmoothShape(shapePoints, iterations, points, scratch);
  return points;
}

// The two buffers must be different vectors, and `shapePoints` must not view either of them, since
// both are overwritten. Ten outline points become 20 after one pass and 40 after two. Zero
// iterations return the points unchanged, and an empty shape stays empty.
void PlayerSkin::SmoothShape(std::span<const Vector2> shapePoints, int iterations, std::vector<Vector2>& points,
                             std::vector<Vector2>& next) {
  points.assign(shapePoints.begin(), shapePoints.end());
  for (int it = 0; it < iterations && !points.empty(); ++it) {
    next.clear();
    next.reserve(points.size() * 2);
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
      // The modulo joins the last point to the first, so the polygon's closing edge is cut like
      // the others. An edge from x = 0 to x = 4 yields points at 1 and 3.
      const Vector2 a = points[i], b = points[(i + 1) % n];
      next.push_back(a + (b - a) * 0.25f);
      next.push_back(a + (b - a) * 0.75f);
    }
    // After the swap the newest points are always in `points`, whether the number of passes is odd
    // or even.
    points.swap(next);
  }
}

void PlayerSkin::UpdateSkin() {
  Player* p = player();
  if (!p) return;
  if (p->playerSkin && p->meshSkin) {
    // The object has to move before the outline is collected, because the outline is expressed in
    // this object's frame; the other way round the rim would be offset by the ball's last
    // movement.
    p->playerSkin->transform()->SetPosition(p->barycenter);
    CollectOutline(*p);
    // PlaceRim reads the first point of the path, so it needs at least one node.
    if (!outline_.empty()) PlaceRim(*p);
  }
  if (p->glowMesh) p->glowMesh->color = p->color;
}

void PlayerSkin::CollectOutline(Player& p) {
  outline_.clear();
  const engine::Transform* skinTransform = p.playerSkin->transform();
  for (const auto& node : p.list_FrameElements) {
    if (!node || !node->transform) continue;
    const float edge = node->circleCollider2D ? node->circleCollider2D->radius() : 0.0f;
    // The node's up axis is taken as the outward direction, and the collider radius carries the
    // point from the node's centre to its edge. A node without a collider contributes its centre.
    const Vector3 outer = node->transform->position() + node->transform->up() * edge;
    outline_.push_back(Vector2(skinTransform->InverseTransformPoint(outer)));
  }
}

void PlayerSkin::PlaceRim(Player& p) {
  std::vector<Vector2>& points = rimPath_;
  SmoothShape(outline_, kSmoothIterations, points, rimScratch_);
  points.reserve(points.size() + 1);
  points.push_back(points.front());  // closed, so the walk comes back to the start
  float length = 0.0f;
  for (size_t i = 1; i < points.size(); ++i) length += Vector2::Distance(points[i - 1], points[i]);

  // The count includes the centre, hence the division by count - 1. With 61 vertices and a path 6
  // units long the step is 0.1, and vertex 60 is sampled at 6.
  const int count = p.meshSkin->vertexCount();
  // The mesh was made with details * 6 sides: one arc-length step per rim vertex, so the last
  // vertex lands back on the start.
  const float step = length / static_cast<float>(count - 1);
  std::vector<Vector3>& vertices = rimVertices_;
  vertices.assign(static_cast<size_t>(count), Vector3());  // the centre stays at the origin
  for (int j = 1; j < count; ++j)
    vertices[j] = Vector3(Sys::Waypoints2DLerp(points, step * static_cast<float>(j)) * kSkinScale);
  p.meshSkin->AssignVertices(vertices);
  p.meshSkin->SetColor(p.color);
}

bool PlayerSkin::IsOutsideView(Vector2 barycenter, Vector2 half) {
  // Leaving along one axis is enough. With half.y = 5 and a margin of 1, a height of 6 still
  // counts as inside and 6.1 as outside.
  return std::fabs(barycenter.y) - kViewMargin > half.y || std::fabs(barycenter.x) - kViewMargin > half.x;
}

Vector2 PlayerSkin::DesignedHalfExtents(const engine::Camera& camera) {
  const float shownHalfHeight = camera.viewHalfHeight();
  const float shownHalfWidth = shownHalfHeight * camera.aspect();
  if (camera.minimumHalfWidth <= 0.0f) return {shownHalfWidth, shownHalfHeight};
  // With a minimum half-width of 3 and an orthographic size of 5, a window showing 8 by 5 gives 3
  // by 5, and one showing 3 by 8 also gives 3 by 5.
  return {std::min(shownHalfWidth, camera.minimumHalfWidth), std::min(shownHalfHeight, camera.orthographicSize)};
}

// Only a run can be stopped: a ball waiting at its start, or one rolling on behind the finish
// screen, outside a view the window has just shrunk to, is no attempt to end (stopping it would
// rebuild the level every frame, or take the player back from the finish screen).
bool PlayerSkin::StopIfOutsideView(const Player& p) {
  if (Globals::gameState != State::gameStarted) return false;
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return false;
  if (!IsOutsideView(Vector2(p.barycenter), DesignedHalfExtents(*camera))) return false;
  if (!GameController::main) {
    engine::Log::ErrorOnce("PlayerSkin.noController", "PlayerSkin: the ball left the view but there is no GameController");
    return false;
  }
  GameController::main->StopGame();
  return true;
}

// ---------------------------------------------------------------- trail

void PlayerSkin::StartDrawTrail() {
  Player* p = player();
  if (!p) return;
  p->isDrawingTrail = true;
  // Spacing is measured from here, but the starting position itself is not added to the path.
  p->oldPos = p->barycenter;
  p->list_TrailPoints.clear();
}

void PlayerSkin::RecordPath() {
  Player* p = player();
  if (!p || !p->isDrawingTrail || Globals::gameState != State::gameStarted) return;
  // Equivalent to size >= kMaxTrailPoints: the 5000th point is still accepted, and later ones are
  // dropped while the earlier path is kept.
  if (static_cast<int>(p->list_TrailPoints.size()) > kMaxTrailPoints - 1) return;
  if (Vector3::Distance(p->oldPos, p->barycenter) <= kTrailSpacing) return;
  p->list_TrailPoints.emplace_back(p->barycenter.x, p->barycenter.y);
  // Moves only with a recorded point, so short steps add up. At 0.15 units per tick the first tick
  // is skipped and the second, 0.30 away, is recorded.
  p->oldPos = p->barycenter;
}

void PlayerSkin::StopDrawTrail() {
  Player* p = player();
  if (!p) return;
  p->isDrawingTrail = false;
  if (p->list_TrailPoints.empty()) return;
  // Without a controller the trail is created with a null container.
  engine::Transform* container = GameController::main ? GameController::main->trailContainer.get() : nullptr;
  DotTrail::CreateObject("Trail_" + gameObject()->name, container, p->mat_Trail, p->list_TrailPoints, kTrailSpacing,
                         kTrailDotHalfSize, p->color);
}

}  // namespace game
