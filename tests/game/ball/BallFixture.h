#pragma once
// The fixture of the ball tests: a fresh engine with a level scene whose world steps every
// physics tick, balls built the way a level builds them (a Player on an object, built before its
// first frame), a reader for the ball's private state, and helpers over its nodes.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/EngineTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/audio/AudioTypes.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/DistanceJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/SpringJoint2D.h"
#include "engine/reflect/CoreTypes.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UITypes.h"
#include "game/GameTypes.h"
#include "game/ball/Player.h"
#include "game/ball/SoftbodyNode.h"
#include "game/core/Globals.h"
#include "game/core/State.h"
#include "tests/game/support/HeadlessGame.h"

namespace game {

/// Reads the ball's private state (a friend of Player).
class PlayerTestAccess {
 public:
  static float fixedTime(const Player& p) { return p.fixedTime; }
  static int fixedFrame(const Player& p) { return p.fixedFrame; }
  static bool isActive(const Player& p) { return p.isActive; }
  static bool isBounce(const Player& p) { return p.isBounce; }
  static bool isSoundPlayed(const Player& p) { return p.isSoundPlayed; }
  static bool isBaloonFlight(const Player& p) { return p.isBaloonFlight; }
  static bool isBigSize(const Player& p) { return p.isBigSize; }
  static bool isDrowning(const Player& p) { return p.isDrowning; }
  static bool isSoftness(const Player& p) { return p.isSoftness; }
  static bool isWeightless(const Player& p) { return p.isWeightless; }
  static float startTimeBigSize(const Player& p) { return p.startTimeBigSize; }
  static float startTimeSoftness(const Player& p) { return p.startTimeSoftness; }
  static float defaultRadius(const Player& p) { return p.defaultRadius; }
  static engine::Vector2 oldVelocity(const Player& p) { return p.oldVelocity; }
};

}  // namespace game

namespace balltest {

using engine::Vector2;
using engine::Vector3;
using game::Player;
using game::PlayerTestAccess;
using Access = game::PlayerTestAccess;

class BallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gamesupport::RegisterTypes();  // also hooks the process-wide lists' resets into Engine::Reset
    engine::Engine::Reset();
    engine::Log::SetQuiet(true);
    scene = engine::Engine::Get().scenes().CreateScene("LevelScene_Test");
    scene->autoSimulation = true;
    engine::Engine::Get().scenes().SetActiveScene(scene);
  }
  void TearDown() override {
    engine::Engine::Reset();
    engine::Log::SetQuiet(false);
  }

  /// A ball at `at`, built (its Start ran) and one physics tick old.
  Player* Ball(Vector2 at = {0, 0}, float radius = 0.4f, int details = 10, const std::string& name = "Player") {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetPosition({at.x, at.y, 0});
    Player* player = go->AddComponent<Player>();
    player->radius = radius;
    player->details = details;
    Step();
    return player;
  }
  /// A static box of `size` centred at `at`.
  engine::BoxCollider2D* Box(Vector2 at, Vector2 size, int layer = 0, bool trigger = false) {
    engine::GameObject* go = engine::GameObject::Create("Box");
    go->layer = layer;
    go->transform()->SetPosition({at.x, at.y, 0});
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return box;
  }
  /// Whole frames of 1/60 s: each is one physics tick (ball step, then the world's step).
  static void Step(int frames = 1) { engine::Engine::Get().Step(frames); }
  static void ZeroGravity() { engine::Physics2D::SetGravity({0, 0}); }

  static Player::FrameElement& Node(Player* p, int i) { return *p->list_FrameElements[static_cast<size_t>(i)]; }
  static engine::Rigidbody2D* Body(Player* p, int i) { return Node(p, i).rigidBody2D.get(); }
  static void SetAllVelocities(Player* p, Vector2 v) {
    for (auto& node : p->list_FrameElements) node->rigidBody2D->SetVelocity(v);
  }
  /// Worst gap between a node's outer edge and the ball's radius around the barycenter, as a
  /// share of the radius.
  static float Roundness(Player* p, float radius) {
    const Vector2 c(p->GetBarycenter());
    float worst = 0;
    for (auto& node : p->list_FrameElements)
      worst = std::max(worst, std::fabs(Vector2::Distance(node->rigidBody2D->position(), c) + 0.1f - radius));
    return worst / radius;
  }
  static float MeanNodeDistance(Player* p) {
    const Vector2 c(p->GetBarycenter());
    float sum = 0;
    for (auto& node : p->list_FrameElements) sum += Vector2::Distance(node->rigidBody2D->position(), c);
    return sum / static_cast<float>(p->list_FrameElements.size());
  }

  engine::Scene* scene = nullptr;
};

inline ::testing::AssertionResult Near(Vector2 actual, Vector2 expected, float tolerance = 1e-6f) {
  if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual.ToString() << " is not within " << tolerance << " of "
                                       << expected.ToString();
}

}  // namespace balltest
