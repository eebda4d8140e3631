// Engine benchmarks. Instantiate: copying a 200-object template tree whose components refer to
// each other and to one object outside the tree, the way a level copy does.
// Frame: an empty frame, and a frame of 2,000 objects with one per-frame component each.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/CoreTypes.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Reflect.h"

namespace {

using namespace engine;

class BenchNode : public Component {
 public:
  WOBBLE_COMPONENT(BenchNode)
  float value = 0;
  Vector3 offset;
  Color tint;
  Ref<GameObject> up;        // the parent: inside, remapped
  Ref<BenchNode> previous;   // a sibling: inside, remapped
  Ref<GameObject> world;     // outside the tree: kept
  std::vector<Ref<Transform>> path;
};

void BenchNode::Reflect(TypeBuilder<BenchNode>& t) {
  t.Field("value", &BenchNode::value)
      .Field("offset", &BenchNode::offset)
      .Field("tint", &BenchNode::tint)
      .Field("up", &BenchNode::up)
      .Field("previous", &BenchNode::previous)
      .Field("world", &BenchNode::world)
      .Field("path", &BenchNode::path);
}

/// A root with `groups` children of `perGroup` leaves each: 1 + groups * (1 + perGroup) objects.
/// Every node refers to its parent, its previous sibling, the root's and its own Transform, and
/// one object outside the tree.
GameObject* BuildTree(int groups, int perGroup, GameObject* world) {
  GameObject* root = GameObject::Create("Root");
  Engine::Get().scenes().MoveGameObjectToScene(root, Engine::Get().scenes().templates());
  auto node = [&](GameObject* go, GameObject* parent, BenchNode* previous) {
    auto* n = go->AddComponent<BenchNode>();
    n->value = 1.5f;
    n->offset = {1, 2, 3};
    n->up = parent;
    n->previous = previous;
    n->world = world;
    n->path = {Ref<Transform>(root->transform()), Ref<Transform>(go->transform())};
    return n;
  };
  node(root, nullptr, nullptr);
  for (int g = 0; g < groups; ++g) {
    GameObject* group = GameObject::Create("Group", root->transform());
    group->transform()->SetLocalPosition({static_cast<float>(g), 0, 0});
    BenchNode* previous = node(group, root, nullptr);
    for (int i = 0; i < perGroup; ++i) {
      GameObject* leaf = GameObject::Create("Leaf", group->transform());
      leaf->transform()->SetLocalPosition({0, static_cast<float>(i), 0});
      previous = node(leaf, group, previous);
    }
  }
  return root;
}

void BM_Instantiate200(benchmark::State& state) {
  Engine::Reset();
  RegisterCoreTypes(TypeRegistry::Get());
  TypeRegistry::Get().Register<BenchNode>();
  Engine::Get().scenes().SetActiveScene(Engine::Get().scenes().CreateScene("Bench"));
  GameObject* world = GameObject::Create("World");
  GameObject* original = BuildTree(11, 17, world);  // 1 + 11 * 18 = 199 objects
  GameObject::Create("Extra", original->transform())->AddComponent<BenchNode>()->world = world;  // 200
  for (auto _ : state) {
    GameObject* copy = Instantiate(original);
    benchmark::DoNotOptimize(copy);
    state.PauseTiming();
    Object::DestroyImmediate(copy);
    state.ResumeTiming();
  }
  state.counters["objects"] = 200;
  Engine::Reset();
}
BENCHMARK(BM_Instantiate200)->Unit(benchmark::kMicrosecond);

// ---- the frame ----

/// One per-frame component: the smallest real work, so the frame's dispatch is what is measured.
class BenchTicker : public Component {
 public:
  void Update() override { value += Time::deltaTime(); }
  float value = 0;
};

void BM_FrameEmpty(benchmark::State& state) {
  Engine::Reset();
  for (auto _ : state) Engine::Get().Step(1);
  Engine::Reset();
}
BENCHMARK(BM_FrameEmpty);

/// A frame of N objects with one BenchTicker each. Every frame sends each component its
/// FixedUpdate (one tick per headless frame), Update and LateUpdate.
void BM_FrameComponents(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Engine::Reset();
  for (int i = 0; i < count; ++i) GameObject::Create("Ticker")->AddComponent<BenchTicker>();
  Engine::Get().Step(1);  // the Starts
  for (auto _ : state) Engine::Get().Step(1);
  // Time per component per frame, and per moment sent (three a frame).
  state.counters["per_component"] =
      benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["per_call"] =
      benchmark::Counter(3.0 * count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  Engine::Reset();
}
BENCHMARK(BM_FrameComponents)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
