#pragma once
// PhysSound: turns the collisions of a body that moves under physics (a barrel, a stone) into
// sounds. A linear impact is heard when a collision suddenly changes the body's speed, an angular
// one when it suddenly changes its spin; each is scaled by how hard the change was, how head-on
// the hit was (linear only: a grazing hit is silent) and how far the body is from the main
// camera. Within 0.1 s of an impact only a clearly louder one plays (by more than 0.3 for linear,
// 0.2 for angular). While the body slides or rolls against others faster than 1 unit/s, an
// optional looping scrape follows the relative speed, fading at up to 5 volume units a second.
//
// A PhysSound with no impact clips logs one line naming its object and plays no impacts.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collision2D.h"
#include "engine/reflect/Reflect.h"
#include "game/toolkit/Range.h"

namespace engine {
class AudioClip;
class AudioSource;
class Rigidbody2D;
}  // namespace engine

namespace game {

class PhysSound : public engine::Component {
 public:
  WOBBLE_COMPONENT(PhysSound)
  using Vector2 = engine::Vector2;

  enum class ImpactType : int32_t { AngleImpact = 0, LinearImpact = 1, AllImpact = 2 };

  /// Steps a tracked contact lives after its collider was last seen.
  static constexpr int kContactLife = 10;
  /// Seconds during which only a clearly louder impact plays.
  static constexpr float kLockTime = 0.1f;

  ImpactType impactType = ImpactType::AngleImpact;
  std::vector<std::shared_ptr<engine::AudioClip>> clips_Impact;
  /// Looping scrape clip; none means no scrape.
  std::shared_ptr<engine::AudioClip> clip_scrape;
  Range range_ImpactVolume;
  Range range_ImpactPitch;
  Range range_ScrapeVolume;
  Range range_ScrapePitch;
  /// How many copies of one impact clip may sound at once.
  int maxIterations = 3;

  /// Target volume of the scrape.
  float scrapeVolume = 0;
  /// Contacts tracked for the scrape, one per touching collider, with their remaining life in
  /// physics steps (same index).
  std::vector<engine::ContactPoint2D> contacts;
  std::vector<int> contactsCounter;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnCollisionStay2D(const engine::Collision2D& collision) override;
  void OnCollisionExit2D(const engine::Collision2D& collision) override;

  /// The angle factor of a linear impact: 1 for a hit along the normal, 0.78 at 45 degrees, 0
  /// for a grazing one. `velocity` is the body's velocity before the hit.
  static float AngleFactor(Vector2 velocity, Vector2 normal);

  engine::AudioSource* scrapeSource() const { return scrapeSrc.get(); }
  float scrapeTargetPitch() const { return scrapePitch; }

 private:
  void ImpactTest(const engine::Collision2D& collision, bool enter);
  void PlayImpact(float volume, float pitch, const char* kind, float change);
  void TrackContacts(const engine::Collision2D& collision);
  void UpdateScrapeTarget();
  void AgeContacts();

  engine::Ref<engine::Rigidbody2D> rb;
  Vector2 oldLinearVelocity;
  float oldAngularVelocity = 0;
  float camDist = 0;
  float orthoSize = 5;
  float impactTimer = 0;
  float lastImpactVolume = 0;
  float scrapePitch = 1;
  /// The scrape's faded volume before the master volume is applied.
  float scrapeLevel = 0;
  engine::Ref<engine::AudioSource> scrapeSrc;
};

}  // namespace game

template <>
struct engine::EnumNames<game::PhysSound::ImpactType> {
  using T = game::PhysSound::ImpactType;
  static constexpr std::pair<T, const char*> names[] = {
      {T::AngleImpact, "AngleImpact"},
      {T::LinearImpact, "LinearImpact"},
      {T::AllImpact, "AllImpact"},
  };
};
