/*
 * Moves a circle by hand and keeps it off a polygon's outline. Start takes the position from the
 * transform; from then on `position` leads and Move writes it back, so a transform moved elsewhere
 * is overwritten on the next Update.
 */
#include "game/world/CustomCirclePhysics2D.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/PolygonCollider2D.h"

namespace game {

using engine::Vector2;
using engine::Vector3;

void CustomCirclePhysics2D::Reflect(engine::TypeBuilder<CustomCirclePhysics2D>& t) {
  t.Field("speed", &CustomCirclePhysics2D::speed).Limits(-1000, 1000)
      .Field("substeps", &CustomCirclePhysics2D::substeps).Limits(1, 64)
      .Field("radius", &CustomCirclePhysics2D::radius).Limits(0.001, 100)
      .Field("polygonCollider", &CustomCirclePhysics2D::polygonCollider);
}

void CustomCirclePhysics2D::Start() { position = Vector2(transform()->position()); }

void CustomCirclePhysics2D::Update() {
  Move({engine::Input::GetAxisRaw("Horizontal"), engine::Input::GetAxisRaw("Vertical")}, engine::Time::deltaTime());
}

namespace {
Vector2 ClosestOnSegment(Vector2 a, Vector2 b, Vector2 p) {
  const Vector2 ab = b - a;
  const float len2 = Vector2::Dot(ab, ab);
  // Two equal path points make an edge without length; returning `a` avoids a division by zero.
  if (len2 <= 0) return a;
  return a + ab * engine::Mathf::Clamp01(Vector2::Dot(p - a, ab) / len2);
}
}  // namespace

bool CustomCirclePhysics2D::PushOut() {
  if (!polygonCollider) return false;
  const std::vector<Vector2>& path = polygonCollider->GetPath(0);
  const engine::Transform* t = polygonCollider->transform();
  const size_t n = path.size();
  for (size_t i = 0; i < n; ++i) {
    const Vector2 a(t->TransformPoint(Vector3(path[i])));
    const Vector2 b(t->TransformPoint(Vector3(path[(i + 1) % n])));
    const Vector2 q = ClosestOnSegment(a, b, position);
    const float distance = Vector2::Distance(q, position);
    // At distance 0 the centre lies on the edge and gives no direction to push in, so the edge is
    // passed over.
    if (distance >= radius || distance <= 0) continue;
    const Vector2 normal = (position - q) / distance;
    // With velocity (3, -4) and normal (0, 1) this leaves (3, 0), so the circle slides on along
    // the edge.
    velocity -= normal * Vector2::Dot(velocity, normal);
    position += normal * (radius - distance);
    return true;
  }
  return false;
}

void CustomCirclePhysics2D::Move(Vector2 input, float dt) {
  const float length = input.magnitude();
  // Velocity is rebuilt from the input on each call, so what PushOut takes away lasts only for the
  // remaining substeps.
  velocity = length > 0 ? input / length * speed : Vector2();
  const int steps = substeps > 0 ? substeps : 1;
  for (int i = 0; i < steps; ++i) {
    position += velocity * (dt / static_cast<float>(steps));
    PushOut();
  }
  transform()->SetPosition({position.x, position.y, 0});
}

}  // namespace game
