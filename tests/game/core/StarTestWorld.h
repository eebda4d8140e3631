#pragma once
// A level copy for the star and finish tests: a real level scene with its own Box2D world
// stepped by the frame loop, the real star and finish prefabs, the registry filled from the real
// sound content, and a probe body that stands in for a ball node. The probe is moved by
// placing it (a teleport the world follows), so each touch is one trigger contact on the next
// physics tick, frame by frame.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/AssetDatabase.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/reflect/CoreTypes.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/RenderTypes.h"
#include "game/GameTypes.h"
#include "game/audio/Sound.h"
#include "game/core/Data.h"
#include "game/core/Finish.h"
#include "game/core/GameController.h"
#include "game/core/Globals.h"
#include "game/core/Level.h"
#include "game/core/Star.h"
#include "tests/game/support/HeadlessGame.h"

namespace startest {

using engine::GameObject;
using engine::Vector2;

using gamesupport::Frames;

class StarWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    engine::RegisterCoreTypes(registry);
    engine::RegisterPhysicsTypes(registry);
    engine::RegisterRenderTypes(registry);
    engine::RegisterAudioTypes(registry);
    game::RegisterGameTypes(registry);
    engine::Engine::Reset();
    engine::AssetDatabase::Get().SetContentRoot(WOBBLE_CONTENT_DIR);
    engine::Engine::Get().hooks.render = [] { engine::AudioSystem::Update(); };
    engine::AudioSystem::Init(true);
    scene = engine::Engine::Get().scenes().CreateScene("LevelScene_test");
    scene->autoSimulation = true;

    engine::Engine::Get().BeginBatch();
    auto* data = GameObject::Create("Data")->AddComponent<game::Data>();
    data->soundCollectionFile = "sounds.json";
    controller = GameObject::Create("GameController")->AddComponent<game::GameController>();
    root = GameObject::Create("Level");
    level = root->AddComponent<game::Level>();
    level->id = 1;
    engine::Engine::Get().EndBatch();
    game::Globals::gameState = game::State::gameStarted;
  }
  void TearDown() override {
    engine::Engine::Get().hooks.render = nullptr;
    engine::Engine::Reset();
  }

  static void Step(int frames = 1) { engine::Engine::Get().Step(frames); }

  /// A copy of a star or finish prefab under the level root at `at`.
  GameObject* Add(const char* prefab, Vector2 at) {
    GameObject* made = engine::Instantiate(engine::ContentLoader::LoadPrefab(prefab), engine::Vector3(at), 0.0f,
                                           root->transform());
    EXPECT_TRUE(made) << prefab;
    return made;
  }
  game::Star* AddStar(const char* prefab, Vector2 at) { return Add(prefab, at)->GetComponent<game::Star>(); }
  game::Finish* AddFinish(Vector2 at) { return Add("prefabs/Finish.json", at)->GetComponent<game::Finish>(); }

  /// A small dynamic body on `layer`, out of the way, that never sleeps and feels no gravity.
  GameObject* Probe(int layer) {
    GameObject* probe = GameObject::Create("Probe");
    probe->layer = layer;
    probe->transform()->SetPosition({-50, -50, 0});
    auto* body = probe->AddComponent<engine::Rigidbody2D>();
    body->SetGravityScale(0);
    body->SetSleepMode(engine::RigidbodySleepMode2D::NeverSleep);
    probe->AddComponent<engine::CircleCollider2D>()->SetRadius(0.1f);
    return probe;
  }
  /// Places the probe at `at` and runs one frame (one physics tick).
  static void Touch(GameObject* probe, Vector2 at) {
    probe->transform()->SetPosition(engine::Vector3(at));
    Step();
  }
  /// Takes the probe away again, so a later touch is a new contact.
  static void Leave(GameObject* probe) { Touch(probe, {-50, -50}); }

  /// Sound players made since the last call that play a clip of `group`, oldest first.
  std::vector<game::Sound*> NewSounds(const std::string& group) {
    std::set<int> ids;
    if (const game::ClipList* clips = game::Data::FindSound(group))
      for (const auto& clip : *clips) ids.insert(game::Sound::IdOf(*clip));
    std::vector<game::Sound*> out;
    for (const auto& ref : game::Sound::soundCollection) {
      game::Sound* s = ref.get();
      if (s && ids.count(s->id) && seen_.insert(s->GetInstanceID()).second) out.push_back(s);
    }
    return out;
  }

  engine::Scene* scene = nullptr;
  GameObject* root = nullptr;
  game::Level* level = nullptr;
  game::GameController* controller = nullptr;

 private:
  std::set<uint64_t> seen_;
};

}  // namespace startest
