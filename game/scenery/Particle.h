#pragma once
// Particle: a single sprite launched with a push that falls under its own gravity with drag,
// spins, and follows its scale and opacity curves over a fixed lifetime, then destroys itself.
// Templates are registered by kind in `Data.particles`; CreateParticle copies the last template
// of a kind, and the caller adjusts its fields and calls Init. The shared `collection` lets
// callers count live particles (for example to cap the splashes near a point).
//
// A template whose scale is not uniform gets a "ParticlePivot" parent that carries the scale,
// the motion and the spin, while the particle itself stays at scale 1 inside it: the pivot's one
// rotate-then-scale placement keeps the sprite a rectangle at every angle. (Turning the particle
// inside a non-uniformly scaled parent would shear it.) A uniformly scaled particle moves, scales
// and spins itself.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class GameObject;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace game {

class Particle : public engine::Component {
 public:
  WOBBLE_COMPONENT(Particle)
  using Vector2 = engine::Vector2;
  using Vector3 = engine::Vector3;

  enum class Type : int32_t { ImpactDust = 0, WaterSplash = 1 };

  /// Particles made by CreateParticle and not yet expired.
  static std::vector<engine::Ref<Particle>> collection;

  // ---- content ----
  /// One is picked at random per particle.
  std::vector<std::shared_ptr<engine::Sprite>> sprites;
  Type type = Type::ImpactDust;
  /// Vertical acceleration, units/s².
  float gravity = -9.81f;
  /// Seconds; also the time scale of both curves.
  float lifeTime = 2.0f;
  /// Initial push: the starting velocity is forceVector × the fixed physics step length.
  Vector2 forceVector;
  /// Per-second damping of both velocities.
  float drag = 0.0f;
  /// Spin about the view axis, degrees/s.
  float rotateSpeed = 0.0f;
  /// Scale = start scale × scaleCurve(age / lifeTime) × scaleFactor. Constant 1 unless set.
  engine::AnimationCurve scaleCurve{{{0.0f, 1.0f}, {1.0f, 1.0f}}};
  float scaleFactor = 1.0f;
  /// Opacity = alphaCurve(age / lifeTime) × alphaFactor. Constant 1 unless set.
  engine::AnimationCurve alphaCurve{{{0.0f, 1.0f}, {1.0f, 1.0f}}};
  float alphaFactor = 1.0f;
  engine::Ref<engine::SpriteRenderer> sprRen;

  void Awake() override;
  void Update() override;

  /// A copy of the last template of kind `type` in Data.particles at (pos.x, pos.y, -2), listed
  /// in `collection`; the caller calls Init on it. Null, with one log line, when no template of
  /// that kind is registered.
  static Particle* CreateParticle(Type type, Vector2 pos);
  /// Starts the particle: its clock, its push and, for a non-uniform scale, its pivot.
  void Init();
  static int CountParticlesOfType(Type type);
  /// Those of `type` closer than `radius` to `center` in the x-y plane.
  static int CountParticlesOfTypeInRadius(Type type, Vector2 center, float radius);

  // ---- read-only views, for tools and tests ----
  bool IsInit() const { return isInit; }
  Vector2 GetPushVelocity() const { return f; }
  float GetGravityVelocity() const { return g; }
  engine::GameObject* GetPivot() const { return pivot.get(); }

  /// Empties `collection` (Engine::Reset).
  static void ResetStatics();

 private:
  float startTime = 0.0f;
  Vector3 startScale;
  Vector2 f;
  float g = 0.0f;
  engine::Ref<engine::GameObject> pivot;
  bool isInit = false;
};

}  // namespace game

template <>
struct engine::EnumNames<game::Particle::Type> {
  using T = game::Particle::Type;
  static constexpr std::pair<T, const char*> names[] = {
      {T::ImpactDust, "ImpactDust"},
      {T::WaterSplash, "WaterSplash"},
  };
};
