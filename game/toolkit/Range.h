#pragma once
// Range: a minimum and a maximum set on components in content (impact volumes and pitches), with
// the interpolations the game draws from them. Nothing enforces min <= max: a reversed range
// interpolates from min towards max all the same.

#include <string>

namespace game {

struct Range {
  float min = 0;
  float max = 0;

  Range() = default;
  Range(float min_, float max_) : min(min_), max(max_) {}

  float Center() const { return min + (max - min) * 0.5f; }
  float GetSize() const;
  /// Uniform draw from the shared Random, both ends included.
  float GetRandom() const;
  /// min at 0, max at 1; val clamped to [0, 1].
  float Lerp(float val) const;
  /// The reverse direction: max at 0, min at 1.
  float BackLerp(float val) const;
  /// Where val lies between min and max, clamped to [0, 1]; 0 for an empty range (min == max).
  float InverseLerp(float val) const;
  /// "(min, max)", each in the shortest form that reads back exactly ("(0.5, 2)").
  std::string ToString() const;

  bool operator==(const Range&) const = default;

  template <class Builder>
  static void Reflect(Builder& t) {
    t.Field("min", &Range::min).Field("max", &Range::max);
  }
};

}  // namespace game
