// bench_physics: what the physics layer costs on top of Box2D. One scene — the soft ball's
// ring of ten jointed nodes, a 40-vertex concave rock, 20 loose boxes and a floor — is stepped
// for five seconds through the layer (PhysicsWorld2D::Step: syncing moved objects, Box2D's
// step, objects following their bodies, contact callbacks) and, in the same run, through a raw
// Box2D world holding copies of exactly the same bodies, shapes and joints.
//
// The last line, "physics layer / raw Box2D: R", gives R = the median time of the layer's
// repetitions over the median of raw Box2D's (goal: R <= 1.15). The line before it gives the
// same with a (doing nothing) contact listener on every body, so that every touching pair's
// callbacks are built and delivered: the layer's cost when the game listens everywhere.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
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
#include "engine/physics/DistanceJoint2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SpringJoint2D.h"

namespace {

using namespace engine;

constexpr float kDt = 1.0f / 60.0f;
constexpr int kSteps = 300;
constexpr int kNodes = 10;

// The layer's springs have no lower limit (Box2D floors it at its slop); copies get the same.
struct LowerLimit : b2DistanceJoint {
  static void Copy(const b2DistanceJoint* from, b2DistanceJoint* to) {
    to->*(&LowerLimit::m_minLength) = from->*(&LowerLimit::m_minLength);
  }
};

/// Hears every contact callback and does nothing with it.
class Listener final : public Component {
 public:
  void OnCollisionStay2D(const Collision2D& c) override { benchmark::DoNotOptimize(c.contactCount()); }
  void OnTriggerStay2D(Collider2D* other) override { benchmark::DoNotOptimize(other); }
};

GameObject* Spawn(const std::string& name, Vector2 at) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetLocalPosition({at.x, at.y, 0});
  return go;
}

void BuildBall(Vector2 at) {
  GameObject* ball = Spawn("Ball", at);
  auto material = std::make_shared<PhysicsMaterial2D>("Player", 0.6f);
  const float ring = 0.3f, step = 2 * Mathf::PI / kNodes;
  std::vector<Rigidbody2D*> nodes;
  for (int i = 0; i < kNodes; ++i) {
    GameObject* node = GameObject::Create("RB_" + std::to_string(i), ball->transform());
    node->layer = 6;
    node->transform()->SetLocalPosition({ring * std::sin(step * i), ring * std::cos(step * i), 0});
    node->transform()->SetLocalEulerAngles({0, 0, -360.0f * i / kNodes});
    auto* rb = node->AddComponent<Rigidbody2D>();
    rb->SetSleepMode(RigidbodySleepMode2D::NeverSleep);
    rb->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
    auto* circle = node->AddComponent<CircleCollider2D>();
    circle->SetRadius(0.1f);
    circle->SetSharedMaterial(material);
    nodes.push_back(rb);
  }
  const float chord = 2 * ring * std::sin(step / 2);
  const Vector2 k = Vector2(ring * std::sin(step), ring * (std::cos(step) - 1)).normalized() * chord;
  for (int i = 0; i < kNodes; ++i) {
    const int partner[3] = {(i + kNodes - 1) % kNodes, (i + kNodes / 2) % kNodes, (i + 1) % kNodes};
    const Vector2 anchor[3] = {k, {0, -2 * ring}, {-k.x, k.y}};
    for (int s = 0; s < 3; ++s) {
      auto* spring = nodes[i]->gameObject()->AddComponent<SpringJoint2D>();
      spring->SetAutoConfigureDistance(false);
      spring->SetConnectedBody(nodes[partner[s]]);
      spring->SetConnectedAnchor(anchor[s]);
      spring->SetFrequency(10);
      spring->SetDampingRatio(0.1f);
    }
    auto* rope = nodes[i]->gameObject()->AddComponent<DistanceJoint2D>();
    rope->SetAutoConfigureConnectedAnchor(false);
    rope->SetAutoConfigureDistance(false);
    rope->SetMaxDistanceOnly(true);
    rope->SetConnectedBody(nodes[partner[0]]);
    rope->SetDistance(chord);
    for (int j = i + 1; j < kNodes; ++j)
      Physics2D::IgnoreCollision(nodes[i]->GetComponent<Collider2D>(), nodes[j]->GetComponent<Collider2D>());
  }
}

/// The layer's scene: returns its world, every shape and joint built.
PhysicsWorld2D* BuildScene(bool listeners = false) {
  Engine::Reset();
  Log::SetQuiet(true);
  Scene* scene = Engine::Get().scenes().CreateScene("Bench");
  auto rockMaterial = std::make_shared<PhysicsMaterial2D>("Rock", 0.5f);
  GameObject* floor = Spawn("Floor", {0, -4});
  floor->AddComponent<BoxCollider2D>()->SetSize({30, 1});
  GameObject* rock = Spawn("Rock", {0, -1.5f});
  std::vector<Vector2> outline;
  for (int i = 0; i < 40; ++i) {
    const float a = 2 * Mathf::PI * i / 40;
    const float r = 2 + 0.6f * std::sin(7.0f * a) + 0.3f * std::cos(3.0f * a);
    outline.emplace_back(r * std::cos(a), r * std::sin(a) * 0.6f);
  }
  auto* rockShape = rock->AddComponent<PolygonCollider2D>();
  rockShape->SetPoints(outline);
  rockShape->SetSharedMaterial(rockMaterial);
  BuildBall({0.3f, 2});
  for (int i = 0; i < 20; ++i) {
    GameObject* box = Spawn("Box_" + std::to_string(i), {-4.0f + (i % 10) * 0.85f, 3.0f + (i / 10) * 0.9f});
    box->AddComponent<Rigidbody2D>();
    box->AddComponent<BoxCollider2D>()->SetSize({0.4f, 0.4f});
  }
  if (listeners)
    for (GameObject* root : scene->GetRootGameObjects())
      for (Rigidbody2D* rb : root->GetComponentsInChildren<Rigidbody2D>()) rb->gameObject()->AddComponent<Listener>();
  PhysicsWorld2D* world = PhysicsWorld2D::Of(scene);
  world->Flush();
  return world;
}

/// A plain Box2D world with copies of `from`'s bodies, shapes and joints, made in the same order
/// (bodies, then the shapes the way the layer built them: static colliders first), so both
/// worlds run the very same simulation. The ball's nodes skip each other through a collision
/// group instead of the layer's filter.
std::unique_ptr<b2World> CopyWorld(b2World& from) {
  auto to = std::make_unique<b2World>(from.GetGravity());
  std::vector<b2Body*> sources;
  for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) sources.push_back(b);
  std::reverse(sources.begin(), sources.end());  // Box2D lists newest first
  std::vector<std::pair<b2Body*, b2Body*>> copies;
  for (b2Body* src : sources) {
    b2BodyDef def;
    def.type = src->GetType();
    def.position = src->GetPosition();
    def.angle = src->GetAngle();
    def.linearVelocity = src->GetLinearVelocity();
    def.angularVelocity = src->GetAngularVelocity();
    def.linearDamping = src->GetLinearDamping();
    def.angularDamping = src->GetAngularDamping();
    def.gravityScale = src->GetGravityScale();
    def.allowSleep = src->IsSleepingAllowed();
    def.bullet = src->IsBullet();
    def.fixedRotation = src->IsFixedRotation();
    copies.emplace_back(src, to->CreateBody(&def));
  }
  auto copyShapes = [](b2Body* src, b2Body* copy) {
    std::vector<b2Fixture*> fixtures;
    for (b2Fixture* f = src->GetFixtureList(); f; f = f->GetNext()) fixtures.push_back(f);
    std::reverse(fixtures.begin(), fixtures.end());
    for (b2Fixture* f : fixtures) {
      b2FixtureDef fd;
      fd.shape = f->GetShape();
      fd.density = f->GetDensity();
      fd.friction = f->GetFriction();
      fd.restitution = f->GetRestitution();
      fd.isSensor = f->IsSensor();
      auto* collider = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
      if (collider && collider->gameObject()->layer == 6) fd.filter.groupIndex = -1;
      copy->CreateFixture(&fd);
    }
    b2MassData md;
    src->GetMassData(&md);
    copy->SetMassData(&md);
  };
  for (bool statics : {true, false})
    for (auto& [src, copy] : copies)
      if ((src->GetType() == b2_staticBody) == statics) copyShapes(src, copy);
  auto copyOf = [&](b2Body* src) {
    for (auto& [s, c] : copies)
      if (s == src) return c;
    return static_cast<b2Body*>(nullptr);
  };
  std::vector<b2Joint*> joints;
  for (b2Joint* j = from.GetJointList(); j; j = j->GetNext()) joints.push_back(j);
  std::reverse(joints.begin(), joints.end());
  for (b2Joint* j : joints) {
    if (j->GetType() != e_distanceJoint) continue;  // the scene has no other kind
    auto* d = static_cast<b2DistanceJoint*>(j);
    b2DistanceJointDef def;
    def.bodyA = copyOf(d->GetBodyA());
    def.bodyB = copyOf(d->GetBodyB());
    def.localAnchorA = d->GetLocalAnchorA();
    def.localAnchorB = d->GetLocalAnchorB();
    def.length = d->GetLength();
    def.minLength = d->GetMinLength();
    def.maxLength = d->GetMaxLength();
    def.stiffness = d->GetStiffness();
    def.damping = d->GetDamping();
    def.collideConnected = d->GetCollideConnected();
    LowerLimit::Copy(d, static_cast<b2DistanceJoint*>(to->CreateJoint(&def)));
  }
  return to;
}

void BM_PhysicsLayer(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    PhysicsWorld2D* world = BuildScene(state.range(0) != 0);
    state.ResumeTiming();
    for (int i = 0; i < kSteps; ++i) world->Step(kDt);
    benchmark::ClobberMemory();
  }
  state.counters["us_per_step"] = benchmark::Counter(static_cast<double>(kSteps) * state.iterations(),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  Engine::Reset();
}

void BM_RawBox2D(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<b2World> world = CopyWorld(*BuildScene()->b2());
    Engine::Reset();
    state.ResumeTiming();
    for (int i = 0; i < kSteps; ++i) world->Step(kDt, 8, 3);
    benchmark::ClobberMemory();
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.counters["us_per_step"] = benchmark::Counter(static_cast<double>(kSteps) * state.iterations(),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_PhysicsLayer)
    ->ArgName("listeners")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(9);
BENCHMARK(BM_RawBox2D)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(9);

/// Prints as usual and keeps each repetition's time per iteration of the two benchmarks.
class RatioReporter final : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const std::string name = run.benchmark_name();
      if (name.rfind("BM_PhysicsLayer/listeners:0", 0) == 0) layer.push_back(run.GetAdjustedRealTime());
      else if (name.rfind("BM_PhysicsLayer/listeners:1", 0) == 0) listening.push_back(run.GetAdjustedRealTime());
      else if (name.rfind("BM_RawBox2D", 0) == 0) raw.push_back(run.GetAdjustedRealTime());
    }
  }
  std::vector<double> layer, listening, raw;
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Interleave the repetitions of the three benchmarks, so a busy machine slows them alike.
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave.data());
  argc = static_cast<int>(args.size());
  argv = args.data();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (reporter.layer.empty() || reporter.raw.empty()) {
    std::printf("physics layer / raw Box2D: n/a (run both benchmarks)\n");
    return 0;
  }
  if (!reporter.listening.empty())
    std::printf("physics layer, a listener on every body / raw Box2D: %.3f\n",
                Median(reporter.listening) / Median(reporter.raw));
  std::printf("physics layer / raw Box2D: %.3f\n", Median(reporter.layer) / Median(reporter.raw));
  return 0;
}
