// bench_ball: what the soft ball costs per physics tick. A default ball (ten jointed nodes) rests
// or rolls on a floor during a run; each iteration is one headless frame of 1/60 s: the ball's
// own step, the world's step with its contact callbacks, and the skin pass. "BallStep" times the
// ball's own step alone, on a rolling ball. The goal for a whole level tick is 150 us; the ball is one part of it.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/reflect/TypeInfo.h"
#include "game/GameTypes.h"
#include "game/ball/Player.h"
#include "game/core/Globals.h"
#include "game/core/State.h"

namespace {

using engine::Engine;

/// A level-like scene with a floor and a running ball; `roll` arms a long right rotation.
game::Player* Setup(bool roll) {
  game::RegisterGameTypes(engine::TypeRegistry::Get());
  benchsupport::FreshLevelScene();
  engine::GameObject* floor = engine::GameObject::Create("Floor");
  floor->transform()->SetPosition({0, -0.5f, 0});
  floor->AddComponent<engine::BoxCollider2D>()->SetSize({400, 1});
  engine::GameObject* go = engine::GameObject::Create("Player");
  go->transform()->SetPosition({0, 0.45f, 0});
  game::Player* ball = go->AddComponent<game::Player>();
  Engine::Get().Step(1);
  ball->Activate();
  game::Globals::gameState = game::State::gameStarted;
  Engine::Get().Step(120);  // landed and settled
  if (roll) ball->SetEffect_RightRotation(1e6f);
  return ball;
}

/// Keeps a rolling ball on the floor.
void KeepOnFloor(game::Player* ball) {
  if (ball->barycenter.x > 150) ball->Teleport({-150, ball->barycenter.y});
}

void BM_BallFrame(benchmark::State& state) {
  game::Player* ball = Setup(state.range(0) != 0);
  for (auto _ : state) {
    Engine::Get().Step(1);
    KeepOnFloor(ball);
  }
  Engine::Reset();
}
BENCHMARK(BM_BallFrame)->ArgName("rolling")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_BallStep(benchmark::State& state) {
  game::Player* ball = Setup(true);
  // Repeated on one world state (rolling, in contact with the floor): the world is not stepped,
  // so only the ball's own measuring, effects and forces are timed.
  for (auto _ : state) ball->FixedUpdate();
  Engine::Reset();
}
BENCHMARK(BM_BallStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
