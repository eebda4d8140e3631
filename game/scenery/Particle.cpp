/*
 * Runs short-lived sprites by hand-written motion, without a physics body. CreateParticle copies a
 * template and lists the copy, Init then fixes its start time, scale and push, and Update moves,
 * scales, turns and fades it until its age passes the lifetime. Init must come before the first
 * Update, which otherwise only logs an error. Motion goes through the pivot, which is either the
 * particle's own object or a holder made above it.
 */
#include "game/scenery/Particle.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Instantiate.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Data.h"

namespace game {

using engine::Vector2;
using engine::Vector3;

std::vector<engine::Ref<Particle>> Particle::collection;

namespace {
constexpr float kParticleDepth = -2.0f;
constexpr float kUniformTolerance = 0.0001f;

const char* NameOf(Particle::Type type) { return type == Particle::Type::WaterSplash ? "WaterSplash" : "ImpactDust"; }

void SetOpacity(engine::SpriteRenderer* renderer, float alpha) {
  if (renderer) renderer->color.a = alpha;
}
}  // namespace

void Particle::Reflect(engine::TypeBuilder<Particle>& t) {
  t.Field("sprites", &Particle::sprites).MaxCount(64)
      .Field("type", &Particle::type)
      .Field("gravity", &Particle::gravity).Limits(-1000, 1000)
      .Field("lifeTime", &Particle::lifeTime).Limits(0, 3600)
      .Field("forceVector", &Particle::forceVector).Limits(-1000, 1000)
      .Field("drag", &Particle::drag).Limits(0, 1000)
      .Field("rotateSpeed", &Particle::rotateSpeed).Limits(-100000, 100000)
      .Field("scaleCurve", &Particle::scaleCurve)
      .Field("scaleFactor", &Particle::scaleFactor).Limits(0, 1000)
      .Field("alphaCurve", &Particle::alphaCurve)
      .Field("alphaFactor", &Particle::alphaFactor).Limits(0, 100)
      .Field("sprRen", &Particle::sprRen)
      .Method("Init", &Particle::Init);
}

void Particle::Awake() {
  if (!sprRen) sprRen = GetComponent<engine::SpriteRenderer>();
  if (sprRen && !sprites.empty())
    sprRen->sprite = sprites[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(sprites.size())))];
  // The copy stays invisible until its first Update after Init sets the opacity from the curve.
  SetOpacity(sprRen.get(), 0.0f);
}

Particle* Particle::CreateParticle(Type type, Vector2 pos) {
  const Particle* original = nullptr;
  // The loop does not stop at a match, so a later template of the same kind replaces an earlier
  // one.
  if (Data::main)
    for (const auto& candidate : Data::main->particles)
      if (candidate && candidate->type == type) original = candidate.get();
  if (!original) {
    engine::Log::Error(std::string("Particle: no template of kind ") + NameOf(type) +
                       " in Data.particles; no particle is made");
    return nullptr;
  }
  Particle* copy = engine::Instantiate(original, Vector3(pos.x, pos.y, kParticleDepth), 0.0f);
  if (copy) collection.emplace_back(copy);
  return copy;
}

void Particle::Init() {
  isInit = true;
  startTime = engine::Time::time();
  engine::Transform* own = transform();
  startScale = own->localScale();
  f = forceVector * engine::Time::fixedDeltaTime();
  pivot = gameObject();
  // A scale of (1, 2) gets a holder and (1, 1) does not; z is not compared.
  if (std::fabs(startScale.x - startScale.y) > kUniformTolerance) {
    engine::GameObject* holder = engine::GameObject::Create("ParticlePivot", own->parent());
    holder->transform()->SetPosition(own->position());
    // The holder is moved to the particle's place before it takes the particle in, and is scaled
    // only afterwards. The particle's own scale and position are then reset, since keeping them
    // would apply the scale twice.
    own->SetParent(holder->transform(), true);
    holder->transform()->SetLocalScale(startScale);
    own->SetLocalScale(Vector3::one());
    own->SetLocalPosition(Vector3::zero());
    pivot = holder;
  }
  if (pivot.get() != gameObject()) {
    // The pivot turns for the particle (see the header), so the angles move up to it.
    pivot->transform()->SetLocalEulerAngles(own->localEulerAngles());
    own->SetLocalEulerAngles(Vector3::zero());
  }
  SetOpacity(sprRen.get(), 0.0f);
}

void Particle::Update() {
  if (!isInit) {
    engine::Log::Error(gameObject()->ContentPlace() + ": Particle Not Initializated");
    return;
  }
  if (!pivot) return;
  const float dt = engine::Time::deltaTime();
  const float age = engine::Time::time() - startTime;
  // With drag 2 and a 0.02 s frame both velocities keep 0.96 of their value. The clamp makes a
  // long frame or strong drag stop the particle at worst, never reverse it.
  const float k = engine::Mathf::Clamp01(1.0f - drag * dt);
  // Gravity builds up in its own speed, apart from the push, and joins it only in the vertical
  // step below.
  g = (g + gravity * dt) * k;
  f = f * k;
  engine::Transform* moved = pivot->transform();
  moved->SetLocalPosition(moved->localPosition() + Vector3(f.x * dt, (f.y + g) * dt, 0.0f));
  // A lifetime of zero reads the curves at their end rather than dividing by zero.
  const float t = lifeTime > 0.0f ? age / lifeTime : 1.0f;
  moved->SetLocalScale(startScale * (scaleCurve.Evaluate(t) * scaleFactor));
  Vector3 angles = moved->localEulerAngles();
  angles.z += rotateSpeed * dt;
  moved->SetLocalEulerAngles(angles);
  SetOpacity(sprRen.get(), alphaCurve.Evaluate(t) * alphaFactor);
  // Checked after the move, so the particle is still updated in the frame in which it expires. It
  // leaves the list before it is destroyed, and entries whose particle is already gone are dropped
  // with it.
  if (age > lifeTime) {
    std::erase_if(collection, [this](const engine::Ref<Particle>& p) { return !p || p.get() == this; });
    engine::Object::Destroy(pivot.get());
  }
}

int Particle::CountParticlesOfType(Type type) {
  int count = 0;
  for (const auto& p : collection)
    if (p && p->type == type) ++count;
  return count;
}

int Particle::CountParticlesOfTypeInRadius(Type type, Vector2 center, float radius) {
  int count = 0;
  // The depth is left out, so the particles' z of -2 does not add to the distance. One at (3, 4)
  // is not within radius 5 of the origin, as the comparison is strict.
  for (const auto& p : collection)
    if (p && p->type == type && Vector2::Distance(Vector2(p->transform()->position()), center) < radius) ++count;
  return count;
}

void Particle::ResetStatics() { collection.clear(); }

}  // namespace game
