// Impact and scrape sounds of a real body: the angle factor, a real drop on a floor, the 0.1 s
// lock, the camera fade and the near limit, LinearImpact's deaf ear for spin, the scrape's fade
// in and out, and the ageing of tracked contacts.

#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision2D.h"
#include "game/world/PhysSound.h"
#include "tests/game/world/PropsFixture.h"

namespace worldtest {
namespace {

using game::PhysSound;

class PhysSoundTest : public PropsWorldTest {
 protected:
  /// A body carrying a PhysSound with one impact clip, volumes 0..1 and pitch 1.
  PhysSound* Sounding(Vector2 at, PhysSound::ImpactType type = PhysSound::ImpactType::AngleImpact) {
    engine::Rigidbody2D* rb = Body(at, {}, 0.3f);
    auto* sound = rb->gameObject()->AddComponent<PhysSound>();
    sound->impactType = type;
    sound->clips_Impact = {impact};
    sound->range_ImpactVolume = {0, 1};
    sound->range_ImpactPitch = {1, 1};
    sound->maxIterations = 10;
    return sound;
  }
  static engine::Rigidbody2D* Rb(PhysSound* s) { return s->GetComponent<engine::Rigidbody2D>(); }
  /// A hit as the physics layer reports it, with one contact normal.
  static engine::Collision2D Hit(Vector2 normal) {
    engine::Collision2D c;
    engine::ContactPoint2D p;
    p.normal = normal;
    c.contacts.push_back(p);
    return c;
  }
  /// One physics tick records the velocities; then the body's speed or spin changes as a hit
  /// would change it, and the hit is reported.
  void Impact(PhysSound* s, Vector2 before, Vector2 after, Vector2 normal, float spinBefore = 0, float spinAfter = 0) {
    Rb(s)->SetVelocity(before);
    Rb(s)->SetAngularVelocity(spinBefore);
    s->FixedUpdate();
    Rb(s)->SetVelocity(after);
    Rb(s)->SetAngularVelocity(spinAfter);
    s->OnCollisionEnter2D(Hit(normal));
  }

  std::shared_ptr<engine::AudioClip> impact = Clip("impact", 0.01f);
};

TEST(PhysSoundAngle, HeadOnIsFullGrazingIsSilent) {
  struct Case {
    Vector2 velocity, normal;
    float factor;
  } cases[] = {
      {{0, -3}, {0, 1}, 1.0f},                      // dropped flat onto a floor
      {{0, 3}, {0, 1}, 1.0f},                       // the normal's own way counts alike
      {{3, -3}, {0, 1}, 0.78f},                     // 45 degrees
      {{3, 0}, {0, 1}, 0.0f},                       // grazing
      {{0, 0}, {0, 1}, 1.0f},                       // no velocity: taken as head-on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.velocity.ToString());
    EXPECT_NEAR(PhysSound::AngleFactor(c.velocity, c.normal), c.factor, 1e-4f);
  }
}

TEST_F(PhysSoundTest, BodyDroppedOnTheFloorKnocksOnce) {
  Box({0, -1}, {6, 0.5f});
  PhysSound* s = Sounding({0, 1});
  Rb(s)->SetVelocity({0, -4});
  std::vector<game::Sound*> knocks;
  ASSERT_GE(StepUntil([&] {
              knocks = NewPlays(impact);
              return !knocks.empty();
            }, 120),
            0);
  // Over 4 units/s lost head-on: above 0.8 of the volume range.
  ASSERT_EQ(knocks.size(), 1u);
  EXPECT_GT(knocks[0]->initVolume, 0.8f);
  EXPECT_EQ(knocks[0]->gameObject()->name.rfind("linear enter: ", 0), 0u) << knocks[0]->gameObject()->name;
  for (int i = 0; i < 60; ++i) {
    Step();
    EXPECT_TRUE(NewPlays(impact).empty()) << "resting on the floor is silent, frame " << i;
  }
}

TEST_F(PhysSoundTest, WithinTheLockOnlyAClearlyLouderImpactPlays) {
  struct Case {
    const char* name;
    float firstDrop, secondDrop;  // speed lost, units/s
    float later;                  // seconds between the two
    bool secondPlays;
  } cases[] = {
      {"same again at once", 2.5f, 2.5f, 0, false},
      {"louder, but by less than 0.3", 2.5f, 3.5f, 0, false},
      {"louder by more than 0.3", 2.5f, 4.5f, 0, true},
      {"same again after the lock", 2.5f, 2.5f, 0.2f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysSound* s = Sounding({0, 3});
    Step();
    Impact(s, {0, -5}, {0, -5 + c.firstDrop}, {0, 1});
    ASSERT_EQ(NewPlays(impact).size(), 1u);
    Step(gamesupport::Frames(c.later));
    Impact(s, {0, -5}, {0, -5 + c.secondDrop}, {0, 1});
    EXPECT_EQ(NewPlays(impact).size(), c.secondPlays ? 1u : 0u);
    engine::Object::DestroyImmediate(s->gameObject());
    Step(gamesupport::Frames(0.2));
  }
}

TEST_F(PhysSoundTest, FarFromTheCameraFadesOrFallsSilent) {
  struct Case {
    float distance, orthoSize;
    float volume;  // of a full linear knock; 0 is silent
  } cases[] = {
      {5, 5, 1.0f},     // in view
      {16, 5, 0.0f},    // more than three half-heights away
      {25, 10, 0.5f},   // half-way through the fade from 20 to 30 units
      {31, 20, 0.0f},   // beyond the fade
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    camera->orthographicSize = c.orthoSize;
    PhysSound* s = Sounding({c.distance, 0});
    Step();
    Impact(s, {0, -5}, {0, 0}, {0, 1});
    const auto plays = NewPlays(impact);
    if (c.volume == 0) {
      EXPECT_TRUE(plays.empty());
    } else {
      ASSERT_EQ(plays.size(), 1u);
      EXPECT_NEAR(plays[0]->initVolume, c.volume, 1e-3f);
    }
    engine::Object::DestroyImmediate(s->gameObject());
  }
}

TEST_F(PhysSoundTest, SpinChangesSoundExceptForLinearImpact) {
  using T = PhysSound::ImpactType;
  for (T type : {T::AngleImpact, T::AllImpact, T::LinearImpact}) {
    SCOPED_TRACE(static_cast<int>(type));
    PhysSound* s = Sounding({0, 0}, type);
    Step();
    // The spin stops dead, the speed hardly changes.
    Impact(s, {0.1f, 0}, {0.1f, 0}, {0, 1}, 100, 0);
    const auto plays = NewPlays(impact);
    if (type == T::LinearImpact) {
      EXPECT_TRUE(plays.empty());
    } else {
      ASSERT_EQ(plays.size(), 1u);
      EXPECT_NEAR(plays[0]->initVolume, 1.0f, 1e-3f);
      EXPECT_EQ(plays[0]->gameObject()->name.rfind("ang enter: ", 0), 0u);
    }
    engine::Object::DestroyImmediate(s->gameObject());
    Step(gamesupport::Frames(0.2));
  }
}

TEST_F(PhysSoundTest, ScrapeFadesInWhileSlidingAndOutAfterwards) {
  Box({0, -0.5f}, {40, 1});
  PhysSound* s = Sounding({-6, 0.3f});
  s->clip_scrape = Clip("scrape", 1.0f);
  s->range_ScrapeVolume = {1, 1};
  s->range_ScrapePitch = {1, 1};
  Step();
  engine::AudioSource* src = s->scrapeSource();
  ASSERT_NE(src, nullptr);
  EXPECT_TRUE(src->loop());
  EXPECT_FALSE(src->isPlaying()) << "at rest: no scrape";

  float previous = 0;
  for (int i = 0; i < 30; ++i) {
    Rb(s)->SetVelocity({4, Rb(s)->velocity().y});
    Step();
    EXPECT_LE(src->volume() - previous, 5.0f / 60.0f + 1e-4f) << "frame " << i;
    previous = src->volume();
  }
  EXPECT_TRUE(src->isPlaying());
  EXPECT_NEAR(src->volume(), 1.0f, 1e-4f);

  // Lifted off the floor: the collision ends and the scrape fades out, then stops.
  Rb(s)->SetPosition({0, 5});
  Rb(s)->SetGravityScale(0);
  Rb(s)->SetVelocity({});
  for (int i = 0; i < 30 && src->isPlaying(); ++i) {
    Step();
    EXPECT_GE(previous - src->volume(), 0.0f);
    EXPECT_LE(previous - src->volume(), 5.0f / 60.0f + 0.01f);
    previous = src->volume();
  }
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(src->volume(), 0.0f);
}

TEST_F(PhysSoundTest, TrackedContactIsForgottenTenStepsAfterItWasLastSeen) {
  PhysSound* s = Sounding({0, 0});
  engine::BoxCollider2D* wall = Box({3, 3}, {1, 1});
  Step();
  engine::Collision2D touch = Hit({0, 1});
  touch.contacts[0].collider = wall;
  s->OnCollisionStay2D(touch);
  s->OnCollisionStay2D(touch);
  ASSERT_EQ(s->contacts.size(), 1u) << "one per touching collider";
  for (int i = 0; i < 9; ++i) s->FixedUpdate();
  EXPECT_EQ(s->contacts.size(), 1u);
  s->FixedUpdate();
  EXPECT_TRUE(s->contacts.empty());
  EXPECT_TRUE(s->contactsCounter.empty());
}

TEST_F(PhysSoundTest, NoCopiesAllowedIsOneLogLineAndOneCopyPlays) {
  engine::LogCapture log;
  PhysSound* s = Sounding({0, 0});
  s->maxIterations = 0;
  Step();
  EXPECT_EQ(log.Count("maxIterations"), 1);
  Impact(s, {0, -5}, {0, 0}, {0, 1});
  EXPECT_EQ(NewPlays(impact).size(), 1u);
}

TEST_F(PhysSoundTest, NoClipsIsOneLogLineAndSilence) {
  engine::LogCapture log;
  PhysSound* s = Sounding({0, 0});
  s->clips_Impact.clear();
  Step();
  EXPECT_EQ(log.Count("clips_Impact"), 1);
  Impact(s, {0, -5}, {0, 0}, {0, 1});
  EXPECT_TRUE(game::Sound::soundCollection.empty());
}

}  // namespace
}  // namespace worldtest
