#pragma once
// ExtensionMethod: small operations on lists, arrays, transforms, meshes, textures and clips.
//
// Lists and arrays: a list is a std::vector; an array is a std::span (a fixed-size view, often of
// a vector's storage). Where the two differ (the two Shuffles), pass std::span(v) to get the
// array form. Random draws come from the shared engine::Random: integer draws exclude the upper
// end, float draws include both ends.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "game/toolkit/Range.h"

namespace engine {
class Camera;
class AudioClip;
class Collider2D;
class GameObject;
class Mesh;
class Renderer;
class RenderTexture;
class Texture;
class Transform;
}  // namespace engine

namespace game {

/// Which frame a mesh measurement is given in: the world, or the object's own.
enum class Space { World, Self };

class ExtensionMethod {
 public:
  using Vector2 = engine::Vector2;
  using Vector3 = engine::Vector3;

  // ---- picking and copying ----

  /// The element at a random index in [0, count); a default value (null) for an empty list,
  /// without a draw.
  template <class T>
  static T GetRandom(std::span<const T> list) {
    if (list.empty()) return T{};
    return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
  }
  template <class T>
  static T GetRandom(const std::vector<T>& list) {
    return GetRandom(std::span<const T>(list));
  }

  /// A shallow copy in the same order.
  template <class T>
  static std::vector<T> Copy(const std::vector<T>& ts) {
    return ts;
  }
  template <class T>
  static std::vector<T> ToList(std::span<const T> array) {
    return std::vector<T>(array.begin(), array.end());
  }
  template <class T>
  static std::vector<T> ToList(const std::vector<T>& array) {
    return array;
  }
  static std::vector<Vector2> ToVector2(std::span<const Vector3> points);
  static std::vector<Vector3> ToVector3(std::span<const Vector2> points);

  // ---- reordering ----

  /// List form, Fisher-Yates from the front: for each index but the last, swap it with a random
  /// index in [index, count). Lists of fewer than two elements draw nothing.
  template <class T>
  static void Shuffle(std::vector<T>& ts) {
    const int count = static_cast<int>(ts.size());
    for (int index = 0; index < count - 1; ++index) {
      const int j = engine::Random::Range(index, count);
      std::swap(ts[static_cast<size_t>(index)], ts[static_cast<size_t>(j)]);
    }
  }
  /// Array form, from the back: for a = length down to 1, swap a - 1 with floor(u * a), u a
  /// random float (the rare draw of exactly 1 takes the last place rather than one past it).
  template <class T>
  static void Shuffle(std::span<T> array) {
    for (size_t a = array.size(); a >= 1; --a) {
      size_t j = static_cast<size_t>(std::floor(engine::Random::value() * static_cast<float>(a)));
      if (j >= a) j = a - 1;
      std::swap(array[a - 1], array[j]);
    }
  }

  /// Rotation in place: new[i] = old[(i + offset) wrapped], so offset 1 moves every element one
  /// place towards the front.
  template <class T>
  static void Shift(std::span<T> array, int offset) {
    if (array.empty()) return;
    const int64_t n = static_cast<int64_t>(array.size());
    const int64_t k = ((offset % n) + n) % n;
    std::rotate(array.begin(), array.begin() + k, array.end());
  }
  template <class T>
  static void Shift(std::vector<T>& array, int offset) {
    Shift(std::span<T>(array), offset);
  }

  /// Stores `object` in the first empty (null) slot; nothing when there is none.
  template <class T>
  static void Add(std::span<T> array, const T& object) {
    for (T& slot : array)
      if (!slot) {
        slot = object;
        return;
      }
  }
  template <class T>
  static void Add(std::vector<T>& array, const T& object) {
    Add(std::span<T>(array), object);
  }

  /// Reversed in place; returns the same array.
  template <class T>
  static std::vector<T>& Reverse(std::vector<T>& array) {
    std::reverse(array.begin(), array.end());
    return array;
  }

  // ---- directions and polylines ----

  /// The axis unit vector nearest in direction; ties |x| = |y| go vertical, zero gives (0, -1).
  static Vector2 ClampDirection(Vector2 v);
  /// The point at fraction t (clamped to [0, 1]) of the polyline's length. With `onlyPoints`
  /// the position inside the reached segment rounds to one of its ends (exactly half-way gives
  /// the start), so the result is always a vertex. Null or empty arrays warn and give zero.
  static Vector2 Lerp(std::span<const Vector2> points, float t, bool onlyPoints);
  static Vector2 Lerp(const std::vector<Vector2>* points, float t, bool onlyPoints);
  /// Sum of the segment lengths. A null array warns "Waypoints2D | Points is Null", fewer than
  /// two points warn "Waypoints2D | Points Length is 0"; both give 0.
  static float GetDistance(std::span<const Vector2> points);
  static float GetDistance(const std::vector<Vector2>* points);

  // ---- objects ----

  /// Destroys (at the end of the frame) the object of every direct child.
  static void DestroyAllChildren(engine::Transform* transform);

  /// Sets the friction of the collider's shared material, first giving it a new material named
  /// "Player" when it has none. A material shared with other colliders changes for all of them.
  static void SetFriction(engine::Collider2D* collider, float friction);

  // ---- meshes, textures, clips ----
  // The mesh of an object is the one its MeshFilter draws. An object without one (or with an
  // empty mesh) logs an error naming it and gets the fallback each function names.

  /// Mean of the mesh's vertices, in the object's local space for Space::Self, else in world
  /// space. Fallback: the object's origin in that space.
  static Vector3 GetBarycenter(const engine::Transform* transform, Space space);
  /// The highest point of the mesh outline straight above or below target.x. The vertices are
  /// taken in order as a closed outline placed at the object's position, scaled but not
  /// rotated; only edges whose x range strictly contains target.x count. For Space::Self the
  /// object's position is subtracted. When no edge qualifies: the object's position.
  static Vector2 ClosestVerticalPoint(const engine::GameObject* object, Vector2 target, Space space);
  /// Extent of the mesh's vertices along x (y) times the object's scale, plus the object's
  /// position for Space::World. An empty mesh gives the start values (2147483648, -2147483648).
  static Range WidthRange(const engine::GameObject* object, Space space);
  static Range HeightRange(const engine::GameObject* object, Space space);


  /// Adds the offset to every vertex (z = 0 for the 2D form).
  static void SetPivotOffset(engine::Mesh* mesh, Vector2 offset);
  static void SetPivotOffset(engine::Mesh* mesh, const Vector3& offset);
  /// A new texture of the same size, filtering and pixels.
  static std::shared_ptr<engine::Texture> CopyTexture(const engine::Texture& texture);
  /// A new texture holding what `texture` shows now, read back from the renderer that draws it
  /// (render textures keep their pixels there). Textures here are always RGBA8 without mip
  /// levels or wrapping, so there is no format, mip or wrap choice to make. Null, after an error
  /// naming the texture, when it cannot be read.
  static std::shared_ptr<engine::Texture> ToTexture2D(engine::Renderer& renderer, const engine::RenderTexture& texture);
  /// The horizontal field of view in degrees: 2·atan(tan(vertical/2)·aspect).
  static float HorizontalFOV(const engine::Camera& camera);
  /// Every pixel becomes transparent black; returns the same texture.
  static engine::Texture& Clear(engine::Texture& texture);
  /// samples[k] = the mean over the channels of frame offset + k of the clip (reads past the
  /// end wrap to the start, as AudioClip::GetData does). An offset outside the clip logs an
  /// error and leaves samples as they are.
  static void GetDataMono(const engine::AudioClip& clip, std::span<float> samples, int offset);
};

}  // namespace game
