/*
 * Stores keyframes in order of time and interpolates between neighbours with cubic Hermite
 * segments. SetKeys and InsertSorted allow one key per time, and both Evaluate and SmoothTangents
 * depend on this because they divide by the time between neighbours. The factory functions build
 * their curves through the constructor, and so through the same sorting.
 */
#include "engine/core/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
  // The stable sort keeps keys of equal time in the order given, so the first of them is the one
  // that survives the removal of duplicates.
  std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  keys.erase(std::unique(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
             keys.end());
  keys_ = std::move(keys);
}

int AnimationCurve::InsertSorted(const Keyframe& key) {
  auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                             [](const Keyframe& k, float t) { return k.time < t; });
  if (at != keys_.end() && at->time == key.time) return -1;
  const int index = static_cast<int>(at - keys_.begin());
  keys_.insert(at, key);
  return index;
}

int AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }

int AnimationCurve::AddKey(const Keyframe& key) {
  if (std::isnan(key.time)) return -1;  // a NaN time has no place in the order
  return InsertSorted(key);
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
  if (index < 0 || index >= length()) return -1;
  // Copied before the erase, since the argument may refer to an element of keys_ itself.
  Keyframe moved = key;
  const float oldTime = keys_[static_cast<size_t>(index)].time;
  keys_.erase(keys_.begin() + index);
  if (std::isnan(moved.time)) moved.time = oldTime;
  int at = InsertSorted(moved);
  if (at < 0) {
    // The wanted time is taken, so the key returns to its old time, which the erase has just
    // freed. Its new value and tangents still apply.
    moved.time = oldTime;
    at = InsertSorted(moved);
  }
  return at;
}

bool AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= length()) return false;
  keys_.erase(keys_.begin() + index);
  return true;
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (std::isnan(time)) return keys_.front().value;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // Finds the first key later than the given time. The end checks above guarantee that it exists
  // and has a key before it.
  auto right = std::upper_bound(keys_.begin(), keys_.end(), time,
                                [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& k1 = *right;
  const Keyframe& k0 = *(right - 1);
  // An infinite tangent on either side makes the segment a step that holds the left value until
  // the next key.
  if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
  const float dt = k1.time - k0.time;
  const float s = (time - k0.time) / dt;
  const float s2 = s * s, s3 = s2 * s;
  // The tangents are multiplied by dt because s runs from 0 to 1. For keys (0, 0) and (2, 10) with
  // flat tangents, time 0.5 gives s = 0.25, h01 = 0.15625 and a value of 1.5625.
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

void AnimationCurve::SmoothTangents(int index, float weight) {
  if (index < 0 || index >= length() || length() < 2) return;
  const size_t i = static_cast<size_t>(index);
  auto slope = [this](size_t a, size_t b) {
    return (keys_[b].value - keys_[a].value) / (keys_[b].time - keys_[a].time);
  };
  float tangent;
  if (i == 0) {
    tangent = slope(0, 1);
  } else if (i + 1 == keys_.size()) {
    tangent = slope(i - 1, i);
  } else {
    const float w = Mathf::Clamp(weight, -1.0f, 1.0f);
    // Weight 0 averages the two slopes, -1 takes the left and 1 the right: slopes 2 and 4 give 3,
    // 2 and 4.
    tangent = (1.0f - w) * 0.5f * slope(i - 1, i) + (1.0f + w) * 0.5f * slope(i, i + 1);
  }
  keys_[i].inTangent = tangent;
  keys_[i].outTangent = tangent;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Equal times would divide by zero, so only the first point is kept.
  if (t0 == t1) return AnimationCurve({Keyframe(t0, v0)});
  const float slope = (v1 - v0) / (t1 - t0);
  return AnimationCurve({Keyframe(t0, v0, slope, slope), Keyframe(t1, v1, slope, slope)});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve({Keyframe(t0, value), Keyframe(t1, value)});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return AnimationCurve({Keyframe(t0, v0)});
  return AnimationCurve({Keyframe(t0, v0), Keyframe(t1, v1)});
}

}  // namespace engine
