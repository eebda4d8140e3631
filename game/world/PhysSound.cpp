/*
 * Compares a body's speed and spin before and after a collision to play impact sounds, and drives
 * one looping source for scraping. FixedUpdate stores the motion that the collision callbacks
 * later compare with. The stay callback also refreshes the tracked contacts and sets a target
 * volume and pitch, which Update approaches frame by frame. Linear and angular impacts share one
 * lock timer and one loudness threshold, so either can hold back the other.
 */
#include "game/world/PhysSound.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "game/audio/Sound.h"
#include "game/toolkit/ExtensionMethod.h"
#include "game/toolkit/Sys.h"

namespace game {

using engine::Vector2;

void PhysSound::Reflect(engine::TypeBuilder<PhysSound>& t) {
  t.Field("impactType", &PhysSound::impactType)
      .Field("clips_Impact", &PhysSound::clips_Impact).MaxCount(64)
      .Field("clip_scrape", &PhysSound::clip_scrape)
      .Field("range_ImpactVolume", &PhysSound::range_ImpactVolume).Limits(0, 4)
      .Field("range_ImpactPitch", &PhysSound::range_ImpactPitch).Limits(0.05, 4)
      .Field("range_ScrapeVolume", &PhysSound::range_ScrapeVolume).Limits(0, 4)
      .Field("range_ScrapePitch", &PhysSound::range_ScrapePitch).Limits(0.05, 4)
      .Field("maxIterations", &PhysSound::maxIterations).Limits(1, 32);
}

void PhysSound::Awake() { rb = GetComponent<engine::Rigidbody2D>(); }

void PhysSound::Start() {
  if (clips_Impact.empty())
    engine::Log::Error(gameObject()->ContentPlace() + ": PhysSound: clips_Impact is empty; no impact sounds");
  if (!rb) engine::Log::Error(gameObject()->ContentPlace() + ": PhysSound: no Rigidbody2D on the object; no sounds");
  if (maxIterations < 1) {
    // Sound.Play would refuse every copy: the impacts would be silent for a typing slip.
    engine::Log::Error(gameObject()->ContentPlace() + ": PhysSound: maxIterations: must be 1 or more, got " +
                       std::to_string(maxIterations) + "; 1 is used");
    maxIterations = 1;
  }
  if (clip_scrape) {
    // The source stays silent and stopped until UpdateScrapeTarget starts it and Update raises its
    // volume.
    engine::AudioSource* src = gameObject()->AddComponent<engine::AudioSource>();
    src->playOnAwake = false;
    src->SetClip(clip_scrape);
    src->SetLoop(true);
    src->SetVolume(0);
    scrapeSrc = src;
  }
  scrapeVolume = 0;
  scrapePitch = 1;
  contacts.clear();
  contactsCounter.clear();
}

void PhysSound::FixedUpdate() {
  if (rb) {
    oldLinearVelocity = rb->velocity();
    oldAngularVelocity = std::fabs(rb->angularVelocity());
  }
  // Without a camera nothing is far: the body is heard as if it were in view.
  if (const engine::Camera* camera = engine::Camera::main()) {
    camDist = Vector2::Distance(Vector2(transform()->position()), Vector2(camera->transform()->position()));
    orthoSize = camera->orthographicSize;
  } else {
    camDist = 0;
  }
  AgeContacts();
}

void PhysSound::AgeContacts() {
  // Going backwards, an erase shifts only entries already visited; both lists are cut at the same
  // index to stay paired.
  for (size_t i = contacts.size(); i-- > 0;) {
    if (--contactsCounter[i] > 0) continue;
    contacts.erase(contacts.begin() + static_cast<std::ptrdiff_t>(i));
    contactsCounter.erase(contactsCounter.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

float PhysSound::AngleFactor(Vector2 velocity, Vector2 normal) {
  float a = 0;
  // With no speed or no normal the angle stays 0, which counts as a full head-on hit.
  if (velocity.magnitude() > 0 && normal.magnitude() > 0) a = Vector2::Angle(velocity.normalized(), normal);
  a = std::fmod(a, 180.0f);
  // Angles of 0 and 180 give t = 0, 45 and 135 give 0.5, and 90 gives 1, so the normal's sign does
  // not matter.
  const float t = 1.0f - std::fabs(a - 90.0f) / 90.0f;
  return Sys::WaveLerp(1.0f, 0.78f, 0.0f, t);
}

void PhysSound::ImpactTest(const engine::Collision2D& collision, bool enter) {
  if (!rb) return;
  const float now = engine::Time::time();
  // Magnitudes are compared, not vectors: going from 6 to 2 units/s gives 4, whatever the
  // direction.
  const float dv = std::fabs(rb->velocity().magnitude() - oldLinearVelocity.magnitude());
  const float dw = std::fabs(std::fabs(rb->angularVelocity()) - oldAngularVelocity);
  const Vector2 normal = collision.contacts.empty() ? Vector2() : collision.contacts[0].normal;
  const float k = AngleFactor(oldLinearVelocity, normal);
  const float fade = Sys::GetCameraFadeVolume(transform());
  const float linear = range_ImpactVolume.Lerp(dv / 5.0f) * k * fade;
  const float angular =
      impactType == ImpactType::LinearImpact ? 0.0f : range_ImpactVolume.Lerp(dw / 100.0f) * fade;
  const bool near = camDist < orthoSize * 3.0f;
  // The strict comparisons here and in the angular test let at most one of the two play in a
  // single call.
  if (linear > 0.1f && linear > angular && near) {
    if (now > impactTimer || linear > lastImpactVolume) {
      PlayImpact(linear, range_ImpactPitch.Lerp(oldLinearVelocity.magnitude() / 15.0f),
                 enter ? "linear enter: " : "linear stay: ", dv);
      impactTimer = now + kLockTime;
      // An impact at 0.5 stores 0.8, so until the lock ends the next one must be louder than 0.8,
      // even an angular one.
      lastImpactVolume = linear + 0.3f;
    }
  }
  if (angular > 0.1f && linear < angular && near && impactType != ImpactType::LinearImpact) {
    if (now > impactTimer || angular > lastImpactVolume) {
      PlayImpact(angular, range_ImpactPitch.Lerp(oldAngularVelocity / 110.0f), enter ? "ang enter: " : "ang stay: ", dw);
      impactTimer = now + kLockTime;
      lastImpactVolume = angular + 0.2f;
    }
  }
}

void PhysSound::PlayImpact(float volume, float pitch, const char* kind, float change) {
  if (clips_Impact.empty()) return;
  Sound* sound = Sound::Play(ExtensionMethod::GetRandom(clips_Impact), maxIterations);
  sound->SetVolume(volume);
  sound->SetPitch(pitch);
  sound->SetName(kind + std::to_string(change));
}

void PhysSound::TrackContacts(const engine::Collision2D& collision) {
  for (const engine::ContactPoint2D& p : collision.contacts) {
    const engine::Collider2D* other = p.collider.get();
    // Contacts already added from this same collision are found too, so a collider touching at
    // several points gets one entry.
    auto same = std::find_if(contacts.begin(), contacts.end(),
                             [other](const engine::ContactPoint2D& c) { return c.collider.get() == other; });
    if (same != contacts.end()) {
      contactsCounter[static_cast<size_t>(same - contacts.begin())] = kContactLife;
    } else {
      contacts.push_back(p);
      contactsCounter.push_back(kContactLife);
    }
  }
}

void PhysSound::UpdateScrapeTarget() {
  if (!rb) return;
  const Vector2 own = rb->velocity();
  float s = 0;
  for (const engine::ContactPoint2D& c : contacts) {
    // The fastest relative motion among the tracked contacts sets the scrape; a contact without a
    // body counts as standing still.
    const Vector2 other = c.rigidbody ? c.rigidbody->velocity() : Vector2();
    s = std::max(s, (own - other).magnitude());
  }
  if (!scrapeSrc || !scrapeSrc->enabled() || !clip_scrape) return;
  // The body's own speed opens the scrape, while the relative speed shapes it: s = 6 gives u =
  // 0.5.
  if (own.magnitude() > 1.0f) {
    if (!scrapeSrc->isPlaying()) scrapeSrc->Play();
    const float u = (s - 1.0f) * 0.1f;
    scrapeVolume = range_ScrapeVolume.Lerp(u) * Sys::GetCameraFadeVolume(transform());
    scrapePitch = range_ScrapePitch.Lerp(u);
  } else {
    scrapeVolume = 0;
  }
}

void PhysSound::OnCollisionEnter2D(const engine::Collision2D& collision) { ImpactTest(collision, true); }

void PhysSound::OnCollisionStay2D(const engine::Collision2D& collision) {
  ImpactTest(collision, false);
  TrackContacts(collision);
  UpdateScrapeTarget();
}

void PhysSound::OnCollisionExit2D(const engine::Collision2D& collision) {
  (void)collision;
  // Another contact still touching can raise the target again through its next stay callback.
  scrapeVolume = 0;
}

void PhysSound::Update() {
  if (!clip_scrape || !scrapeSrc) return;
  const float step = 5.0f * engine::Time::deltaTime();
  // The level is kept apart from the source's volume, because reading that back would apply the
  // master volume again every frame.
  scrapeLevel = engine::Mathf::MoveTowards(scrapeLevel, scrapeVolume, step);
  scrapeSrc->SetVolume(scrapeLevel * Sound::mainVolume);
  scrapeSrc->SetPitch(engine::Mathf::MoveTowards(scrapeSrc->pitch(), scrapePitch, step));
  // The test sees the volume after the master is applied, so a master volume of 0 also stops the
  // loop and resets the level.
  if (scrapeSrc->volume() < 0.01f) {
    scrapeLevel = 0;
    scrapeSrc->SetVolume(0);
    if (scrapeSrc->isPlaying()) scrapeSrc->Stop();
  }
}

}  // namespace game
