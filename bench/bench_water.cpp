// bench_water: what water costs per physics tick. Two basins of rock, each holding a water body
// 10 units wide (100 columns) with a ball floating in it; each iteration is one headless frame of
// 1/60 s. "water:0" is the same scene with the basins dry (the balls rest on the bottom), so the
// difference is the water's share: its springs, both meshes, the trigger's strips rebuilt from the
// waves (a strip whenever one of its points has moved 0.02 units), and the buoyancy of every node inside. "WaterSurface" times one body's own tick alone
// while its surface is moving. The goal for a whole level tick is 150 us; water is one part of it.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/MeshFilter.h"
#include "game/GameTypes.h"
#include "game/ball/Player.h"
#include "game/core/Globals.h"
#include "game/core/State.h"
#include "game/world/Water.h"

namespace {

using engine::Engine;
using engine::Vector2;

void Wall(Vector2 min, Vector2 max) {
  engine::GameObject* go = engine::GameObject::Create("Rock");
  go->layer = game::Water::kWallLayer;
  go->transform()->SetPosition({(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, 0});
  go->AddComponent<engine::BoxCollider2D>()->SetSize({max.x - min.x, max.y - min.y});
}

game::Water* WaterBody(float x) {
  engine::GameObject* go = engine::GameObject::Create("Water");
  go->layer = 4;
  go->transform()->SetPosition({x, -1.0f, 0});
  go->transform()->SetLocalScale({9.0f, 2.0f, 1});
  auto* polygon = go->AddComponent<engine::PolygonCollider2D>();
  polygon->SetPoints({{-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}});
  polygon->SetIsTrigger(true);
  go->AddComponent<engine::MeshFilter>();
  auto* water = go->AddComponent<game::Water>();
  water->pressureFactor = 14.0f;
  return water;
}

/// Two basins 10 units wide, with water when `wet`, and a ball dropped into each.
std::vector<game::Water*> Setup(bool wet) {
  game::RegisterGameTypes(engine::TypeRegistry::Get());
  benchsupport::FreshLevelScene();
  std::vector<game::Water*> bodies;
  std::vector<game::Player*> balls;
  for (float centre : {-6.0f, 6.0f}) {
    Wall({centre - 6.0f, -3.0f}, {centre - 5.0f, 1.0f});
    Wall({centre + 5.0f, -3.0f}, {centre + 6.0f, 1.0f});
    Wall({centre - 6.0f, -3.0f}, {centre + 6.0f, -2.0f});
    if (wet) bodies.push_back(WaterBody(centre));
    engine::GameObject* go = engine::GameObject::Create("Player");
    go->transform()->SetPosition({centre, 1.5f, 0});
    balls.push_back(go->AddComponent<game::Player>());
  }
  Engine::Get().Step(1);
  for (game::Player* ball : balls) ball->Activate();
  game::Globals::gameState = game::State::gameStarted;
  Engine::Get().Step(60);  // fallen in, splashed, floating
  return bodies;
}

void BM_WaterFrame(benchmark::State& state) {
  Setup(state.range(0) != 0);
  for (auto _ : state) Engine::Get().Step(1);
  Engine::Reset();
}
BENCHMARK(BM_WaterFrame)->ArgName("water")->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_WaterSurface(benchmark::State& state) {
  std::vector<game::Water*> bodies = Setup(true);
  game::Water* water = bodies.front();
  int frame = 0;
  for (auto _ : state) {
    if (++frame % 120 == 0) water->Splash(50, -1.0f);  // keep the surface moving
    water->FixedUpdate();
  }
  Engine::Reset();
}
BENCHMARK(BM_WaterSurface)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
