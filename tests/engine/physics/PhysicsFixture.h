/*
 * Builds small physics scenes for the tests and steps them by hand at a fixed rate. SetUp creates
 * a scene and makes it active. The builders name no scene, so what they create lands in whichever
 * scene is active at that moment. They hand back the component a test works with, from which the
 * object and its other components can be reached. Simulate and world() read the `scene` pointer on
 * each call, so a test that resets the engine midway must assign `scene` again before using
 * either.
 */
#pragma once
// The fixture of the physics tests: a fresh engine with one current scene per test, builders
// for the usual bodies, and a probe component that counts the contact callbacks its object gets.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace physicstest {

/// Counts contact callbacks and journals their order ("+T" enter, "=T" stay, "-T" exit for
/// triggers; C for collisions). Actions run inside the callbacks.
class ContactProbe : public engine::Component {
 public:
  int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
  int collisionEnter = 0, collisionStay = 0, collisionExit = 0;
  std::vector<std::string> journal;
  // Holds the latest collision only; a second enter overwrites it.
  engine::Collision2D lastEnter;
  // Both hooks are optional: an empty std::function tests false and is skipped.
  std::function<void(engine::Collider2D*)> onTriggerEnter;
  std::function<void(const engine::Collision2D&)> onCollisionEnter;

  void OnTriggerEnter2D(engine::Collider2D* other) override {
    ++triggerEnter;
    journal.push_back("+T");
    // The hook runs last, so it already finds its own event in the counter and the journal.
    if (onTriggerEnter) onTriggerEnter(other);
  }
  void OnTriggerStay2D(engine::Collider2D*) override {
    ++triggerStay;
    journal.push_back("=T");
  }
  void OnTriggerExit2D(engine::Collider2D*) override {
    ++triggerExit;
    journal.push_back("-T");
  }
  void OnCollisionEnter2D(const engine::Collision2D& c) override {
    ++collisionEnter;
    // Stored before the hook runs, so the hook can read `lastEnter` too.
    lastEnter = c;
    journal.push_back("+C");
    if (onCollisionEnter) onCollisionEnter(c);
  }
  void OnCollisionStay2D(const engine::Collision2D&) override {
    ++collisionStay;
    journal.push_back("=C");
  }
  void OnCollisionExit2D(const engine::Collision2D&) override {
    ++collisionExit;
    journal.push_back("-C");
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  // Sixty steps make one simulated second, so Simulate(90) covers 1.5 s.
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override {
    // Settings changed by an earlier test, such as gravity or the layer matrix, must not leak into
    // this one.
    engine::Engine::Reset();
    engine::Log::SetQuiet(true);
    scene = engine::Engine::Get().scenes().CreateScene("Main");
    engine::Engine::Get().scenes().SetActiveScene(scene);
  }
  void TearDown() override {
    engine::Engine::Reset();
    // Lifted only after the reset, so quiet mode still covers the teardown.
    engine::Log::SetQuiet(false);
  }

  // `at` is a local position: relative to `parent` when there is one, a world position otherwise.
  // z is set to 0.
  engine::GameObject* Spawn(const std::string& name, engine::Vector2 at, engine::Transform* parent = nullptr) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform()->SetLocalPosition({at.x, at.y, 0});
    return go;
  }
  /// A static box collider, e.g. the floor: width x height centred at `at`.
  engine::BoxCollider2D* StaticBox(const std::string& name, engine::Vector2 at, engine::Vector2 size, int layer = 0) {
    engine::GameObject* go = Spawn(name, at);
    // Set before the collider is added, so the collider is created on an object already in its
    // final layer.
    go->layer = layer;
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->SetSize(size);
    return box;
  }
  /// A floor whose top surface is at y = top.
  engine::BoxCollider2D* Floor(float top = 0.0f, int layer = 0) {
    // The box is 1 high, so its centre lies half a unit below the surface: top = 0 gives a centre
    // at -0.5 and a box from y = -1 to 0, reaching from x = -20 to 20.
    return StaticBox("Floor", {0, top - 0.5f}, {40, 1}, layer);
  }
  // Returns the body; tests fetch the collider with GetComponent. A ball at rest on Floor(0) has
  // its centre at y = radius, 0.25 by default.
  engine::Rigidbody2D* Ball(const std::string& name, engine::Vector2 at, float radius = 0.25f, int layer = 0) {
    engine::GameObject* go = Spawn(name, at);
    go->layer = layer;
    auto* rb = go->AddComponent<engine::Rigidbody2D>();
    go->AddComponent<engine::CircleCollider2D>()->SetRadius(radius);
    return rb;
  }
  engine::Rigidbody2D* Crate(const std::string& name, engine::Vector2 at, engine::Vector2 size = {1, 1}) {
    engine::GameObject* go = Spawn(name, at);
    // The body is in place before the collider joins the object, the same order as in Ball.
    auto* rb = go->AddComponent<engine::Rigidbody2D>();
    go->AddComponent<engine::BoxCollider2D>()->SetSize(size);
    return rb;
  }
  // Takes a component and adds the probe to its object, so what a builder returned can be passed
  // straight in. Each call adds another probe.
  template <class T>
  static T* Probe(engine::Component* on) {
    return on->gameObject()->AddComponent<T>();
  }
  static ContactProbe* Probe(engine::Component* on) { return on->gameObject()->AddComponent<ContactProbe>(); }

  void Simulate(int steps, engine::Scene* in = nullptr) {
    // Steps one scene only; other scenes stand still unless they are passed as `in`.
    for (int i = 0; i < steps; ++i) (in ? in : scene)->Simulate(kDt);
  }
  engine::PhysicsWorld2D* world(engine::Scene* of = nullptr) const {
    return engine::PhysicsWorld2D::Of(of ? of : scene);
  }

  // Not owned here: the scene belongs to the engine.
  engine::Scene* scene = nullptr;
};

inline ::testing::AssertionResult Near(engine::Vector2 actual, engine::Vector2 expected, float tolerance) {
  if (engine::Vector2::Distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual.ToString() << " is not within " << tolerance << " of "
                                       << expected.ToString();
}

}  // namespace physicstest
