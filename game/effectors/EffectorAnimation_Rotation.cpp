/*
 * Works out the angle afresh from the clock each frame, so uneven frame times cause no drift.
 */
#include "game/effectors/EffectorAnimation_Rotation.h"

#include "engine/core/Transform.h"

namespace game {

void EffectorAnimation_Rotation::Reflect(engine::TypeBuilder<EffectorAnimation_Rotation>& t) {
  t.Field("arrows", &EffectorAnimation_Rotation::arrows).MaxCount(64).Field("speed1", &EffectorAnimation_Rotation::speed1).Limits(-1000, 1000);
}

// Negative products wrap upwards: at t = 5, speed 100 gives 500, wrapped to 140, and speed -100
// gives 220.
float EffectorAnimation_Rotation::AngleAt(float t, float speed) { return engine::Mathf::Repeat(t * speed, 360.0f); }

void EffectorAnimation_Rotation::Start() { arrowsDefault = DeafultParams(arrows.get()); }

void EffectorAnimation_Rotation::Update() {
  if (arrows) arrows->SetEulerAngles(engine::Vector3(0, 0, AngleAt(EffectorAnimation::Now(), speed1)));
}

}  // namespace game
