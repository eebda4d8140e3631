// bench_skin: what the ball's skin and the rocks cost. "SkinPass" is the per-frame skin pass of
// a default ball at rest (outline, corner cutting, rim walk, mesh upload); "RockBuild" meshes one
// rock the size of a level's ground slab (done once per rock at level load, so it counts towards
// the 5 ms load goal); "TrailBuild" turns a 30-unit recorded path into its dot mesh (at a stop).

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/reflect/TypeInfo.h"
#include "game/GameTypes.h"
#include "game/ball/DotTrail.h"
#include "game/ball/Player.h"
#include "game/ball/PlayerSkin.h"
#include "game/scenery/RockProcedural.h"

namespace {

using engine::Engine;
using engine::Vector2;

void FreshScene() {
  game::RegisterGameTypes(engine::TypeRegistry::Get());
  benchsupport::FreshLevelScene();
}

void BM_SkinPass(benchmark::State& state) {
  FreshScene();
  engine::GameObject* go = engine::GameObject::Create("Player");
  engine::GameObject* skin = engine::GameObject::Create("Skin", go->transform());
  skin->AddComponent<engine::MeshFilter>();
  skin->AddComponent<engine::MeshRenderer>();
  auto* ball = go->AddComponent<game::Player>();
  ball->playerSkin = skin;
  Engine::Get().Step(2);
  for (auto _ : state) {
    ball->skin->UpdateSkin();
    benchmark::DoNotOptimize(skin->GetComponent<engine::MeshFilter>()->drawMesh()->revision());
  }
  Engine::Reset();
}
BENCHMARK(BM_SkinPass)->Unit(benchmark::kMicrosecond);

void BM_RockBuild(benchmark::State& state) {
  FreshScene();
  engine::GameObject* go = engine::GameObject::Create("Ground");
  go->AddComponent<engine::PolygonCollider2D>()->SetPath(0, {{-1.6f, -3.4f}, {8.6f, -3.5f}, {8.6f, -2.7f}, {-1.6f, -2.3f}});
  go->AddComponent<engine::MeshFilter>();
  auto* rock = go->AddComponent<game::RockProcedural>();
  Engine::Get().Step(1);
  for (auto _ : state) rock->OnColliderUpdate();
  state.counters["vertices"] = static_cast<double>(rock->lastMesh()->vertexCount());
  Engine::Reset();
}
BENCHMARK(BM_RockBuild)->Unit(benchmark::kMicrosecond);

void BM_TrailBuild(benchmark::State& state) {
  std::vector<Vector2> path;
  for (int i = 0; i < 120; ++i) path.push_back({0.25f * i, 0.5f * std::sin(0.1f * i)});
  for (auto _ : state)
    benchmark::DoNotOptimize(game::DotTrail::BuildMesh(path, 0.2f, 0.04f, engine::Color::white()));
}
BENCHMARK(BM_TrailBuild)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
