// Sprite particles made from the game's own templates (content/prefabs/Particle_*.json, listed
// in Data.particles): motion with and without drag, the pivot of a non-uniform scale, expiry and
// counting.

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/reflect/AssetDatabase.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Data.h"
#include "game/scenery/Particle.h"
#include "tests/game/world/WorldFixture.h"

namespace worldtest {
namespace {

using game::Particle;
using Kind = game::Particle::Type;

// Launches sprite particles from real templates and compares their motion, opacity, lifetime and
// counts with values worked out in the tests. Setting up loads a small registry object whose Data
// component lists the templates, and particles are created from that list by kind. A particle goes
// through two stages: it is created, its fields are adjusted, and Init starts it with those
// values. After that each world step moves and ages it. The template files are part of the tests,
// so a change to the content can alter results here.
class ParticleTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The template paths in the registry below are relative, so the content root must be known
    // before the registry is built.
    engine::AssetDatabase::Get().SetContentRoot(WOBBLE_CONTENT_DIR);
    const nlohmann::json registry = {
        {"name", "Managers"},
        {"components",
         {{{"type", "Data"},
           {"particles",
            {"prefabs/Particle_ImpactDust.json:Particle", "prefabs/Particle_WaterSplash.json:Particle"}}}}}};
    // A fatal failure during set-up makes the framework skip the test body, so the tests can use
    // Data::main without checking it again.
    ASSERT_NE(engine::ContentLoader::BuildPrefab(registry, "test registry"), nullptr);
    ASSERT_TRUE(game::Data::main);
    ASSERT_EQ(game::Data::main->particles.size(), 2u);
  }

  /// A started particle of `kind` at `at`, with its curves flat at 1 and its push, gravity and
  /// drag as given.
  static Particle* Launch(Kind kind, Vector2 at, Vector2 push, float gravity, float drag) {
    Particle* p = Particle::CreateParticle(kind, at);
    // The fatal ASSERT macros return without a value and cannot be used in a function that returns
    // a pointer, hence the check and the separate return.
    EXPECT_NE(p, nullptr);
    if (!p) return nullptr;
    p->forceVector = push;
    p->gravity = gravity;
    p->drag = drag;
    p->rotateSpeed = 0;
    p->lifeTime = 10;
    // A uniform scale keeps the particle free of a pivot object, so its own transform is the one
    // that moves. The dust template is not uniform and would get one.
    p->transform()->SetLocalScale({0.5f, 0.5f, 1});
    p->Init();
    return p;
  }
};

TEST_F(ParticleTest, WithoutDragAParticleFliesAParabola) {
  Particle* p = Launch(Kind::WaterSplash, {1, 2}, {60, 120}, -9.81f, 0.0f);  // f = (1, 2) units/s
  EXPECT_EQ(p->transform()->position(), Vector3(1, 2, -2));
  const float dt = 1.0f / 60.0f;
  double x = 1, y = 2, g = 0;
  for (int frame = 1; frame <= 90; ++frame) {
    Step();
    // Gravity is added before the position moves, and the order shows: after 90 frames this sum
    // gives y of about -6.16, while the exact parabola gives -6.04, far outside the tolerance.
    g += -9.81 * dt;
    x += 1.0 * dt;
    y += (2.0 + g) * dt;
    ASSERT_NEAR(p->GetPushVelocity().x, 1.0f, 1e-6f);
    ASSERT_NEAR(p->GetPushVelocity().y, 2.0f, 1e-6f);
    ASSERT_NEAR(p->GetGravityVelocity(), g, 1e-4) << "frame " << frame;
  }
  EXPECT_NEAR(p->transform()->position().x, x, 1e-4);
  EXPECT_NEAR(p->transform()->position().y, y, 1e-3);
  EXPECT_LT(p->transform()->position().y, 2.0f);  // over the top and falling
}

TEST_F(ParticleTest, WithDragOneBothVelocitiesShrinkByFiftyNineSixtiethsAFrame) {
  Particle* p = Launch(Kind::ImpactDust, {0, 0}, {120, 60}, -9.81f, 1.0f);
  double fx = 2, fy = 1, g = 0;
  const double k = 59.0 / 60.0;
  for (int frame = 1; frame <= 60; ++frame) {
    Step();
    // Drag also acts on the gravity just added, so the first frame gives -0.1635 * 59 / 60 =
    // -0.1608. Applying drag first would leave -0.1635 and fail at once.
    g = (g - 9.81 / 60.0) * k;
    fx *= k;
    fy *= k;
    ASSERT_NEAR(p->GetPushVelocity().x, fx, 1e-5) << "frame " << frame;
    ASSERT_NEAR(p->GetPushVelocity().y, fy, 1e-5) << "frame " << frame;
    ASSERT_NEAR(p->GetGravityVelocity(), g, 1e-4) << "frame " << frame;
  }
}

TEST_F(ParticleTest, ANonUniformScaleGetsAPivotThatSpinsWithoutShearing) {
  // The dust template is scaled (0.8, 0.5): non-uniform.
  Particle* dust = Particle::CreateParticle(Kind::ImpactDust, {3, 1});
  ASSERT_NE(dust, nullptr);
  dust->transform()->SetLocalScale({2, 1, 1});
  dust->rotateSpeed = 90;
  dust->Init();
  // The scale moves up to the pivot and the particle is left at (1, 1, 1) beneath it, still at the
  // same place in the world.
  engine::GameObject* pivot = dust->GetPivot();
  ASSERT_NE(pivot, dust->gameObject());
  EXPECT_EQ(pivot->name, "ParticlePivot");
  EXPECT_EQ(dust->transform()->parent(), pivot->transform());
  EXPECT_EQ(dust->transform()->localScale(), Vector3(1, 1, 1));
  EXPECT_EQ(pivot->transform()->localScale(), Vector3(2, 1, 1));
  EXPECT_EQ(Vector2(dust->transform()->position()), Vector2(3, 1));
  Step(20);  // about 30 degrees
  // The turn has to happen on the pivot, together with the scale. Turned by 30 degrees inside a
  // parent scaled (2, 1), the axes would be (1.73, 0.5) and (-1, 0.87), whose product is about
  // -1.3 and not 0.
  const engine::Affine2D m = dust->transform()->localToWorldMatrix();
  const Vector2 across(m.a, m.b), up(m.c, m.d);
  EXPECT_NEAR(across.x * up.x + across.y * up.y, 0.0f, 1e-5f) << "the sprite's axes stay square";
  EXPECT_NEAR(dust->transform()->eulerAngles().z, 20 * 90.0f / 60.0f, 0.01f);

  // A uniform scale moves and turns the particle itself.
  Particle* drop = Particle::CreateParticle(Kind::WaterSplash, {0, 0});
  drop->transform()->SetLocalScale({0.4f, 0.4f, 1});
  drop->Init();
  EXPECT_EQ(drop->GetPivot(), drop->gameObject());
  EXPECT_EQ(drop->transform()->parent(), nullptr);
}

TEST_F(ParticleTest, ExpiresInTheFrameItsAgeFirstExceedsItsLifetimeAndIsCountedByKindAndRadius) {
  Particle* a = Launch(Kind::WaterSplash, {0, 0}, {}, 0, 0);
  Launch(Kind::WaterSplash, {2, 0}, {}, 0, 0);
  Launch(Kind::ImpactDust, {0, 1}, {}, 0, 0);
  EXPECT_EQ(Particle::CountParticlesOfType(Kind::WaterSplash), 2);
  EXPECT_EQ(Particle::CountParticlesOfType(Kind::ImpactDust), 1);
  // The radius is exclusive: a particle at exactly that distance is not counted.
  EXPECT_EQ(Particle::CountParticlesOfTypeInRadius(Kind::WaterSplash, {0, 0}, 2.0f), 1);  // the one at 2 is out
  EXPECT_EQ(Particle::CountParticlesOfTypeInRadius(Kind::WaterSplash, {0, 0}, 2.001f), 2);
  EXPECT_EQ(Particle::CountParticlesOfTypeInRadius(Kind::ImpactDust, {0, 0}, 2.0f), 1);

  // Shortened after Init, so the lifetime is compared afresh as the particle ages and not fixed at
  // the start.
  a->lifeTime = 0.25f;
  // The raw pointer dangles once the particle is destroyed; the Ref turns false then and can still
  // be asked.
  engine::Ref<Particle> gone(a);
  const float start = engine::Time::time();
  while (engine::Time::time() - start <= 0.25f) {
    ASSERT_EQ(Particle::CountParticlesOfType(Kind::WaterSplash), 2);
    Step();
  }
  EXPECT_EQ(Particle::CountParticlesOfType(Kind::WaterSplash), 1);  // the frame its age passed 0.25
  EXPECT_FALSE(gone) << "destroyed at the end of that frame";
  // One more frame shows that the expired particle is taken off the count once, not again after
  // its destruction.
  Step();
  EXPECT_EQ(Particle::CountParticlesOfType(Kind::WaterSplash), 1);
}

TEST_F(ParticleTest, OpacityFollowsItsCurveAndAParticleNeverStartedStaysInvisibleAndSaysSo) {
  Particle* started = Particle::CreateParticle(Kind::WaterSplash, {0, 0});
  // A straight line from 0 to 1 across the life. At 30 of 60 frames it gives 0.5, and the factor
  // of 0.5 makes that 0.25; the tolerance of 0.01 leaves room for one frame, which is worth about
  // 0.008.
  started->alphaCurve = engine::AnimationCurve({{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}});
  started->alphaFactor = 0.5f;
  started->lifeTime = 1.0f;
  started->Init();
  EXPECT_EQ(started->sprRen->color.a, 0.0f);
  Step(30);
  EXPECT_NEAR(started->sprRen->color.a, 0.25f, 0.01f);

  engine::LogCapture log;
  Particle* idle = Particle::CreateParticle(Kind::ImpactDust, {0, 0});
  ASSERT_NE(idle->sprRen->sprite, nullptr);  // a sprite was picked from the template's list
  Step(3);
  // The message comes once per frame, not once per particle, for as long as Init has not been
  // called.
  EXPECT_EQ(log.Count("Particle Not Initializated"), 3);
  EXPECT_EQ(idle->sprRen->color.a, 0.0f);
}

TEST_F(ParticleTest, AKindWithNoTemplateMakesNothingAndSaysSoOnce) {
  // This relies on the set-up listing WaterSplash last; with the order changed it would drop the
  // other kind.
  game::Data::main->particles.pop_back();  // drop the WaterSplash template
  engine::LogCapture log;
  // Creation returns null when no template matches, so a caller has to check the result before
  // using it.
  EXPECT_EQ(Particle::CreateParticle(Kind::WaterSplash, {0, 0}), nullptr);
  EXPECT_EQ(log.Count("Particle: no template of kind WaterSplash"), 1);
  EXPECT_EQ(Particle::CountParticlesOfType(Kind::WaterSplash), 0);
}

}  // namespace
}  // namespace worldtest
