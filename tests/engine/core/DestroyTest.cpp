// Destroying from inside the engine's own callbacks: the frame loop, the wake and disable walks and
// the destroy walk must survive a callback that removes its own object, a neighbour or a parent.

#include "engine/core/Object.h"
#include "tests/engine/core/CoreFixture.h"

namespace coretest {
namespace {

using engine::Engine;
using engine::GameObject;
using engine::Object;
using engine::Ref;
using Entries = std::vector<std::string>;

using DestroyTest = CoreTest;

// Lets one callback be tested with both kinds of destruction: DestroyImmediate finishes before it
// returns, while Destroy leaves the target alive until the end of the frame.
void Kill(Object* target, bool immediate) {
  if (immediate) Object::DestroyImmediate(target);
  else Object::Destroy(target);
}

TEST_F(DestroyTest, AComponentDestroyingItselfInUpdateFinishesTheFrame) {
  for (bool wholeObject : {true, false}) {
    SCOPED_TRACE(wholeObject ? "its object" : "itself alone");
    // Reset still sends OnDisable and OnDestroy to objects left from the previous round, so the
    // journal is cleared after it and not before.
    Engine::Reset();
    journal.Clear();
    Probe* p = Spawn("Self");
    Ref<GameObject> go(p->gameObject());
    p->When(Moment::Update, [wholeObject](Probe& self) {
      if (wholeObject) Object::Destroy(self.gameObject());
      else Object::Destroy(&self);
    });
    Step();
    // Awake and OnEnable were already written by Spawn; the single frame adds the rest. Destroy
    // called in Update is deferred, so LateUpdate still runs before the component is disabled and
    // destroyed.
    EXPECT_EQ(journal.Matching("Self"), (Entries{"Self.Awake", "Self.OnEnable", "Self.Start", "Self.FixedUpdate",
                                                 "Self.Update", "Self.LateUpdate", "Self.OnDisable",
                                                 "Self.OnDestroy"}));
    journal.Clear();
    Step(2);
    EXPECT_TRUE(journal.entries.empty());
    // The Ref turns false once its object is destroyed. Removing just the component must leave the
    // object alive.
    EXPECT_EQ(static_cast<bool>(go), !wholeObject);
  }
}

TEST_F(DestroyTest, OnDestroyMayDestroyOthersInTheSameFrame) {
  for (bool immediate : {false, true}) {
    SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy");
    Engine::Reset();
    journal.Clear();
    // A chain: each link takes the next one with it.
    std::vector<Ref<GameObject>> links;
    for (int i = 0; i < 6; ++i) links.emplace_back(Spawn("L" + std::to_string(i))->gameObject());
    for (int i = 0; i + 1 < 6; ++i) {
      // The callback runs after this loop has ended, so it captures its own copy of the Ref.
      Ref<GameObject> next = links[i + 1];
      links[i]->GetComponent<Probe>()->When(Moment::OnDestroy,
                                            [next, immediate](Probe&) { Kill(next.get(), immediate); });
    }
    // Only L0 is destroyed directly. The other five fall one after another from inside OnDestroy,
    // so the engine has to pick up requests added while it is already destroying, and all six must
    // be gone after one frame.
    Object::Destroy(links[0].get());
    Step();
    for (int i = 0; i < 6; ++i) {
      EXPECT_FALSE(links[i]) << i;
      EXPECT_EQ(journal.Count("L" + std::to_string(i) + ".OnDestroy"), 1) << i;
    }
  }
}

// The parent's OnDisable removes a child that the running walk may still have to visit, or has
// just visited. All four pairings of deferred or immediate kill with parent destroyed or
// deactivated are run.
TEST_F(DestroyTest, AParentMayDestroyItsChildInOnDisable) {
  for (bool immediate : {false, true}) {
    for (bool destroyParent : {false, true}) {
      SCOPED_TRACE(std::string(immediate ? "DestroyImmediate" : "Destroy") +
                   (destroyParent ? ", parent destroyed" : ", parent deactivated"));
      Engine::Reset();
      journal.Clear();
      Probe* parent = Spawn("Parent");
      Ref<GameObject> child(Spawn("Child", parent->transform())->gameObject());
      parent->When(Moment::OnDisable, [child, immediate](Probe&) { Kill(child.get(), immediate); });
      Ref<GameObject> parentRef(parent->gameObject());
      if (destroyParent) Object::DestroyImmediate(parent->gameObject());
      else parent->gameObject()->SetActive(false);
      // Gives a deferred Destroy the end of frame it waits for, which matters most when the parent
      // was only deactivated.
      Step();
      EXPECT_FALSE(child);
      EXPECT_EQ(static_cast<bool>(parentRef), !destroyParent);
      // The child can be reached both by the walk over the parent and by Kill, but each callback
      // may arrive only once.
      EXPECT_EQ(journal.Count("Child.OnDisable"), 1);
      EXPECT_EQ(journal.Count("Child.OnDestroy"), 1);
    }
  }
}

// The reverse of the previous test: while a child is being destroyed or switched off, its callback
// destroys the parent, and so the tree that contains the child itself.
TEST_F(DestroyTest, AComponentMayDestroyItsOwnTreeFromOnDisableOrOnDestroy) {
  struct Case {
    const char* name;
    Moment moment;
    bool deactivate;  // the child is switched off rather than destroyed
  };
  const Case cases[] = {
      {"child destroyed, OnDisable takes the parent", Moment::OnDisable, false},
      {"child destroyed, OnDestroy takes the parent", Moment::OnDestroy, false},
      {"child deactivated, OnDisable takes the parent", Moment::OnDisable, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    journal.Clear();
    Probe* parent = Spawn("Parent");
    // The sibling and the grandchild put objects beside and below the one whose callback runs, so
    // the nested destroy must finish parts of the tree that the outer walk has not handled.
    Spawn("Sibling", parent->transform());
    Probe* child = Spawn("Child", parent->transform());
    Spawn("Grandchild", child->transform());
    Ref<GameObject> parentRef(parent->gameObject());
    child->When(c.moment, [parentRef](Probe&) { Object::DestroyImmediate(parentRef.get()); });
    if (c.deactivate) child->gameObject()->SetActive(false);
    else Object::DestroyImmediate(child->gameObject());
    Step();
    EXPECT_FALSE(parentRef);
    for (const char* tag : {"Parent", "Sibling", "Child", "Grandchild"}) {
      // In the deactivation case the child is already in its OnDisable when the tree is destroyed,
      // so the nested destroy must not send it a second one.
      EXPECT_EQ(journal.Count(std::string(tag) + ".OnDisable"), 1) << tag;
      EXPECT_EQ(journal.Count(std::string(tag) + ".OnDestroy"), 1) << tag;
    }
  }
}

TEST_F(DestroyTest, ACallbackMayDestroyItsObjectWhileTheEngineWalksIt) {
  enum class Walk { Wake, Deactivate, DestroyComponent, MoveScene };
  struct Case {
    const char* name;
    Walk walk;
    Moment moment;  // when the first component destroys its own object at once
  };
  const Case cases[] = {
      {"waking, in Awake", Walk::Wake, Moment::Awake},
      {"waking, in OnEnable", Walk::Wake, Moment::OnEnable},
      {"deactivating, in OnDisable", Walk::Deactivate, Moment::OnDisable},
      {"destroying the component alone, in OnDisable", Walk::DestroyComponent, Moment::OnDisable},
      {"destroying the component alone, in OnDestroy", Walk::DestroyComponent, Moment::OnDestroy},
      {"moving to another scene", Walk::MoveScene, Moment::SceneChanged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    journal.Clear();
    engine::Scene* other = Engine::Get().scenes().CreateScene("Other");
    // The object is created while Main is active, so moving it to Other is a real change of scene.
    Engine::Get().scenes().SetActiveScene(Engine::Get().scenes().CreateScene("Main"));
    GameObject* go = GameObject::Create("Go");
    // Deactivating before the probes are added holds back their Awake until the switch below. On
    // an active object Awake and OnEnable would run inside AddProbe, before When has installed the
    // action.
    if (c.walk == Walk::Wake) go->SetActive(false);
    Probe* first = AddProbe(go, "First");
    AddProbe(go, "Second");
    Spawn("Child", go->transform());
    // The object goes away while Second and Child may still be waiting for their turn in the walk.
    first->When(c.moment, [](Probe& self) { Object::DestroyImmediate(self.gameObject()); });
    Ref<GameObject> ref(go);
    switch (c.walk) {
      case Walk::Wake: go->SetActive(true); break;
      case Walk::Deactivate: go->SetActive(false); break;
      case Walk::DestroyComponent: Object::DestroyImmediate(first); break;
      case Walk::MoveScene: Engine::Get().scenes().MoveGameObjectToScene(go, other); break;
    }
    Step();
    EXPECT_FALSE(ref);
    EXPECT_LE(journal.Count("First.OnDestroy"), 1);
    // How far the walk got depends on the case, so the counts are compared with each other: a
    // component that woke gets one OnDestroy, and one that never woke gets none.
    EXPECT_EQ(journal.Count("Second.OnDestroy"), journal.Count("Second.Awake"));
    EXPECT_EQ(journal.Count("Child.OnDestroy"), journal.Count("Child.Awake"));
  }
}

// The table pins the exact frame. At 1/60 s a frame, 0.1 s is 6 frames and 0.5 s is 30; with steps
// capped at 1/3 s, 1 s takes 3. As 0.1f is slightly more than 0.1, an exact comparison in doubles
// would wait for a seventh frame.
TEST_F(DestroyTest, DestroyWithADelayWaitsOnTheFrameClock) {
  struct Case {
    float delay;
    double frameDelta, realDelta;
    int framesAlive;  // the frame at whose end it goes
  };
  const Case cases[] = {
      {0.0f, 1 / 60.0, 1 / 60.0, 1},
      {0.1f, 1 / 60.0, 1 / 60.0, 6},
      {0.5f, 1 / 60.0, 1 / 60.0, 30},
      {0.5f, 1 / 60.0, 5.0, 30},  // real time does not count
      {1.0f, 1.0, 1.0, 3},       // frames capped at 1/3 s
  };
  for (const Case& c : cases) {
    for (bool component : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.delay << " s after " << c.framesAlive << " frames"
                                      << (component ? ", component" : ", object"));
      Engine::Reset();
      journal.Clear();
      Probe* p = Spawn("Timed");
      // Moves the clock off zero first, so the delay has to count from the moment of the call.
      Step();
      Ref<Probe> ref(p);
      if (component) Object::Destroy(p, c.delay);
      else Object::Destroy(p->gameObject(), c.delay);
      // Runs one frame fewer than expected. For 0.1 s that is five frames with the target still
      // alive, and the sixth must end it. For a zero delay the loop does not run at all.
      for (int i = 1; i < c.framesAlive; ++i) Frame(c.frameDelta, c.realDelta);
      EXPECT_TRUE(ref) << "one frame early";
      Frame(c.frameDelta, c.realDelta);
      EXPECT_FALSE(ref);
      EXPECT_EQ(journal.Count("Timed.OnDestroy"), 1);
    }
  }
}

TEST_F(DestroyTest, DestroyingTwiceOrChildThenParentEndsEachOnce) {
  Probe* parent = Spawn("Parent");
  Probe* child = Spawn("Child", parent->transform());
  Object::Destroy(child->gameObject());
  Object::Destroy(parent->gameObject());
  // Asks again with a later time for an object already due this frame. The earlier request wins,
  // and the later one comes due when the object is long gone and must do nothing.
  Object::Destroy(parent->gameObject(), 0.5f);
  // The component's object is already queued, so this must not lead to a second OnDisable or
  // OnDestroy.
  Object::Destroy(child);
  // Runs past the delayed request: at 1/60 s a frame, 0.5 s is 30 frames.
  Step(40);
  EXPECT_EQ(journal.Count("Parent.OnDestroy"), 1);
  EXPECT_EQ(journal.Count("Child.OnDestroy"), 1);
  EXPECT_EQ(journal.Count("Child.OnDisable"), 1);
}

}  // namespace
}  // namespace coretest
