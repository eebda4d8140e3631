#pragma once
// Conversions between the engine's math types and Box2D's, and the finite-number checks that
// keep NaN and infinity out of Box2D. Internal to the physics layer (includes Box2D).

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/Math.h"

namespace engine::physics_math {

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

inline bool IsFinite(float v) { return std::isfinite(v); }
inline bool IsFinite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
inline bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

/// The affine map of a Box2D body frame (rotation and translation, no scale).
inline Affine2D FromB2(const b2Transform& xf) {
  Affine2D m;
  m.a = xf.q.c;
  m.b = xf.q.s;
  m.c = -xf.q.s;
  m.d = xf.q.c;
  m.tx = xf.p.x;
  m.ty = xf.p.y;
  return m;
}

/// True when two maps agree to within `eps` in every coefficient.
inline bool NearlyEqual(const Affine2D& p, const Affine2D& q, float eps = 1e-5f) {
  return std::fabs(p.a - q.a) <= eps && std::fabs(p.b - q.b) <= eps && std::fabs(p.c - q.c) <= eps &&
         std::fabs(p.d - q.d) <= eps && std::fabs(p.tx - q.tx) <= eps && std::fabs(p.ty - q.ty) <= eps;
}

}  // namespace engine::physics_math
