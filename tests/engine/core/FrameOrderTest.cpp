// The frame: clocks, input, pending Starts, physics ticks (FixedUpdate, then automatic worlds),
// Update, routines, LateUpdate, render, end-of-frame destroys. The game's components count on this
// order and on when each component first joins it.

#include <memory>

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
using engine::Routine;
using engine::Scene;
using Entries = std::vector<std::string>;

/// A physics world that only writes down that it stepped.
class JournalWorld : public engine::ScenePhysics {
 public:
  // The journal is borrowed, not owned, so it must outlive the scene that takes over this world.
  JournalWorld(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
  void Step(float dt) override {
    journal_.Add(name_ + ".Step");
    lastDelta = dt;
  }
  // Stays 0 until the first Step, so a check against the tick length also proves that the world
  // stepped at all.
  float lastDelta = 0;

 private:
  Journal& journal_;
  std::string name_;
};

// The text comes by value because a coroutine keeps its parameters in its own frame; a reference
// to the caller's temporary would dangle once the wait is over.
Routine NoteAfterNextFrame(Journal* journal, std::string text) {
  co_await engine::NextFrame{};
  journal->Add(std::move(text));
}

using FrameOrderTest = CoreTest;

TEST_F(FrameOrderTest, OneFrameCallsEveryMomentInOrder) {
  auto& hooks = Engine::Get().hooks;
  hooks.readInput = [this] { journal.Add("input"); };
  hooks.render = [this] { journal.Add("render"); };
  Probe* p = Spawn("P");
  Scene* scene = p->gameObject()->scene();
  scene->SetPhysics(std::make_unique<JournalWorld>(journal, "world"));
  scene->autoSimulation = true;
  p->StartCoroutine(NoteAfterNextFrame(&journal, "routine"));
  // The Update action below stays installed for the second Step, when the object is already gone.
  // Holding a Ref instead of a raw pointer keeps that second call from using a dead address.
  Ref<GameObject> doomed(Spawn("Doomed")->gameObject());
  p->When(Moment::Update, [&](Probe&) { Object::Destroy(doomed.get()); });
  // Spawning outside a batch has already written Awake and OnEnable; dropping them leaves just
  // what the frame itself does.
  journal.Clear();

  Step();
  // Each moment runs for both probes before the next moment begins. Doomed is destroyed in Update
  // but still gets its LateUpdate, because the destroy is carried out after render.
  EXPECT_EQ(journal.entries,
            (Entries{"input", "P.Start", "Doomed.Start", "P.FixedUpdate", "Doomed.FixedUpdate", "world.Step",
                     "P.Update", "Doomed.Update", "routine", "P.LateUpdate", "Doomed.LateUpdate", "render",
                     "Doomed.OnDisable", "Doomed.OnDestroy"}));
  journal.Clear();
  Step();
  // Starts and the routine's note happen once, so neither comes back in the second frame.
  EXPECT_EQ(journal.entries, (Entries{"input", "P.FixedUpdate", "world.Step", "P.Update", "P.LateUpdate", "render"}));
}

TEST_F(FrameOrderTest, FixedUpdateRunsOncePerPhysicsTick) {
  struct Case {
    double delta;
    std::vector<int> ticksPerFrame;
  };
  // A tick lasts 1/60 s and unused time carries over. A frame of 0.025 s is worth 1.5 ticks: the
  // first runs one and keeps half, the second runs two. A frame of 1 s is cut to 1/3 s, which is
  // 20 ticks.
  const Case cases[] = {
      {1.0 / 60.0, {1, 1, 1}},
      {1.0 / 30.0, {2, 2, 2}},
      {1.0 / 120.0, {0, 1, 0, 1}},
      {0.025, {1, 2, 1, 2}},
      {1.0, {20}},  // capped at maximumDeltaTime (1/3 s)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delta);
    // Each case needs clocks at zero, or a fraction of a tick left by the case before could shift
    // its pattern.
    Engine::Reset();
    Probe* p = Spawn("P");
    Scene* scene = p->gameObject()->scene();
    auto world = std::make_unique<JournalWorld>(journal, "world");
    // The scene takes ownership on the next line; this pointer is only for reading lastDelta and
    // is good until the scene goes.
    JournalWorld* w = world.get();
    scene->SetPhysics(std::move(world));
    scene->autoSimulation = true;
    int ticks = 0;
    for (int expected : c.ticksPerFrame) {
      const int before = p->calls(Moment::FixedUpdate);
      Frame(c.delta, c.delta);
      EXPECT_EQ(p->calls(Moment::FixedUpdate) - before, expected);
      ticks += expected;
    }
    EXPECT_EQ(journal.Count("world.Step"), ticks);
    // The world gets the tick length, not the frame's delta, even in the case with 1 s frames.
    EXPECT_FLOAT_EQ(w->lastDelta, 1.0f / 60.0f);
    // Fixed time advances by whole ticks only: four frames of 0.025 s make 6 ticks, so 0.1 s.
    EXPECT_NEAR(engine::Time::fixedTime(), ticks / 60.0, 1e-6);
    journal.Clear();
  }
}

TEST_F(FrameOrderTest, OnlyAutomaticWorldsStepThemselves) {
  Scene* main = Engine::Get().scenes().CreateScene("Main");
  Scene* level = Engine::Get().scenes().CreateScene("Level");
  Scene* gone = Engine::Get().scenes().CreateScene("Gone");
  main->SetPhysics(std::make_unique<JournalWorld>(journal, "main"));
  main->autoSimulation = true;
  level->SetPhysics(std::make_unique<JournalWorld>(journal, "level"));
  // This world is automatic too, yet no step of it is expected, because the unload is requested
  // before the first frame.
  gone->SetPhysics(std::make_unique<JournalWorld>(journal, "gone"));
  gone->autoSimulation = true;
  Engine::Get().scenes().UnloadSceneAsync(gone);

  Step(3);
  // A manual step runs at once, outside the frame, which is why level appears once and after the
  // three frames of main.
  level->Simulate(1.0f / 60.0f);
  EXPECT_EQ(journal.entries, (Entries{"main.Step", "main.Step", "main.Step", "level.Step"}));
}

// The same tree woken three ways; each must wake parent before children, an object's components
// in the order they were added, and see the fields set before Awake.
TEST_F(FrameOrderTest, AwakeWalksTheTreeDepthFirstWithFieldsAlreadySet) {
  enum class Way { Batch, NestedBatch, Activation };
  for (Way way : {Way::Batch, Way::NestedBatch, Way::Activation}) {
    SCOPED_TRACE(static_cast<int>(way));
    Engine::Reset();
    journal.Clear();
    Engine& engine = Engine::Get();
    if (way != Way::Activation) engine.BeginBatch();
    if (way == Way::NestedBatch) engine.BeginBatch();

    GameObject* r = GameObject::Create("R");
    // The root must be inactive before its first probe is added; otherwise R1 would wake inside
    // AddProbe, before its value is set.
    if (way == Way::Activation) r->SetActive(false);
    // The values start at 1 because 0 is the default: a probe woken inside AddProbe would record
    // 0, and one never woken would keep -1, so either fails the check below.
    AddProbe(r, "R1")->value = 1;
    GameObject* c1 = GameObject::Create("C1", r->transform());
    AddProbe(c1, "C1")->value = 2;
    AddProbe(GameObject::Create("G", c1->transform()), "G")->value = 3;
    AddProbe(GameObject::Create("C2", r->transform()), "C2")->value = 4;
    AddProbe(r, "R2")->value = 5;  // added after the children: still woken with its object

    if (way == Way::NestedBatch) {
      engine.EndBatch();
      EXPECT_TRUE(journal.entries.empty()) << "only the outermost batch wakes";
    }
    if (way == Way::Activation) {
      EXPECT_TRUE(journal.entries.empty()) << "inactive objects do not wake";
      r->SetActive(true);
    } else {
      // For the nested way this closes the second, outermost batch; for the plain way it closes
      // the only one.
      engine.EndBatch();
    }
    // G before C2 tells depth first from breadth first, and R2 before C1 shows that an object's
    // own components wake before its children.
    EXPECT_EQ(journal.Matching(".Awake"), (Entries{"R1.Awake", "R2.Awake", "C1.Awake", "G.Awake", "C2.Awake"}));
    for (Probe* p : r->GetComponentsInChildren<Probe>()) EXPECT_EQ(p->valueAtAwake, p->value) << p->tag();
    EXPECT_TRUE(journal.Matching(".Start").empty());
    Step();
    EXPECT_EQ(journal.Matching(".Start"), (Entries{"R1.Start", "R2.Start", "C1.Start", "G.Start", "C2.Start"}));
  }
}

TEST_F(FrameOrderTest, StartComesAfterEveryAwakeOfItsBatchAndBeforeTheFirstUpdate) {
  Probe* a = Spawn("A");
  Spawn("B", a->transform());
  // Late wakes inside A's Start, but its own Start joins the end of the running pass, after B's.
  // It therefore takes part in the FixedUpdate of this same frame.
  a->When(Moment::Start, [this](Probe&) { Spawn("Late"); });  // created during the Starts
  Step();
  EXPECT_EQ(journal.entries,
            (Entries{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "A.Start", "Late.Awake", "Late.OnEnable",
                     "B.Start", "Late.Start", "A.FixedUpdate", "B.FixedUpdate", "Late.FixedUpdate", "A.Update",
                     "B.Update", "Late.Update", "A.LateUpdate", "B.LateUpdate", "Late.LateUpdate"}));
  // Further frames must not repeat a Start; a second A.Start would also spawn another Late and
  // raise its count.
  Step(3);
  for (const char* tag : {"A", "B", "Late"}) EXPECT_EQ(journal.Count(std::string(tag) + ".Start"), 1) << tag;
}

TEST_F(FrameOrderTest, AComponentAddedMidFrameStartsNextFrame) {
  for (Moment moment : {Moment::FixedUpdate, Moment::Update, Moment::LateUpdate}) {
    SCOPED_TRACE(MomentName(moment));
    Engine::Reset();
    journal.Clear();
    Probe* a = Spawn("A");
    Ref<Probe> added;
    // The action runs again in the second frame; without the check it would spawn another probe
    // and add its Awake to the expected list.
    a->When(moment, [&](Probe&) {
      if (!added) added = Spawn("Added");
    });
    Step();
    EXPECT_EQ(journal.Matching("Added"), (Entries{"Added.Awake", "Added.OnEnable"}));
    journal.Clear();
    Step();
    // Starts are over by the time of these three moments, so the new probe misses the rest of its
    // first frame and then joins the next one from its Start on.
    EXPECT_EQ(journal.Matching("Added"),
              (Entries{"Added.Start", "Added.FixedUpdate", "Added.Update", "Added.LateUpdate"}));
  }
}

TEST_F(FrameOrderTest, StartWaitsUntilTheComponentIsActiveAndEnabled) {
  struct Case {
    const char* name;
    bool beforeAwake;  // switched off inside the batch that creates it
    std::function<void(Probe*, bool)> set;
  };
  const Case cases[] = {
      {"component disabled", false, [](Probe* p, bool on) { p->SetEnabled(on); }},
      {"component disabled before Awake", true, [](Probe* p, bool on) { p->SetEnabled(on); }},
      {"object inactive", false, [](Probe* p, bool on) { p->gameObject()->SetActive(on); }},
      {"parent inactive", false, [](Probe* p, bool on) { p->transform()->parent()->gameObject()->SetActive(on); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    journal.Clear();
    Engine::Get().BeginBatch();
    // The extra parent exists for the last case, which switches off an ancestor and leaves P's own
    // object active.
    Probe* p = Spawn("P", GameObject::Create("Parent")->transform());
    if (c.beforeAwake) c.set(p, false);
    Engine::Get().EndBatch();
    if (!c.beforeAwake) c.set(p, false);
    Step(3);
    EXPECT_EQ(p->calls(Moment::Start), 0);
    EXPECT_EQ(p->calls(Moment::Update), 0);
    // Switched off inside the batch, P wakes without being enabled; in the other cases it was
    // enabled on waking and switched off afterwards.
    EXPECT_EQ(p->calls(Moment::OnEnable), c.beforeAwake ? 0 : 1);

    c.set(p, true);
    // Switching on calls OnEnable at once where it is due, so the journal is cleared after it and
    // holds the frame alone.
    journal.Clear();
    Step();
    EXPECT_EQ(journal.entries, (Entries{"P.Start", "P.FixedUpdate", "P.Update", "P.LateUpdate"}));
    // Going off and on again after the first Start must not bring a second one.
    c.set(p, false);
    c.set(p, true);
    Step();
    EXPECT_EQ(p->calls(Moment::Start), 1);
  }
}

TEST_F(FrameOrderTest, ADisabledComponentMissesThePerFrameMoments) {
  Probe* p = Spawn("P");
  // This frame uses up P's Start, which would otherwise show in the last list.
  Step();
  p->SetEnabled(false);
  journal.Clear();
  Step(2);
  EXPECT_TRUE(journal.entries.empty());
  p->SetEnabled(true);
  Step();
  // OnEnable comes from SetEnabled itself, before the frame begins.
  EXPECT_EQ(journal.entries, (Entries{"P.OnEnable", "P.FixedUpdate", "P.Update", "P.LateUpdate"}));
}

}  // namespace
}  // namespace coretest
