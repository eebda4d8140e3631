/*
 * Runs a repeating show in which a ball drops into the water, throws splash particles and spins
 * once per cycle. Start finds the water; Update then waits for a built ball, and after that times
 * the spin and the next drop from dropTime_. The splash depends on the previous frame's state, so
 * Update compares first and stores afterwards.
 */
#include "game/world/WaterDemo.h"

#include "engine/app/DemoRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ContentLoader.h"
#include "game/ball/Player.h"
#include "game/scenery/Particle.h"
#include "game/world/Water.h"

namespace game {

namespace {
constexpr float kSplashRadius = 1.0f;
constexpr int kSplashCap = 14;  // live splashes near one point
}  // namespace

void WaterDemo::Reflect(engine::TypeBuilder<WaterDemo>& t) {
  t.Field("period", &WaterDemo::period).Limits(0.1, 3600)
      .Field("spinAt", &WaterDemo::spinAt).Limits(0, 3600)
      .Field("spinFor", &WaterDemo::spinFor).Limits(0, 3600)
      .Field("splashCount", &WaterDemo::splashCount).Limits(0, 100);
}

void WaterDemo::RegisterDemos() {
  // The scene is loaded inside the callback, so registering the demo loads nothing by itself.
  engine::DemoRegistry::Register("water", [] { engine::ContentLoader::LoadScene("scenes/demo_water.json", true); });
}

void WaterDemo::Start() {
  if (engine::GameObject* go = engine::GameObject::Find("Water")) water_ = go->GetComponent<Water>();
  if (!water_) engine::Log::Error("WaterDemo: the scene has no Water named \"Water\"");
}

bool WaterDemo::FindBall() {
  // The ball builds itself before its own first frame, which may come after this one's.
  for (const auto& candidate : Player::collection)
    if (candidate && !candidate->list_FrameElements.empty()) ball_ = candidate;
  if (!ball_) return false;
  // Taken before the ball is activated; later drops return it to this spot.
  start_ = ball_->transform()->position();
  ball_->Activate();
  dropTime_ = engine::Time::time();
  return true;
}

void WaterDemo::Drop() {
  ball_->transform()->SetPosition(start_);
  ball_->ResetToDefault();
  ball_->Activate();
  dropTime_ = engine::Time::time();
  // Lets the next cycle spin again.
  spun_ = false;
}

void WaterDemo::ThrowSplash(float x) {
  const engine::Transform* w = water_->transform();
  const float top = w->position().y + w->lossyScale().y * 0.5f;
  for (int i = 0; i < splashCount; ++i) {
    // Checked before each particle, so a burst can stop partway once the cap is reached.
    if (Particle::CountParticlesOfTypeInRadius(Particle::Type::WaterSplash, {x, top}, kSplashRadius) >= kSplashCap) return;
    Particle* p = Particle::CreateParticle(Particle::Type::WaterSplash, {x + engine::Random::Range(-0.3f, 0.3f), top});
    if (!p) return;
    p->forceVector = {engine::Random::Range(-90.0f, 90.0f), engine::Random::Range(140.0f, 260.0f)};
    p->Init();
  }
}

void WaterDemo::Update() {
  if (!water_ || (!ball_ && !FindBall())) return;
  const float age = engine::Time::time() - dropTime_;
  // The previous frame's speed is used because Water's entry brake may already have slowed the
  // ball when inWater turns true.
  if (ball_->inWater && !wasInWater_ && lastFallSpeed_ < -1.0f) ThrowSplash(ball_->barycenter.x);
  wasInWater_ = ball_->inWater;
  lastFallSpeed_ = ball_->velocity.y;
  if (!spun_ && age > spinAt) {
    ball_->SetEffect_RightRotation(spinFor);
    spun_ = true;
  }
  // Restarts the clock, so a spinAt longer than period is normally not reached.
  if (age > period) Drop();
}

}  // namespace game
