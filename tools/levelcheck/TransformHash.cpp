/*
 * Folds the raw bits of transforms into one 64-bit FNV-1a state. Each public call makes its own
 * local hasher, so nothing carries over between calls. Both walks feed objects through AddOwn,
 * which also counts them, so visiting order is part of the result.
 */
#include "tools/levelcheck/TransformHash.h"

#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"

namespace levelcheck {

uint64_t TransformHash::Of(const engine::Scene& scene) {
  TransformHash h;
  for (const engine::GameObject* root : scene.GetRootGameObjects()) h.Add(*root->transform());
  // The count goes in last, so even an empty scene mixes in four zero bytes and differs from the
  // bare offset basis.
  h.AddWord(h.objects_);
  return h.hash_;
}

uint64_t TransformHash::OfBodies(const engine::Scene& scene) {
  TransformHash h;
  for (const engine::GameObject* root : scene.GetRootGameObjects())
    for (const engine::Rigidbody2D* body : root->GetComponentsInChildren<engine::Rigidbody2D>(true))
      h.AddOwn(*body->transform());
  h.AddWord(h.objects_);
  return h.hash_;
}

void TransformHash::Add(const engine::Transform& transform) {
  AddOwn(transform);
  for (int i = 0; i < transform.childCount(); ++i) Add(*transform.GetChild(i));
}

void TransformHash::AddOwn(const engine::Transform& transform) {
  ++objects_;
  const engine::Vector3 position = transform.position();
  const engine::Vector3 angles = transform.eulerAngles();
  const engine::Vector3 scale = transform.lossyScale();
  for (float v : {position.x, position.y, position.z, angles.x, angles.y, angles.z, scale.x, scale.y, scale.z})
    AddFloat(v);
}

// The float's bits, not its value: -0 and 0, or two NaNs, are told apart as a replay would.
void TransformHash::AddFloat(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  AddWord(bits);
}

void TransformHash::AddWord(uint32_t word) {
  // Shifts take the low byte first whatever the machine's byte order: 0x01020304 goes in as 04,
  // 03, 02, 01.
  for (int i = 0; i < 4; ++i) {
    hash_ ^= (word >> (8 * i)) & 0xffu;
    hash_ *= 1099511628211ull;  // FNV-1a prime
  }
}

}  // namespace levelcheck
