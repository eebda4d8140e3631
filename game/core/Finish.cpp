/*
 * Runs the level's goal: its icon bobs until and after the ball arrives, and the ball's entry
 * finishes the level once the big-star check passes. The trigger then hands over to GameController
 * and plays a sound and a burst.
 */
#include "game/core/Finish.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/VectorShape.h"
#include "game/audio/Sound.h"
#include "game/core/Data.h"
#include "game/core/GameController.h"
#include "game/core/PopOut.h"
#include "game/core/Star.h"
#include "game/toolkit/ExtensionMethod.h"

namespace game {

engine::Ref<Finish> Finish::current;

namespace {
constexpr int kBallLayer = 6;
constexpr float kBobSpeed = 6.0f;      // radians per second: a period of about 1.05 s
constexpr float kBobHeight = 0.04f;    // units either way
constexpr float kBurstSpeed = 4.0f;    // the burst lasts 1/4 s
}  // namespace

void Finish::Reflect(engine::TypeBuilder<Finish>& t) {
  t.Field("go_Icon", &Finish::go_Icon).Field("sprRen_Icon", &Finish::sprRen_Icon).Field("isFinished", &Finish::isFinished);
}

void Finish::ResetStatics() { current.Reset(); }

// The latest instance to awake replaces the earlier one.
void Finish::Awake() { current = this; }

void Finish::Start() {
  if (go_Icon) iconStartPosition = go_Icon->transform()->localPosition();
}

void Finish::Update() {
  if (!go_Icon) return;
  engine::Transform* icon = go_Icon->transform();
  const engine::Vector3 p = icon->localPosition();
  // Computed from the height stored in Start, not from the current one, so the bob cannot drift.
  icon->SetLocalPosition({p.x, iconStartPosition.y + std::sin(kBobSpeed * engine::Time::time()) * kBobHeight, p.z});
}

void Finish::OnTriggerEnter2D(engine::Collider2D* other) {
  // When the star check fails nothing is marked, so a later entry can still finish the level.
  if (isFinished || !other || other->gameObject()->layer != kBallLayer || !Star::CheckStarsBig()) return;
  // Set before the controller is called, so another entry cannot finish twice.
  isFinished = true;
  if (GameController::main) GameController::main->Finish();
  else engine::Log::Error(gameObject()->ContentPlace() + ": Finish: no GameController to finish the level");
  if (const auto* clips = Data::FindSound("Finish")) Sound::Play(ExtensionMethod::GetRandom(*clips));
  // Ends an earlier burst so that two never animate the same icon.
  StopCoroutine(cor_Burst);
  cor_Burst = StartCoroutine(PopOut(*gameObject(), sprRen_Icon.get(), kBurstSpeed, 5.0f));
}


}  // namespace game
