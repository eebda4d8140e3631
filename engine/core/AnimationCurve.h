#pragma once
// AnimationCurve: a function of time given by keys, evaluated by cubic Hermite interpolation
// between neighbouring keys. Designers set curves in content (easing of animations, the top edge
// of the effector bar); the game also builds them in code.

#include <cstddef>
#include <vector>

namespace engine {

/// One key of a curve. Tangents are slopes (value units per time unit); an infinite tangent on
/// either side of a segment makes that segment a step that holds the left key's value.
struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;

  Keyframe() = default;
  Keyframe(float time_, float value_) : time(time_), value(value_) {}
  Keyframe(float time_, float value_, float inTangent_, float outTangent_)
      : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}
  bool operator==(const Keyframe&) const = default;

  /// Reflection (engine/reflect, TypeBuilder<Keyframe>). A template so that core, which the
  /// reflection layer builds on, needs none of its code until a builder is handed in.
  template <class Builder>
  static void Reflect(Builder& t) {
    t.Field("time", &Keyframe::time)
        .Field("value", &Keyframe::value)
        .Field("inTangent", &Keyframe::inTangent)
        .Field("outTangent", &Keyframe::outTangent);
  }
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  /// Keys in any order; they are sorted by time, and of keys sharing a time the first one stays.
  explicit AnimationCurve(std::vector<Keyframe> keys);

  /// Inserts a key with flat tangents at its place by time. Returns its index, or -1 (and adds
  /// nothing) when a key at exactly that time exists.
  int AddKey(float time, float value);
  int AddKey(const Keyframe& key);
  /// Replaces key `index` by `key` and moves it to its place by time; returns its new index.
  /// When another key already sits at key.time, the moved key keeps its old time. -1 when
  /// `index` is out of range.
  int MoveKey(int index, const Keyframe& key);
  /// Removes key `index`; false when out of range.
  bool RemoveKey(int index);
  /// Replaces every key (sorted, one key per time as in the constructor).
  void SetKeys(std::vector<Keyframe> keys);
  void Clear() { keys_.clear(); }

  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }
  const Keyframe& operator[](int index) const { return keys_[static_cast<std::size_t>(index)]; }

  /// Value at `time`: 0 without keys; the first key's value before it and the last key's value
  /// after it; between two keys the Hermite cubic through both with the left key's outTangent
  /// and the right key's inTangent.
  float Evaluate(float time) const;

  /// Sets both tangents of key `index` from the slopes to its neighbours. With weight 0 the
  /// tangent is their average; weight -1 takes the left slope, +1 the right one (clamped to
  /// [-1, 1]). The first and last keys take the slope of their one segment. Nothing happens for
  /// an index out of range or a curve of one key.
  void SmoothTangents(int index, float weight);

  /// A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  /// The constant `value` from t0 to t1.
  static AnimationCurve Constant(float t0, float t1, float value);
  /// From (t0, v0) to (t1, v1) with flat ends (smooth start and stop).
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  bool operator==(const AnimationCurve&) const = default;

 private:
  int InsertSorted(const Keyframe& key);
  std::vector<Keyframe> keys_;
};

}  // namespace engine
