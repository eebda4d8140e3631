// Transform: local values against a chain of rotated and scaled parents, the hierarchy operations,
// and the 2D directions. Expected world values are worked out by hand.

#include "engine/core/Scene.h"
#include "tests/engine/core/CoreFixture.h"

namespace coretest {
namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

// Builds small hierarchies from local values and compares the world values read back with numbers
// worked out by hand. Make creates each object and Names reads the order of children back as one
// string. Vectors are compared through Near, which allows for rounding. The table tests that build
// a new parent for each row destroy it at the end of the row, while the sibling test carries its
// state from one row to the next.
class TransformTest : public CoreTest {
 protected:
  // The three values are set after parenting and are all local, so they are relative to the
  // parent; the angle is in degrees about z. A null parent makes a root.
  static Transform* Make(const char* name, Transform* parent, Vector3 position, float angle = 0,
                         Vector3 scale = Vector3::one()) {
    Transform* t = GameObject::Create(name, parent)->transform();
    t->SetLocalPosition(position);
    t->SetLocalEulerAngles({0, 0, angle});
    t->SetLocalScale(scale);
    return t;
  }
  // With one-letter names, a character's place in the result is that child's sibling index.
  static std::string Names(Transform* parent) {
    std::string out;
    for (int i = 0; i < parent->childCount(); ++i) out += parent->GetChild(i)->gameObject()->name;
    return out;
  }
};

TEST_F(TransformTest, PointsMapThroughRotatedAndScaledParents) {
  struct Case {
    const char* name;
    Vector3 parentPos;
    float parentAngle;
    Vector3 parentScale;
    Vector3 childLocal;
    Vector3 childWorld;
  };
  // A point is scaled, then turned, then moved. In "turned 90", (1,0) scales to (2,0), turns to
  // (0,2) and moves by (2,1) to (2,3). In the mirrored row, (1,1) becomes (-1,1), then (1,-1),
  // then (2,0).
  const Case cases[] = {
      {"moved", {2, 1, 0}, 0, {1, 1, 1}, {1, 0, 0}, {3, 1, 0}},
      {"turned 90", {2, 1, 0}, 90, {2, 2, 1}, {1, 0, 0}, {2, 3, 0}},
      {"turned -90", {0, 0, 0}, -90, {1, 1, 1}, {0, 2, 0}, {2, 0, 0}},
      {"non-uniform scale", {0, 0, 0}, 0, {2, 3, 1}, {1, 1, 0}, {2, 3, 0}},
      {"turned 180, mirrored", {1, 1, 0}, 180, {-1, 1, 1}, {1, 1, 0}, {2, 0, 0}},
      {"z adds up", {0, 0, -1}, 30, {1, 1, 1}, {0, 0, 2}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Transform* parent = Make("Parent", nullptr, c.parentPos, c.parentAngle, c.parentScale);
    Transform* child = Make("Child", parent, c.childLocal);
    EXPECT_TRUE(Near(child->position(), c.childWorld));
    EXPECT_TRUE(Near(parent->TransformPoint(c.childLocal), c.childWorld));
    EXPECT_TRUE(Near(parent->InverseTransformPoint(c.childWorld), c.childLocal));
    for (Vector3 p : {Vector3{0.5f, -2, 0}, Vector3{-7, 3, 1}})
      EXPECT_TRUE(Near(child->InverseTransformPoint(child->TransformPoint(p)), p)) << p.ToString();

    // SetPosition takes a world point and has to store a local one, so the stored value is also
    // mapped back through the parent as a second check.
    child->SetPosition({4, -5, 0});
    EXPECT_TRUE(Near(child->position(), {4, -5, 0}));
    EXPECT_TRUE(Near(parent->TransformPoint(child->localPosition()), {4, -5, 0}));
    engine::Object::DestroyImmediate(parent->gameObject());
  }
}

TEST_F(TransformTest, ThreeLevelsCompose) {
  Transform* a = Make("A", nullptr, {1, 0, 0}, 90);
  Transform* b = Make("B", a, {1, 0, 0}, 0, {2, 1, 1});
  Transform* c = Make("C", b, {1, 1, 0}, 45, {1, 1, 1});
  // B maps (1,1) to (3,1); A turns that to (-1,3) and moves it to (0,3).
  EXPECT_TRUE(Near(c->position(), {0, 3, 0}));
  // Angles add down the chain, 90 + 0 + 45, and B's uneven scale does not bend the reported angle.
  EXPECT_FLOAT_EQ(c->eulerAngles().z, 135);
  EXPECT_TRUE(Near(c->lossyScale(), {2, 1, 1}));
  // B's own scale does not touch its position: (1,0) turned 90 by A is (0,1), moved by (1,0) to
  // (1,1).
  EXPECT_TRUE(Near(b->position(), {1, 1, 0}));

  a->SetLocalEulerAngles({10, 20, 350});
  c->SetLocalEulerAngles({0, 0, 30});
  // The z angles add to 350 + 0 + 30 = 380, which wraps to 20.
  EXPECT_TRUE(Near(c->eulerAngles(), {10, 20, 20})) << "z wraps into [0, 360); x and y are kept";
  c->SetEulerAngles({0, 0, 90});
  // The world angle is turned back into a local one: 90 - 350 = -260, which wraps to 100.
  EXPECT_FLOAT_EQ(c->localEulerAngles().z, 100);
}

TEST_F(TransformTest, UpAndRightFollowTheWorldAngle) {
  struct Case {
    float parentAngle, angle;
    Vector3 up, right;
  };
  // Only the sum of the two angles matters: 90 + 90 points up to (0,-1,0), and 30 + 15 gives the
  // diagonal at 45. The parent's scale of 2 must not show, as both directions keep length 1.
  const Case cases[] = {
      {0, 0, {0, 1, 0}, {1, 0, 0}},
      {0, 90, {-1, 0, 0}, {0, 1, 0}},
      {90, 90, {0, -1, 0}, {-1, 0, 0}},
      {0, -90, {1, 0, 0}, {0, -1, 0}},
      {30, 15, {-0.70710678f, 0.70710678f, 0}, {0.70710678f, 0.70710678f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.parentAngle << " + " << c.angle);
    Transform* parent = Make("P", nullptr, {3, 3, 0}, c.parentAngle, {2, 2, 1});
    Transform* t = Make("T", parent, {1, 0, 0}, c.angle);
    EXPECT_TRUE(Near(t->up(), c.up));
    EXPECT_TRUE(Near(t->right(), c.right));
    t->SetUp(c.right);  // up turned to where right was: a quarter turn clockwise
    // The same quarter turn takes right to where down was. In the first row up becomes (1,0,0) and
    // right becomes (0,-1,0).
    EXPECT_TRUE(Near(t->right(), -c.up));
    engine::Object::DestroyImmediate(parent->gameObject());
  }
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocalValues) {
  Transform* parent = Make("Parent", nullptr, {10, 0, 0}, 90, {2, 2, 1});
  for (bool worldStays : {true, false}) {
    SCOPED_TRACE(worldStays ? "world stays" : "local stays");
    Transform* t = Make("T", nullptr, {1, 2, 0}, 30, {4, 4, 1});
    t->SetParent(parent, worldStays);
    EXPECT_EQ(t->parent(), parent);
    if (worldStays) {
      // To stay at (1,2), T's local position must become (1,4.5): the offset (-9,2) from the
      // parent, turned back by 90 to (2,9) and halved.
      EXPECT_TRUE(Near(t->position(), {1, 2, 0}));
      EXPECT_FLOAT_EQ(t->eulerAngles().z, 30);
      EXPECT_TRUE(Near(t->lossyScale(), {4, 4, 1}));
    } else {
      EXPECT_TRUE(Near(t->localPosition(), {1, 2, 0}));
      EXPECT_TRUE(Near(t->localScale(), {4, 4, 1}));
      EXPECT_TRUE(Near(t->position(), {6, 2, 0}));  // (1,2) scaled by 2 and turned 90: (-4,2), moved by 10
    }
    const Vector3 world = t->position();
    // Without the second argument SetParent keeps the world place, whichever way T was attached
    // before.
    t->SetParent(nullptr);
    EXPECT_EQ(t->parent(), nullptr);
    EXPECT_TRUE(Near(t->position(), world));
    EXPECT_EQ(t->gameObject()->scene(), parent->gameObject()->scene());
    EXPECT_EQ(t->root(), t);
  }
}

TEST_F(TransformTest, SiblingOrderCanBeChanged) {
  Transform* parent = Make("P", nullptr, {});
  for (const char* n : {"A", "B", "C", "D"}) Make(n, parent, {});
  struct Op {
    const char* child;
    int index;  // -1: first sibling, 99: last sibling
    const char* order;
  };
  // Each row starts from the order the last one left. The index counts places after the child is
  // taken out: C to 2 in CABD leaves ABD and gives ABCD. An index past the end means last, as with
  // A to 10.
  const Op ops[] = {
      {"C", -1, "CABD"}, {"C", 2, "ABCD"}, {"A", 99, "BCDA"}, {"D", 0, "DBCA"},
      {"B", 3, "DCAB"},  {"A", 10, "DCBA"}, {"D", 0, "DCBA"},
  };
  for (const Op& op : ops) {
    Transform* t = parent->Find(op.child);
    ASSERT_NE(t, nullptr);
    if (op.index == -1) t->SetAsFirstSibling();
    else if (op.index == 99) t->SetAsLastSibling();
    else t->SetSiblingIndex(op.index);
    EXPECT_EQ(Names(parent), op.order) << op.child << " to " << op.index;
    EXPECT_EQ(std::string(1, op.order[t->GetSiblingIndex()]), op.child);
  }

  // Roots of a scene keep an order too.
  Transform* r2 = Make("R2", nullptr, {});
  Transform* r3 = Make("R3", nullptr, {});
  EXPECT_EQ(r3->GetSiblingIndex(), 2);
  r3->SetAsFirstSibling();
  // The three roots stood as P, R2, R3, so moving R3 to the front pushes P to index 1.
  EXPECT_EQ(parent->gameObject()->scene()->GetRootGameObjects(),
            (std::vector<GameObject*>{r3->gameObject(), parent->gameObject(), r2->gameObject()}));
  EXPECT_EQ(parent->GetSiblingIndex(), 1);
}

TEST_F(TransformTest, FindFollowsPathsBelowItself) {
  Transform* root = Make("Root", nullptr, {});
  Transform* menu = Make("Menu", root, {});
  Transform* play = Make("Play", menu, {});
  Make("Play", root, {});  // same name higher up: a path tells them apart
  // Switched off so that the lookups below also show Find going through an inactive object.
  menu->gameObject()->SetActive(false);

  struct Case {
    const char* path;
    Transform* expected;
  };
  // Each part of a path is matched against direct children only, so "Play" is Root's second child
  // and not the one under Menu. Root does not find itself by name.
  const Case cases[] = {
      {"Menu", menu}, {"Menu/Play", play}, {"Play", root->GetChild(1)},
      {"Nope", nullptr}, {"Menu/Nope", nullptr}, {"", nullptr}, {"Root", nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(root->Find(c.path), c.expected) << '"' << c.path << '"';
  EXPECT_EQ(play->gameObject()->GetPath(), "Root/Menu/Play");
  EXPECT_TRUE(play->IsChildOf(root));
  EXPECT_FALSE(root->IsChildOf(play));
}

TEST_F(TransformTest, ParentingIntoItsOwnSubtreeIsRefused) {
  Transform* a = Make("A", nullptr, {1, 0, 0});
  Transform* b = Make("B", a, {1, 0, 0});
  Transform* c = Make("C", b, {1, 0, 0});
  // The first target is the object itself, the others its child and grandchild. Each would close a
  // loop, so the call must change nothing.
  for (Transform* target : {a, b, c}) {
    a->SetParent(target);
    EXPECT_EQ(a->parent(), nullptr);
  }
  b->SetParent(c);
  EXPECT_EQ(b->parent(), a);
  EXPECT_EQ(c->parent(), b);
  EXPECT_TRUE(Near(c->position(), {3, 0, 0}));
  // Had a refused call cut something loose or listed A twice, the count would not be 1.
  EXPECT_EQ(a->gameObject()->scene()->rootCount(), 1);
}

TEST_F(TransformTest, VersionChangesWhenAParentMoves) {
  Transform* parent = Make("P", nullptr, {});
  Transform* child = Make("C", parent, {});
  const uint64_t v = child->version();
  EXPECT_EQ(child->version(), v);
  parent->SetLocalPosition({1, 0, 0});
  // Reading the version does not change it, but a parent's move raises it although the child's own
  // local values stay the same.
  EXPECT_GT(child->version(), v);
}

}  // namespace
}  // namespace coretest
