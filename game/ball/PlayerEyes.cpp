/*
 * Keeps a ball's eyes near its barycenter with a slight noise drift and makes them blink at random
 * intervals. Start records the eyes' offsets and the first eye's scale as the rest pose.
 * LateUpdate then places the eyes, advances a running blink and only afterwards may begin a new
 * one; a negative blinkStart_ means none is running.
 */
#include "game/ball/PlayerEyes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Noise.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/ball/Player.h"

namespace game {

using engine::Vector3;

void PlayerEyes::Reflect(engine::TypeBuilder<PlayerEyes>& t) {
  t.Field("player", &PlayerEyes::player).Field("eyes", &PlayerEyes::eyes).MaxCount(16);
}

void PlayerEyes::Start() {
  for (float& s : seed) s = engine::Random::Range(0.0f, 10000.0f);
  // Range includes its upper end; the seeds are offsets into the noise, so keep them below it.
  for (float& s : seed) s = std::min(s, std::nextafter(10000.0f, 0.0f));
  const Vector3 origin = transform()->position();
  for (size_t i = 0; i < kEyes; ++i)
    if (Eye(i)) startOffset[i] = Eye(i)->position() - origin;
  if (Eye(0)) startScale = Eye(0)->localScale();
  playerSize = kPlayerSize;
}

engine::Transform* PlayerEyes::Eye(size_t i) const { return i < eyes.size() ? eyes[i].get() : nullptr; }

void PlayerEyes::LateUpdate() {
  const float now = engine::Time::time();
  PlaceEyes(now);
  Blink(now);
  ScheduleBlink(now);
}

void PlayerEyes::PlaceEyes(float now) {
  const Vector3 base = player ? player->barycenter : transform()->position();
  const float s = playerSize;
  for (size_t i = 0; i < kEyes; ++i) {
    engine::Transform* eye = Eye(i);
    if (!eye) continue;
    // Clamped noise shifts the eye by at most half of playerSize either way: s = 0.2 and nx = 0.75
    // give +0.05.
    const float nx = engine::Mathf::Clamp01(engine::Noise::Perlin(now + seed[i], 0));
    const float ny = engine::Mathf::Clamp01(engine::Noise::Perlin(0, now + seed[i]));
    eye->SetPosition(Vector3(base.x + startOffset[i].x + s * nx - 0.5f * s,
                                 base.y + startOffset[i].y + s * ny - 0.5f * s, base.z + startOffset[i].z));
  }
}

void PlayerEyes::ScheduleBlink(float now) {
  if (!(blinkTimer < now) || blinkStart_ >= 0) return;
  blinkStart_ = now;
  Blink(now);
  const float r = engine::Random::value();
  // Counted from this blink's start. About 3 in 100 gaps are short; if one ends mid-blink, the
  // blinkStart_ test holds the next blink back.
  blinkTimer = now + (r > 0.97f ? engine::Random::Range(0.3f, 1.0f) : engine::Random::Range(3.0f, 4.0f));
}

void PlayerEyes::SquashEyes(float a) {
  if (!Eye(0)) return;
  const Vector3 current = Eye(0)->localScale();
  // Full height at a = 0, a tenth at a = 1, 0.55 of it at a = 0.5.
  const float y = startScale.y + engine::Mathf::Clamp01(a) * (0.1f * startScale.y - startScale.y);
  for (size_t i = 0; i < kEyes; ++i)
    if (Eye(i)) Eye(i)->SetLocalScale(Vector3(current.x, y, current.z));
}

// One frame of the blink under way. A state of the component rather than a routine, since a
// routine's frame is allocated each time it starts and a blink comes every few seconds.
void PlayerEyes::Blink(float now) {
  if (blinkStart_ < 0) return;
  const float t = (now - blinkStart_) / kBlinkDuration;
  if (t <= 1) {
    // The eyes close until t = 0.5, then reopen: t = 0.25 and t = 0.75 both give a = 0.5.
    const float u = engine::Mathf::Repeat(2.0f * t, 2.0f);
    SquashEyes(1.0f - std::fabs(std::min(u, 2.0f) - 1.0f));
    return;
  }
  // Frames seldom land exactly on t = 1, so the rest scale is put back here.
  for (size_t i = 0; i < kEyes; ++i)
    if (Eye(i)) Eye(i)->SetLocalScale(startScale);
  blinkStart_ = -1;
}

}  // namespace game
