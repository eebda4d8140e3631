#pragma once
// TransformHash: one number for the placement of every object of a scene: the bits of each
// object's world position, rotation angles and scale, taken roots first in scene order and each
// tree depth-first in child order, together with the number of objects. Two runs that are equal
// bit for bit give equal hashes; a difference in the last bit of one float gives another.
// OfBodies takes only the objects that carry a Rigidbody2D (their own transforms, same order):
// what the physics decides, without the idle decorations that follow the clock, so runs that
// start at different times of the game compare.

#include <cstdint>

namespace engine {
class Scene;
class Transform;
}  // namespace engine

namespace levelcheck {

class TransformHash {
 public:
  static uint64_t Of(const engine::Scene& scene);
  static uint64_t OfBodies(const engine::Scene& scene);

 private:
  void Add(const engine::Transform& transform);
  void AddOwn(const engine::Transform& transform);
  void AddFloat(float value);
  void AddWord(uint32_t word);

  uint64_t hash_ = 14695981039346656037ull;  // FNV-1a offset basis
  uint32_t objects_ = 0;
};

}  // namespace levelcheck
