// Scenes: where new roots go, moving trees between scenes, discarding a scene at the end of the
// frame, and the dormant scene of templates whose objects must never run until copied or moved out.

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "tests/engine/core/CoreFixture.h"

namespace coretest {
namespace {

using engine::Engine;
using engine::GameObject;
using engine::Object;
using engine::Ref;
using engine::Scene;
using engine::SceneManager;
using Entries = std::vector<std::string>;

// Builds small trees of probes, moves or unloads them through the engine's SceneManager, and
// checks which scene each object is in and what its components were told. Probes write their
// callbacks to one shared journal. A test therefore runs a Step to let waking and starting finish
// and clears the journal before the operation it checks, so the entries that follow belong to that
// operation alone. Scene changes are checked right after the call, while destruction is checked
// after the Step that ends the frame.
class SceneTest : public CoreTest {
 protected:
  SceneManager& scenes() { return Engine::Get().scenes(); }
};

TEST_F(SceneTest, NewRootsGoToTheCurrentScene) {
  Scene* main = scenes().CreateScene("Main");
  Scene* level = scenes().CreateScene("Level");
  EXPECT_EQ(scenes().GetActiveScene(), main) << "the first scene becomes current";

  GameObject* inMain = GameObject::Create("InMain");
  ASSERT_TRUE(scenes().SetActiveScene(level));
  GameObject* inLevel = GameObject::Create("InLevel");
  // Level is current by now, so this shows that the parent decides the scene and the current scene
  // counts only for roots.
  GameObject* child = GameObject::Create("Child", inMain->transform());

  EXPECT_EQ(inMain->scene(), main);
  EXPECT_EQ(inLevel->scene(), level);
  EXPECT_EQ(child->scene(), main) << "a child lives in its parent's scene";
  EXPECT_EQ(level->GetRootGameObjects(), std::vector<GameObject*>{inLevel});
  EXPECT_EQ(scenes().GetSceneByName("Level"), level);
  EXPECT_EQ(scenes().GetSceneByName("Nope"), nullptr);
  EXPECT_EQ(GameObject::Find("InLevel"), inLevel) << "Find looks through every loaded scene";
  EXPECT_EQ(GameObject::Find("InMain/Child"), child);

  // A refused call returns false and leaves the current scene as it was, which the last check
  // confirms.
  EXPECT_FALSE(scenes().SetActiveScene(scenes().templates()));
  EXPECT_FALSE(scenes().SetActiveScene(nullptr));
  EXPECT_EQ(scenes().GetActiveScene(), level);
}

TEST_F(SceneTest, AnObjectWithoutAnySceneGetsOne) {
  GameObject* go = GameObject::Create("Lonely");
  ASSERT_NE(go->scene(), nullptr);
  // With no scene to put the root in, Create makes one and it becomes current, so a second root
  // would join it.
  EXPECT_EQ(scenes().GetActiveScene(), go->scene());
  EXPECT_EQ(scenes().sceneCount(), 1);
}

TEST_F(SceneTest, MovingATreeTellsEveryComponent) {
  Scene* main = scenes().CreateScene("Main");
  Scene* level = scenes().CreateScene("Level");
  Probe* root = Spawn("Root");
  Probe* child = Spawn("Child", root->transform());
  Probe* grandchild = Spawn("Grandchild", child->transform());
  Step();
  journal.Clear();

  scenes().MoveGameObjectToScene(root->gameObject(), level);
  // The whole tree is told, parents before children, and the exact list also rules out any disable
  // or enable entries around the move.
  EXPECT_EQ(journal.entries, (Entries{"Root.SceneChanged", "Child.SceneChanged", "Grandchild.SceneChanged"}))
      << "a move is not a re-activation";
  for (Probe* p : {root, child, grandchild}) {
    EXPECT_EQ(p->gameObject()->scene(), level) << p->tag();
    EXPECT_EQ(p->previousScene, main) << p->tag();
  }
  EXPECT_EQ(main->rootCount(), 0);

  // A child is cut loose first, keeping its world place.
  grandchild->transform()->SetLocalPosition({1, 2, 0});
  root->transform()->SetLocalPosition({10, 0, 0});
  scenes().MoveGameObjectToScene(grandchild->gameObject(), main);
  EXPECT_EQ(grandchild->transform()->parent(), nullptr);
  EXPECT_EQ(grandchild->gameObject()->scene(), main);
  EXPECT_EQ(grandchild->previousScene, level);
  // Root at (10,0,0), Child at its origin and Grandchild at local (1,2,0) add up to (11,2,0),
  // which must survive the cut from the parent.
  EXPECT_TRUE(Near(grandchild->transform()->position(), {11, 2, 0}));

  // Parenting across scenes moves the object too.
  journal.Clear();
  child->transform()->SetParent(grandchild->transform());
  EXPECT_EQ(child->gameObject()->scene(), main);
  // Only one entry, because Grandchild was cut loose earlier and Child has nothing below it when
  // it moves.
  EXPECT_EQ(journal.entries, Entries{"Child.SceneChanged"});

  journal.Clear();
  scenes().MoveGameObjectToScene(grandchild->gameObject(), main);
  EXPECT_TRUE(journal.entries.empty()) << "already there";
  Step();
  EXPECT_EQ(journal.Count("Grandchild.Update"), 1);
}

TEST_F(SceneTest, UnloadingDestroysTheRootsAtTheEndOfTheFrame) {
  Scene* main = scenes().CreateScene("Main");
  Scene* level = scenes().CreateScene("Level");
  scenes().SetActiveScene(level);
  Probe* inLevel = Spawn("InLevel");
  Ref<Probe> child(Spawn("Child", inLevel->transform()));
  // The checks after the Step need a Ref, which reads as false once its object is destroyed, where
  // the raw pointer would dangle.
  Ref<Probe> level1(inLevel);
  scenes().SetActiveScene(main);
  Probe* keeper = Spawn("Keeper");
  Ref<Probe> late;
  Step();

  // Unloaded from inside a frame; a root that joins the scene afterwards goes with it too.
  scenes().SetActiveScene(level);
  bool unloaded = false;
  keeper->When(Moment::Update, [&](Probe& self) {
    // The hook stays set on Keeper, so without the flag a later Step would run it again and unload
    // a level that is already gone.
    if (unloaded) return;
    unloaded = true;
    scenes().UnloadSceneAsync(level);
    EXPECT_EQ(scenes().GetActiveScene(), main) << "the current scene moves on at once";
    // Main is current by now, so a plain root would land there. Creating it under Child puts it in
    // Level, and cutting it loose then makes it a root of that same scene.
    late = AddProbe(GameObject::Create("Late", child->transform()), "Late");
    late->transform()->SetParent(nullptr);
    EXPECT_EQ(late->gameObject()->scene(), level);
    self.When(Moment::LateUpdate, [&](Probe& s) {
      EXPECT_TRUE(level1) << "still there until the frame ends";
      // The hook removes itself after one check, since in any later frame level1 is rightly gone
      // and the expectation would fail.
      s.When(Moment::LateUpdate, nullptr);
    });
  });
  journal.Clear();
  Step();
  EXPECT_FALSE(level1);
  EXPECT_FALSE(child);
  EXPECT_FALSE(late);
  EXPECT_EQ(journal.Count("InLevel.OnDestroy"), 1);
  EXPECT_EQ(journal.Count("Child.OnDestroy"), 1);
  EXPECT_EQ(scenes().sceneCount(), 1);
  EXPECT_EQ(scenes().GetSceneAt(0), main);
  EXPECT_EQ(GameObject::Find("InLevel"), nullptr);

  // The last scene going leaves no current scene; the next object makes a new one.
  scenes().UnloadSceneAsync(main);
  // The current scene is cleared by the call itself, while the scene count is checked only after
  // the Step that carries out the unload.
  EXPECT_EQ(scenes().GetActiveScene(), nullptr);
  Step();
  EXPECT_EQ(scenes().sceneCount(), 0);
  EXPECT_NE(GameObject::Create("After")->scene(), nullptr);
}

TEST_F(SceneTest, TemplatesNeverWakeUntilTheyLeaveTheirScene) {
  Scene* live = scenes().CreateScene("Main");
  Scene* templates = scenes().templates();
  EXPECT_TRUE(templates->dormant());

  // The loader's path: build in a batch, park the root among the templates, close the batch.
  Engine::Get().BeginBatch();
  Probe* prefab = Spawn("Prefab");
  Spawn("Part", prefab->transform());
  // The move must come before the batch closes: no Awake has run yet, and EndBatch then finds the
  // tree in a dormant scene and wakes nothing.
  scenes().MoveGameObjectToScene(prefab->gameObject(), templates);
  Engine::Get().EndBatch();
  // Growing a template does not wake it either.
  AddProbe(prefab->gameObject(), "Extra");
  Spawn("NewPart", prefab->transform());
  prefab->gameObject()->SetActive(false);
  prefab->gameObject()->SetActive(true);
  Step(3);
  // Extra and NewPart are missing here because they were added when the tree was already among the
  // templates, so they never changed scene.
  EXPECT_EQ(journal.Matching("SceneChanged"), (Entries{"Prefab.SceneChanged", "Part.SceneChanged"}));
  EXPECT_EQ(journal.entries.size(), 2u) << "nothing but the move";
  EXPECT_EQ(GameObject::Find("Prefab"), nullptr) << "templates are not found";
  EXPECT_EQ(Engine::Get().awakeCount(), 0);

  journal.Clear();
  scenes().MoveGameObjectToScene(prefab->gameObject(), live);
  // An object's components wake before its children. Extra was added after Part was made, yet it
  // wakes first because it sits on Prefab itself.
  EXPECT_EQ(journal.Matching(".Awake"), (Entries{"Prefab.Awake", "Extra.Awake", "Part.Awake", "NewPart.Awake"}));
  Step();
  EXPECT_EQ(journal.Count("Part.Start"), 1);
  EXPECT_EQ(journal.Count("NewPart.Update"), 1);

  // Taken out by parenting under a live object, a template wakes as well.
  Probe* other = Spawn("Other");
  Engine::Get().BeginBatch();
  GameObject* shelf = GameObject::Create("Shelf");
  Probe* sleeper = Spawn("Sleeper", shelf->transform());
  scenes().MoveGameObjectToScene(shelf, templates);
  Engine::Get().EndBatch();
  EXPECT_FALSE(sleeper->awakened());
  // No call to MoveGameObjectToScene is made here: the new parent's scene pulls Sleeper out of the
  // templates, and that alone must wake it.
  sleeper->transform()->SetParent(other->transform());
  EXPECT_TRUE(sleeper->awakened());
  EXPECT_EQ(sleeper->gameObject()->scene(), live);
}

TEST_F(SceneTest, AnObjectParkedAmongTheTemplatesStopsRunning) {
  scenes().CreateScene("Main");
  Probe* p = Spawn("Parked");
  Step();
  scenes().MoveGameObjectToScene(p->gameObject(), scenes().templates());
  EXPECT_EQ(p->enableBalance(), 0) << "parking switches it off";
  journal.Clear();
  Step(2);
  EXPECT_TRUE(journal.entries.empty());

  // Index 0 is Main, the only scene this test creates.
  scenes().MoveGameObjectToScene(p->gameObject(), scenes().GetSceneAt(0));
  EXPECT_EQ(p->enableBalance(), 1);
  Step();
  EXPECT_EQ(journal.Count("Parked.Update"), 1);
  // Coming back switches the probe on again but does not begin its life anew: Awake and Start keep
  // their single call from before the parking.
  EXPECT_EQ(p->calls(Moment::Awake), 1);
  EXPECT_EQ(p->calls(Moment::Start), 1);
}

}  // namespace
}  // namespace coretest
