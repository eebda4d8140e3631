/*
 * Animates by recomputing size and opacity each frame from values captured once at the start, so
 * no error builds up from frame to frame.
 */
#include "game/core/PopOut.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/VectorShape.h"

namespace game {

engine::Routine PopOut(engine::GameObject& object, engine::VectorShape* icon, float speed, float growth) {
  const float t0 = engine::Time::time();
  engine::Transform* t = object.transform();
  const engine::Vector3 s0 = t->localScale();
  const engine::Color c = icon ? icon->color : engine::Color::white();
  for (;;) {
    const float progress = (engine::Time::time() - t0) * speed;
    const float a = engine::Mathf::Clamp01(progress);
    // With speed 2 and growth 1.5, after 0.25 s a is 0.5, giving scale 1.25 and alpha 0.5.
    const float scale = 1 + (growth - 1) * a;
    t->SetLocalScale({scale * s0.x, scale * s0.y, 1});
    if (icon) icon->color = {c.r, c.g, c.b, 1 - a};
    if (progress >= 1) {
      object.SetActive(false);
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

}  // namespace game
