// Engine::Reset is what keeps tests independent: whatever the previous test left running, pending
// or half-done must be gone, and the engine must work as new afterwards.

#include <cstdlib>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "tests/engine/core/CoreFixture.h"

namespace coretest {
namespace {

using engine::Engine;
using engine::GameObject;
using engine::Object;
using engine::Ref;
using engine::Time;

int g_resetHookCalls = 0;

engine::Routine Forever(Journal* j) {
  for (;;) {
    j->Add("routine");
    co_await engine::NextFrame{};
  }
}

using EngineResetTest = CoreTest;

TEST_F(EngineResetTest, ResetLeavesNothingBehind) {
  static bool hooked = false;  // registered once per process, like a layer does
  if (!hooked) Engine::Get().hooks.onReset.push_back([] { ++g_resetHookCalls; });
  hooked = true;

  Engine& engine = Engine::Get();
  engine.scenes().CreateScene("Main");
  engine.scenes().CreateScene("Level");
  Probe* running = Spawn("Running");
  running->StartCoroutine(Forever(&journal));
  Step(5);
  Ref<GameObject> doomedLater(Spawn("DoomedLater")->gameObject());
  Object::Destroy(doomedLater.get(), 0.05f);
  Spawn("NotStartedYet");
  engine.BeginBatch();
  Spawn("InOpenBatch");
  GameObject* templ = GameObject::Create("Template");
  engine.scenes().MoveGameObjectToScene(templ, engine.scenes().templates());
  const int hookCalls = g_resetHookCalls;

  Engine::Reset();

  EXPECT_EQ(g_resetHookCalls, hookCalls + 1);
  EXPECT_EQ(engine.scenes().sceneCount(), 0);
  EXPECT_EQ(engine.scenes().GetActiveScene(), nullptr);
  EXPECT_EQ(engine.scenes().templates()->rootCount(), 0);
  EXPECT_EQ(engine.awakeCount(), 0);
  EXPECT_EQ(engine.routines().count(), 0);
  EXPECT_FALSE(engine.inBatch());
  EXPECT_FALSE(doomedLater);
  EXPECT_EQ(Time::frameCount(), 0);
  EXPECT_EQ(Time::time(), 0.0f);
  EXPECT_EQ(Time::unscaledTime(), 0.0f);
  EXPECT_EQ(Time::fixedTime(), 0.0f);
  EXPECT_EQ(Time::deltaTime(), 0.0f);

  // Nothing of the old state runs again, and the engine works as new: objects wake at once (no
  // batch left open), and a stale delayed destroy cannot hit an object in a reused slot.
  journal.Clear();
  std::vector<Ref<GameObject>> fresh;
  for (int i = 0; i < 16; ++i) fresh.emplace_back(Spawn("Fresh")->gameObject());
  EXPECT_EQ(journal.Count("Fresh.Awake"), 16);
  Step(10);
  for (const auto& f : fresh) EXPECT_TRUE(f);
  EXPECT_TRUE(journal.Matching("routine").empty());
  EXPECT_TRUE(journal.Matching("Running.").empty());
  EXPECT_TRUE(journal.Matching("NotStartedYet").empty());
  EXPECT_TRUE(journal.Matching("InOpenBatch").empty());
  EXPECT_EQ(journal.Count("Fresh.Update"), 160);
  EXPECT_EQ(engine.scenes().sceneCount(), 1);
}

TEST_F(EngineResetTest, ResetEndsAwakeComponentsProperly) {
  Probe* p = Spawn("P");
  Spawn("Child", p->transform());
  Step();
  journal.Clear();
  Engine::Reset();
  EXPECT_EQ(journal.entries, (std::vector<std::string>{"P.OnDisable", "Child.OnDisable", "P.OnDestroy",
                                                         "Child.OnDestroy"}));
}

// A test that resets only in SetUp leaves its objects alive when the process ends; static
// destruction must not tear them down against an already destroyed slot table or engine.
TEST_F(EngineResetTest, ObjectsStillAliveAtExitAreHarmless) {
  EXPECT_EXIT(
      {
        Probe* p = Spawn("Left");
        Spawn("LeftChild", p->transform());
        p->StartCoroutine(Forever(&journal));
        Step(2);
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace coretest
