/*
 * Checks that copying a tree of game objects yields an independent tree with the same content. The
 * fixture builds one source tree whose references point inward, outward and back at each other,
 * and the tests copy it whole, through one component, at a world pose or under its own child.
 * Results are compared with the source value by value and through a dump of both trees. googletest
 * builds a new fixture for each test, so a test may add to the source tree without disturbing the
 * next.
 */
#include "TestTypes.h"
#include "engine/core/SceneManager.h"
#include "engine/reflect/ContentDump.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/reflect/Instantiate.h"

namespace reflect_test {
namespace {

class InstantiateTest : public ReflectTest {
 protected:
  // Root (Probe, Circle, disabled Marker) with children A (PanelTransform, Probe) and B
  // (inactive); references inside the tree and one to an outside object.
  void SetUp() override {
    // Has to come first: it resets the engine and registers the component types, so objects made
    // earlier would belong to the state being thrown away.
    ReflectTest::SetUp();
    outside = GameObject::Create("Outside");
    root = GameObject::Create("Root");
    root->layer = 3;
    root->tag = "Tagged";
    root->transform()->SetLocalPosition({1, 2, 3});
    root->transform()->SetLocalEulerAngles({10, 20, 45});
    root->transform()->SetLocalScale({2, 3, 1});
    a = GameObject::Create("A", root->transform());
    b = GameObject::Create("B", root->transform());
    b->SetActive(false);
    // The position is set through the new panel, after the add, so it lands on the transform that
    // takes the place of A's plain one.
    auto* panel = a->AddComponent<PanelTransform>();
    panel->size = {7, 8};
    panel->SetLocalPosition({0, 5, 0});
    rootProbe = root->AddComponent<Probe>();
    childProbe = a->AddComponent<Probe>();
    rootProbe->count = 11;
    rootProbe->target = a;
    rootProbe->peer = childProbe;
    rootProbe->anchor = b->transform();
    // Three cases in one list: an object outside the tree, a child, and the root itself.
    rootProbe->others = {Ref<GameObject>(outside), Ref<GameObject>(b), Ref<GameObject>(root)};
    rootProbe->spans = {{1, 2}, {3, 4}};
    rootProbe->curve.AddKey(0, 1);
    rootProbe->token = std::make_shared<Token>();
    // Closes a cycle with rootProbe->peer, so whichever probe is copied first refers to one that
    // has no copy yet.
    childProbe->peer = rootProbe;
    childProbe->target = outside;
    auto* circle = root->AddComponent<Circle>();
    // radius is declared in BaseShape and segments in Circle; both differ from their defaults (0.5
    // and 8), so a field left uncopied shows.
    circle->radius = 3;
    circle->segments = 5;
    circle->owner = b;
    root->AddComponent<Marker>()->SetEnabled(false);
  }

  GameObject* outside = nullptr;
  GameObject* root = nullptr;
  GameObject* a = nullptr;
  GameObject* b = nullptr;
  Probe* rootProbe = nullptr;
  Probe* childProbe = nullptr;
};

TEST_F(InstantiateTest, CopiesTheTreeAndRemapsReferencesInsideIt) {
  GameObject* copy = Instantiate(root);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, root);
  GameObject* ca = copy->FindChild("A");
  GameObject* cb = copy->FindChild("B");
  ASSERT_TRUE(ca && cb);
  auto* p = copy->GetComponent<Probe>();
  auto* cp = ca->GetComponent<Probe>();

  // Inside references point into the copy; the outside one is kept.
  EXPECT_EQ(p->target.get(), ca);
  EXPECT_EQ(p->peer.get(), cp);
  EXPECT_EQ(p->anchor.get(), cb->transform());
  EXPECT_EQ(p->others[0].get(), outside);
  EXPECT_EQ(p->others[1].get(), cb);
  EXPECT_EQ(p->others[2].get(), copy);
  EXPECT_EQ(cp->peer.get(), p);
  EXPECT_EQ(cp->target.get(), outside);
  EXPECT_EQ(copy->GetComponent<Circle>()->owner.get(), cb);
  // Values, assets shared, base fields of derived types.
  EXPECT_EQ(p->count, 11);
  EXPECT_EQ(p->spans[1].max, 4);
  EXPECT_EQ(p->curve.length(), 1);
  // Equal pointers mean the copy holds the same Token rather than a clone of it.
  EXPECT_EQ(p->token, rootProbe->token);
  EXPECT_EQ(copy->GetComponent<Circle>()->radius, 3);
  EXPECT_EQ(copy->GetComponent<Circle>()->segments, 5);
  EXPECT_FALSE(copy->GetComponent<Marker>()->enabled());
  // The objects themselves.
  EXPECT_EQ(copy->name, "Root");
  EXPECT_EQ(copy->layer, 3);
  EXPECT_EQ(copy->tag, "Tagged");
  EXPECT_FALSE(cb->activeSelf());
  EXPECT_EQ(copy->transform()->localPosition(), Vector3(1, 2, 3));
  EXPECT_EQ(copy->transform()->localEulerAngles(), Vector3(10, 20, 45));
  EXPECT_EQ(copy->transform()->localScale(), Vector3(2, 3, 1));
  // A copy that kept a plain Transform would make this cast null, hence the assert before panel is
  // used.
  auto* panel = dynamic_cast<PanelTransform*>(ca->transform());
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->size, Vector2(7, 8));
  EXPECT_EQ(panel->localPosition(), Vector3(0, 5, 0));
  // Nothing of the original changed.
  EXPECT_EQ(rootProbe->target.get(), a);
  EXPECT_EQ(childProbe->peer.get(), rootProbe);
  // Covers whatever Dump writes about the two trees, including fields with no check of their own
  // above.
  EXPECT_EQ(Dump(copy), Dump(root));
}

TEST_F(InstantiateTest, FieldsAreCopiedBeforeTheCopyWakes) {
  GameObject* copy = Instantiate(root);
  auto* p = copy->GetComponent<Probe>();
  EXPECT_TRUE(p->awoke);
  // Awake stores count as it finds it: 11 means the fields were filled first, while waking too
  // early would have stored the default 0.
  EXPECT_EQ(p->countAtAwake, 11);
  EXPECT_TRUE(p->peerAtAwake);
  EXPECT_TRUE(copy->FindChild("A")->GetComponent<Probe>()->peerAtAwake);  // its peer is the copied root
}

TEST_F(InstantiateTest, PlacesTheCopyAtAWorldPositionAndAngle) {
  GameObject* parent = GameObject::Create("Parent");
  parent->transform()->SetLocalPosition({10, 0, 0});
  // The position is in world space: under a parent at x = 10 the copy's local x must become -7 to
  // stand at 3. The angle replaces the source's z of 45, while the local scale stays.
  GameObject* copy = Instantiate(root, Vector3(3, 4, 5), 90.0f, parent->transform());
  EXPECT_EQ(copy->parent(), parent);
  EXPECT_EQ(copy->transform()->position(), Vector3(3, 4, 5));
  EXPECT_NEAR(copy->transform()->eulerAngles().z, 90.0f, 1e-4f);
  EXPECT_EQ(copy->transform()->localScale(), Vector3(2, 3, 1));
}

TEST_F(InstantiateTest, ComponentFormReturnsTheCopysComponent) {
  // Passing a component copies its whole game object, here A, and returns the matching component
  // of the copy. With no parent given the copy has none, although A sits under root.
  Probe* copy = Instantiate(childProbe);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, childProbe);
  EXPECT_EQ(copy->gameObject()->name, "A");
  EXPECT_EQ(copy->gameObject()->parent(), nullptr);
  EXPECT_EQ(copy->peer.get(), rootProbe);  // the root is outside what was copied
}

TEST_F(InstantiateTest, CopyUnderItsOwnChildCopiesTheOriginalTreeOnce) {
  // The new parent lies inside the tree being copied, so a walk that saw the copy as a child of A
  // would copy it again. The copied A must therefore be childless, though the original A now holds
  // the copy.
  GameObject* copy = Instantiate(root, a->transform());
  EXPECT_EQ(copy->parent(), a);
  EXPECT_EQ(copy->children().size(), 2u);
  EXPECT_TRUE(copy->FindChild("A")->children().empty());
}

TEST_F(InstantiateTest, TemplatesCopyOutAwakeIntoTheCurrentScene) {
  GameObject* ball = ContentLoader::LoadPrefab("prefabs/Ball.json");
  // Read before the copy is made, so the check below compares against the scene that was already
  // active.
  Scene* live = Engine::Get().scenes().GetActiveScene();
  GameObject* copy = Instantiate(ball);
  EXPECT_EQ(copy->scene(), live);
  EXPECT_TRUE(copy->GetComponent<Probe>()->awoke);
  // The loaded prefab itself stays asleep; waking happens on the copy.
  EXPECT_FALSE(ball->GetComponent<Probe>()->awoke);
  EXPECT_EQ(copy->GetComponent<Probe>()->target.get(), copy->FindChild("Skin"));
  EXPECT_FALSE(copy->FindChild("Eye")->activeSelf());
  EXPECT_TRUE(copy->FindChild("Skin")->GetComponent<Probe>()->peerAtAwake);
}

TEST_F(InstantiateTest, UnregisteredComponentsAreLeftOutWithAnError) {
  // Never passed to the type registry, so Instantiate has no description to copy it from; the
  // root's other components must still come across.
  struct Unlisted : Component {};
  root->AddComponent<Unlisted>();
  GameObject* copy = Instantiate(root);
  EXPECT_EQ(copy->GetComponent<Unlisted>(), nullptr);
  EXPECT_NE(copy->GetComponent<Probe>(), nullptr);
  EXPECT_EQ(log.Count("Instantiate: Root: "), 1);
  Instantiate(root);
  EXPECT_EQ(log.Count("Instantiate: Root: "), 1);  // once per type
}

}  // namespace
}  // namespace reflect_test
