// Ref<T> is the game's only way to ask "does it still exist": it must read null exactly when the
// target is gone, never earlier, and never point at whatever later takes the target's place.

#include "engine/core/Object.h"
#include "tests/engine/core/CoreFixture.h"

namespace coretest {
namespace {

using engine::Component;
using engine::GameObject;
using engine::Object;
using engine::Ref;
using engine::Transform;

using RefTest = CoreTest;

TEST_F(RefTest, DestroyCutsRefsAtTheEndOfTheFrameNotBefore) {
  Probe* target = Spawn("Target");
  Ref<GameObject> object(target->gameObject());
  Ref<Probe> probe(target);
  Ref<Transform> transform(target->transform());

  Probe* killer = Spawn("Killer");
  std::vector<bool> seen;  // the target as the killer sees it after destroying it
  killer->When(Moment::Update, [&](Probe&) {
    Object::Destroy(object.get());
    seen.push_back(static_cast<bool>(object) && static_cast<bool>(probe));
  });
  killer->When(Moment::LateUpdate, [&](Probe&) { seen.push_back(static_cast<bool>(object) && object->transform()); });
  Step();

  EXPECT_EQ(seen, (std::vector<bool>{true, true}));
  EXPECT_FALSE(object);
  EXPECT_FALSE(probe);
  EXPECT_FALSE(transform);
  EXPECT_TRUE(object == nullptr);
  EXPECT_EQ(journal.Count("Target.OnDestroy"), 1);
  EXPECT_EQ(journal.Count("Target.LateUpdate"), 1) << "a deferred destroy lets the frame finish";
}

TEST_F(RefTest, DestroyImmediateCutsRefsAtOnce) {
  Probe* target = Spawn("Target");
  GameObject* child = GameObject::Create("Child", target->transform());
  Ref<GameObject> object(target->gameObject());
  Ref<GameObject> childRef(child);
  Ref<Component> asComponent = Ref<Probe>(target);

  Object::DestroyImmediate(target->gameObject());

  EXPECT_FALSE(object);
  EXPECT_FALSE(childRef) << "the tree goes with its root";
  EXPECT_FALSE(asComponent);
  EXPECT_EQ(journal.entries, (std::vector<std::string>{"Target.Awake", "Target.OnEnable", "Target.OnDisable",
                                                         "Target.OnDestroy"}));
}

TEST_F(RefTest, DestroyingOneComponentKeepsItsObject) {
  Probe* probe = Spawn("Holder");
  GameObject* go = probe->gameObject();
  Ref<Probe> ref(probe);
  Object::Destroy(probe);
  EXPECT_TRUE(ref);
  Step();
  EXPECT_FALSE(ref);
  ASSERT_TRUE(engine::IsAlive(go));
  EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
  EXPECT_EQ(go->components().size(), 1u) << "only the Transform is left";

  // The Transform goes only with its object.
  Object::DestroyImmediate(go->transform());
  Step();
  ASSERT_TRUE(engine::IsAlive(go));
  EXPECT_NE(go->transform(), nullptr);
}

TEST_F(RefTest, AReusedSlotNeverRevivesAnOldRef) {
  GameObject* old = GameObject::Create("Old");
  Ref<GameObject> oldRef(old);
  const uint32_t slot = old->slot();
  const uint64_t oldId = old->GetInstanceID();
  Object::DestroyImmediate(old);

  // Freed slots are handed out again; make sure one of the new objects really sits in the old one.
  std::vector<GameObject*> fresh;
  for (int i = 0; i < 8; ++i) fresh.push_back(GameObject::Create("New"));
  auto reused = std::find_if(fresh.begin(), fresh.end(), [slot](GameObject* g) { return g->slot() == slot; });
  ASSERT_NE(reused, fresh.end());

  EXPECT_FALSE(oldRef);
  EXPECT_FALSE(oldRef == Ref<GameObject>(*reused));
  EXPECT_NE((*reused)->GetInstanceID(), oldId) << "ids are never reused";
  Ref<GameObject> newRef(*reused);
  EXPECT_TRUE(newRef);

  // A second round on the same slot: the first new object's handle dies too.
  Object::DestroyImmediate(*reused);
  GameObject* third = nullptr;
  for (int i = 0; i < 8 && !third; ++i)
    if (GameObject* g = GameObject::Create("Third"); g->slot() == slot) third = g;
  ASSERT_NE(third, nullptr);
  EXPECT_FALSE(oldRef);
  EXPECT_FALSE(newRef);
}

TEST_F(RefTest, RefsCompareByTarget) {
  Probe* a = Spawn("A");
  Probe* b = Spawn("B");
  Ref<Probe> a1(a), a2(a), none;
  Ref<Component> aBase(a1);
  EXPECT_TRUE(a1 == a2);
  EXPECT_TRUE(aBase == a1);
  EXPECT_FALSE(a1 == Ref<Probe>(b));
  EXPECT_TRUE(none == nullptr);
  Object::DestroyImmediate(a);
  EXPECT_TRUE(a1 == none) << "a dead handle equals null";
  EXPECT_FALSE(aBase);
}

}  // namespace
}  // namespace coretest
