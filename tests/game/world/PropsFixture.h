#pragma once
// The fixture of the portal, impact-sound, props and grass tests: a fresh engine with a level scene whose world steps
// every physics tick, the null audio backend, a main camera at (0, 0, -10), a sound registry
// holding the portal's clip, and builders for the bodies and balls the tests throw around.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "game/audio/Sound.h"
#include "game/ball/Player.h"
#include "game/core/Data.h"
#include "game/core/Globals.h"
#include "game/core/State.h"
#include "tests/game/support/HeadlessGame.h"

namespace worldtest {

using engine::Vector2;
using engine::Vector3;

class PropsWorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gamesupport::RegisterTypes();
    engine::Engine::Reset();
    engine::Log::SetQuiet(true);
    engine::Engine::Get().hooks.render = [] { engine::AudioSystem::Update(); };
    engine::AudioSystem::Init(true);
    scene = engine::Engine::Get().scenes().CreateScene("LevelScene_Test");
    scene->autoSimulation = true;
    engine::Engine::Get().scenes().SetActiveScene(scene);
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    camera = cam->AddComponent<engine::Camera>();
    auto* data = engine::GameObject::Create("Data")->AddComponent<game::Data>();
    data->soundCollection = {{"Effector_Portal", {portalClip}}};
    data->BuildTables();
    game::Globals::gameState = game::State::gameStarted;
  }
  void TearDown() override {
    engine::Engine::Get().hooks.render = nullptr;
    engine::Engine::Reset();
    engine::Log::SetQuiet(false);
  }

  static void Step(int frames = 1) { engine::Engine::Get().Step(frames); }
  static int StepUntil(const std::function<bool()>& done, int limit) { return gamesupport::StepFramesUntil(done, limit); }
  static void ZeroGravity() { engine::Physics2D::SetGravity({0, 0}); }

  /// A dynamic circle body at `at`, moving with `velocity`, no gravity of its own.
  static engine::Rigidbody2D* Body(Vector2 at, Vector2 velocity = {}, float radius = 0.1f) {
    engine::GameObject* go = engine::GameObject::Create("Body");
    go->transform()->SetPosition({at.x, at.y, 0});
    go->AddComponent<engine::CircleCollider2D>()->SetRadius(radius);
    auto* rb = go->AddComponent<engine::Rigidbody2D>();
    rb->SetVelocity(velocity);
    return rb;
  }
  /// A static box of `size` centred at `at`.
  static engine::BoxCollider2D* Box(Vector2 at, Vector2 size, int layer = 8) {
    engine::GameObject* go = engine::GameObject::Create("Box");
    go->layer = layer;
    go->transform()->SetPosition({at.x, at.y, 0});
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->SetSize(size);
    return box;
  }
  /// A ball built as a level builds it, active, every node moving with `velocity`.
  static game::Player* Ball(Vector2 at, Vector2 velocity) {
    engine::GameObject* go = engine::GameObject::Create("Player");
    go->transform()->SetPosition({at.x, at.y, 0});
    auto* player = go->AddComponent<game::Player>();
    player->radius = 0.4f;
    Step();
    player->Activate();
    for (auto& node : player->list_FrameElements) node->rigidBody2D->SetVelocity(velocity);
    return player;
  }

  /// Players of `clip` that appeared since the last call (each play makes its own player).
  std::vector<game::Sound*> NewPlays(const std::shared_ptr<engine::AudioClip>& clip) {
    std::vector<game::Sound*> plays;
    for (const auto& s : game::Sound::soundCollection)
      if (s && s->id == game::Sound::IdOf(*clip) && seen.insert(s->GetInstanceID()).second) plays.push_back(s.get());
    return plays;
  }
  /// A clip of `seconds` of a steady tone.
  static std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float seconds) {
    return std::make_shared<engine::AudioClip>(name, std::vector<int16_t>(static_cast<size_t>(seconds * 44100), 900), 1,
                                               44100);
  }

  engine::Scene* scene = nullptr;
  engine::Camera* camera = nullptr;
  std::shared_ptr<engine::AudioClip> portalClip = Clip("portal", 0.02f);
  std::set<uint64_t> seen;
};

}  // namespace worldtest
