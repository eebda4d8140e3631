// Activation: activeSelf is the object's own flag, activeInHierarchy also needs every parent
// active. Components must see exactly one OnDisable for every OnEnable, whatever route turned
// them off (their own flag, an object up the chain, a move under an inactive parent, a destroy).

#include "engine/core/Object.h"
#include "tests/engine/core/CoreFixture.h"

namespace coretest {
namespace {

using engine::Engine;
using engine::GameObject;
using engine::Object;

class ActivationTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    root = Spawn("Root");
    mid = Spawn("Mid", root->transform());
    leaf = Spawn("Leaf", mid->transform());
  }
  GameObject* Go(int i) const { return (i == 0 ? root : i == 1 ? mid : leaf)->gameObject(); }

  // Every probe is awake, so it must hold exactly one unbalanced OnEnable while active and enabled.
  void ExpectBalanced(const std::string& when) const {
    for (const Probe* p : {root, mid, leaf})
      EXPECT_EQ(p->enableBalance(), p->isActiveAndEnabled() ? 1 : 0) << p->tag() << " after " << when;
  }

  Probe* root = nullptr;
  Probe* mid = nullptr;
  Probe* leaf = nullptr;
};

TEST_F(ActivationTest, ActiveInHierarchyFollowsEveryParent) {
  struct Case {
    int object;
    bool active;
    const char* self;       // expected activeSelf of root, mid, leaf ('1' / '0')
    const char* hierarchy;  // expected activeInHierarchy
  };
  const Case cases[] = {
      {1, false, "101", "100"},  // mid off: leaf keeps its own flag but is inactive
      {0, false, "001", "000"},
      {1, true, "011", "000"},  // mid on again under an inactive root: still inactive
      {0, true, "111", "111"},
      {2, false, "110", "110"},
      {0, false, "010", "000"},
      {0, true, "110", "110"},
  };
  for (const Case& c : cases) {
    Go(c.object)->SetActive(c.active);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(Go(i)->activeSelf(), c.self[i] == '1') << Go(i)->name << " after " << c.object << "=" << c.active;
      EXPECT_EQ(Go(i)->activeInHierarchy(), c.hierarchy[i] == '1')
          << Go(i)->name << " after " << c.object << "=" << c.active;
    }
    ExpectBalanced("SetActive");
  }
}

TEST_F(ActivationTest, OnEnableAndOnDisableStayBalanced) {
  GameObject* inactiveParent = GameObject::Create("Closed");
  inactiveParent->SetActive(false);
  GameObject* activeParent = GameObject::Create("Open");

  struct Op {
    const char* name;
    std::function<void()> run;
  };
  const std::vector<Op> ops = {
      {"mid off", [&] { Go(1)->SetActive(false); }},
      {"leaf disabled while mid off", [&] { leaf->SetEnabled(false); }},
      {"mid on", [&] { Go(1)->SetActive(true); }},
      {"leaf enabled", [&] { leaf->SetEnabled(true); }},
      {"mid disabled twice", [&] { mid->SetEnabled(false); mid->SetEnabled(false); }},
      {"mid enabled", [&] { mid->SetEnabled(true); }},
      {"mid under an inactive parent", [&] { mid->transform()->SetParent(inactiveParent->transform()); }},
      {"mid set active under the closed parent", [&] { Go(1)->SetActive(true); }},
      {"closed parent opens", [&] { inactiveParent->SetActive(true); }},
      {"closed parent closes", [&] { inactiveParent->SetActive(false); }},
      {"mid under an active parent", [&] { mid->transform()->SetParent(activeParent->transform(), false); }},
      {"root off", [&] { Go(0)->SetActive(false); }},
      {"root on", [&] { Go(0)->SetActive(true); }},
  };
  for (const Op& op : ops) {
    op.run();
    ExpectBalanced(op.name);
    Step();
  }
  for (const Probe* p : {root, mid, leaf}) EXPECT_EQ(p->calls(Moment::Awake), 1) << p->tag();
  EXPECT_EQ(leaf->calls(Moment::OnEnable), 4);  // wake, enabled, parent opens, moved under "Open"

  // Destroying ends every component that is on with one OnDisable; one that is off gets none.
  leaf->SetEnabled(false);
  const int leafDisables = leaf->calls(Moment::OnDisable);
  engine::Ref<Probe> midRef(mid);
  Object::DestroyImmediate(activeParent);
  EXPECT_FALSE(midRef);
  EXPECT_EQ(journal.Count("Mid.OnDisable"), journal.Count("Mid.OnEnable"));
  EXPECT_EQ(journal.Count("Leaf.OnDisable"), leafDisables);
  EXPECT_EQ(journal.Count("Leaf.OnDestroy"), 1);
}

TEST_F(ActivationTest, AnInactiveObjectWakesWhenFirstActivated) {
  GameObject* sleeper = GameObject::Create("Sleeper");
  sleeper->SetActive(false);
  Probe* p = AddProbe(sleeper, "Sleeper");
  Probe* child = Spawn("SleeperChild", sleeper->transform());
  Step(2);
  EXPECT_FALSE(p->awakened());
  EXPECT_FALSE(child->awakened());
  EXPECT_TRUE(journal.Matching("Sleeper").empty());

  sleeper->SetActive(true);
  EXPECT_EQ(journal.Matching("Sleeper"), (std::vector<std::string>{"Sleeper.Awake", "Sleeper.OnEnable",
                                                                     "SleeperChild.Awake", "SleeperChild.OnEnable"}));
  journal.Clear();
  Step();
  EXPECT_EQ(journal.Matching("Sleeper.").front(), "Sleeper.Start");

  // Destroyed again after going back to sleep: OnDestroy, but no second OnDisable.
  sleeper->SetActive(false);
  journal.Clear();
  Object::DestroyImmediate(sleeper);
  EXPECT_EQ(journal.entries, (std::vector<std::string>{"Sleeper.OnDestroy", "SleeperChild.OnDestroy"}));
}

TEST_F(ActivationTest, ANeverAwakenedComponentGetsNoOnDestroy) {
  GameObject* sleeper = GameObject::Create("Sleeper");
  sleeper->SetActive(false);
  AddProbe(sleeper, "Sleeper");
  Object::DestroyImmediate(sleeper);
  EXPECT_TRUE(journal.Matching("Sleeper").empty());
}

TEST_F(ActivationTest, ReactivatingInsideABatchStillSendsOnEnable) {
  Go(1)->SetActive(false);
  Engine::Get().BeginBatch();
  Go(1)->SetActive(true);
  Engine::Get().EndBatch();
  ExpectBalanced("reactivation in a batch");
  EXPECT_EQ(mid->calls(Moment::OnEnable), 2);
  EXPECT_EQ(leaf->calls(Moment::OnEnable), 2);
}

TEST_F(ActivationTest, FindSeesOnlyActiveObjects) {
  EXPECT_EQ(GameObject::Find("Leaf"), Go(2));
  EXPECT_EQ(GameObject::Find("Root/Mid/Leaf"), Go(2));
  EXPECT_EQ(GameObject::Find("Mid/Leaf"), nullptr) << "a path starts at a root";
  Go(1)->SetActive(false);
  EXPECT_EQ(GameObject::Find("Leaf"), nullptr);
  EXPECT_EQ(GameObject::Find("Root/Mid/Leaf"), nullptr);
  EXPECT_EQ(Go(0)->FindChild("Mid/Leaf"), Go(2)) << "FindChild includes inactive children";

  EXPECT_EQ(Go(0)->GetComponentsInChildren<Probe>().size(), 1u);
  EXPECT_EQ(Go(0)->GetComponentsInChildren<Probe>(true).size(), 3u);
  EXPECT_EQ(Go(2)->GetComponentInParent<Probe>(), leaf);
}

}  // namespace
}  // namespace coretest
