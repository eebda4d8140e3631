// The physics components as content sees them: registered with their fields (the colliders'
// and joints' shared ones through their base), creatable by name, and materials loadable from
// inline definitions with their errors named.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SpringJoint2D.h"
#include "engine/reflect/AssetDatabase.h"
#include "engine/reflect/CoreTypes.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/TypeInfo.h"

namespace physicstest {
namespace {

using namespace engine;

// Looks up each component by its content name, then each listed field on that concrete type, so a
// field registered on a base must be found through the derived type too. The lists are samples: a
// further registered field does not fail the test, while a renamed or dropped one does.
TEST(PhysicsTypesTest, ComponentsAreRegisteredWithTheirFields) {
  Engine::Reset();
  TypeRegistry& registry = TypeRegistry::Get();
  RegisterPhysicsTypes(registry);
  const struct {
    const char* type;
    std::vector<const char*> fields;
  } cases[] = {
      {"Rigidbody2D",
       {"bodyType", "mass", "gravityScale", "drag", "angularDrag", "sleepMode", "collisionDetectionMode"}},
      {"CircleCollider2D", {"radius", "isTrigger", "offset", "sharedMaterial"}},
      {"BoxCollider2D", {"size", "isTrigger"}},
      {"PolygonCollider2D", {"points", "isTrigger"}},
      {"EdgeCollider2D", {"points", "edgeRadius"}},
      {"SpringJoint2D",
       {"connectedBody", "anchor", "connectedAnchor", "distance", "frequency", "dampingRatio",
        "autoConfigureDistance"}},
      {"DistanceJoint2D", {"connectedBody", "distance", "maxDistanceOnly"}},
      {"HingeJoint2D", {"connectedBody", "anchor", "useMotor", "motor", "useLimits", "limits"}},
  };
  for (const auto& c : cases) {
    const TypeInfo* info = registry.Find(c.type);
    // Stops here when the type is unknown, because `info` is dereferenced next.
    ASSERT_NE(info, nullptr) << c.type;
    for (const char* field : c.fields) EXPECT_NE(info->FindField(field), nullptr) << c.type << "." << field;
    EXPECT_TRUE(info->canCreate()) << c.type;
  }
  // Creates from the name alone and asks the object what it is, which catches a factory registered
  // under the wrong name.
  auto made = registry.Find("CircleCollider2D")->Create();
  EXPECT_STREQ(made->TypeName(), "CircleCollider2D");
  // The base still has to be registered, since its entry is used here, but it must refuse
  // creation.
  EXPECT_FALSE(registry.Find("Collider2D")->canCreate()) << "the base is abstract";
  // Ties the number 1 to Kinematic, so reordering the enumerators fails here. The std::string
  // makes this a comparison of text, not of pointers.
  EXPECT_EQ(registry.Find("Rigidbody2D")->FindField("bodyType")->type().enumInfo->NameOf(1), std::string("Kinematic"));
}

TEST(PhysicsTypesTest, MaterialsLoadFromInlineDefinitions) {
  Engine::Reset();
  RegisterPhysicsTypes(TypeRegistry::Get());
  std::string error;
  // The wanted type is given as a typeid, and the result comes back through a general pointer; a
  // failure gives null and fills `error`.
  auto made = AssetDatabase::Get().Create(typeid(PhysicsMaterial2D),
                                          nlohmann::json{{"friction", 0.6}, {"bounciness", 0.2}}, error);
  ASSERT_NE(made, nullptr) << error;
  // This cast is not checked at run time. It holds because Create was asked for exactly this type.
  auto material = std::static_pointer_cast<PhysicsMaterial2D>(made);
  EXPECT_FLOAT_EQ(material->friction(), 0.6f);
  EXPECT_FLOAT_EQ(material->bounciness(), 0.2f);

  // Each definition is wrong in one way: a negative number, text for a number, an unknown member,
  // and an array where an object belongs. nlohmann reads a braced list of pairs that start with a
  // string as an object, so the array is spelled out. `reason` is only a part of the expected
  // message.
  const struct {
    nlohmann::json definition;
    const char* reason;
  } bad[] = {{{{"friction", -1}}, "\"friction\" must be"},
             {{{"friction", "rough"}}, "\"friction\" must be"},
             {{{"grip", 1}}, "unknown member \"grip\""},
             {nlohmann::json::array({1, 2}), "is an object"}};
  for (const auto& b : bad) {
    // A message left from the previous case could otherwise satisfy this one.
    error.clear();
    EXPECT_EQ(AssetDatabase::Get().Create(typeid(PhysicsMaterial2D), b.definition, error), nullptr);
    EXPECT_NE(error.find(b.reason), std::string::npos) << error;
  }
}

// Builds a level among the templates, copies it while Main is active, moves the copy to Level and
// steps only Level. On the way it checks that bodies change worlds, that references inside the
// copy point into the copy, and that the template is untouched.
TEST(PhysicsTypesTest, ALevelCopiedFromItsTemplateAndMovedToItsSceneSimulatesThere) {
  Engine::Reset();
  RegisterCoreTypes(TypeRegistry::Get());
  RegisterPhysicsTypes(TypeRegistry::Get());
  SceneManager& scenes = Engine::Get().scenes();
  Scene* main = scenes.CreateScene("Main");
  Scene* level = scenes.CreateScene("Level");

  // The template: a floor, a hub and a ball hung on the hub by a spring.
  GameObject* root = GameObject::Create("LevelTemplate");
  // Moved before it has children, so the physics components below are added inside the template
  // scene and no live scene sees them.
  scenes.MoveGameObjectToScene(root, scenes.templates());
  GameObject* floor = GameObject::Create("Floor", root->transform());
  // With a height of 1 this puts the floor's surface at y = 0.
  floor->transform()->SetLocalPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider2D>()->SetSize({10, 1});
  GameObject* hub = GameObject::Create("Hub", root->transform());
  hub->transform()->SetLocalPosition({0, 3, 0});
  // The hub has no collider, so it only anchors the spring and cannot block the ball.
  hub->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
  GameObject* ball = GameObject::Create("Ball", root->transform());
  ball->transform()->SetLocalPosition({1, 3, 0});
  ball->AddComponent<Rigidbody2D>();
  ball->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
  auto* spring = ball->AddComponent<SpringJoint2D>();
  spring->SetConnectedBody(hub->GetComponent<Rigidbody2D>());
  // With auto distance on, building the joint would measure the distance, 1 at the start, and
  // replace the 4 set next.
  spring->SetAutoConfigureDistance(false);
  spring->SetDistance(4);
  spring->SetFrequency(0);  // a rod of 4 from the hub: the ball swings down onto the floor
  EXPECT_EQ(PhysicsWorld2D::Find(scenes.templates()), nullptr) << "templates never simulate";

  // Makes Main the scene the copy first lands in, so the move to Level has to take the bodies out
  // of a live world.
  scenes.SetActiveScene(main);
  GameObject* copy = Instantiate(root);
  scenes.MoveGameObjectToScene(copy, level);
  PhysicsWorld2D* world = PhysicsWorld2D::Find(level);
  ASSERT_NE(world, nullptr);
  // The hub and the ball. The floor has a collider but no Rigidbody2D and does not count.
  EXPECT_EQ(world->bodyCount(), 2);
  EXPECT_EQ(PhysicsWorld2D::Find(main)->bodyCount(), 0);
  auto* copied = copy->FindChild("Ball")->GetComponent<SpringJoint2D>();
  EXPECT_EQ(copied->connectedBody(), copy->FindChild("Hub")->GetComponent<Rigidbody2D>()) << "remapped into the copy";
  EXPECT_FLOAT_EQ(copied->distance(), 4.0f);
  // Four seconds, enough for the ball to swing down and settle.
  for (int i = 0; i < 240; ++i) level->Simulate(1.0f / 60);
  EXPECT_TRUE(copied->isBuilt());
  Vector3 p = copy->FindChild("Ball")->transform()->position();
  EXPECT_NEAR(p.y, 0.25f, 0.05f) << "resting on the copied floor";
  // Both conditions hold at one place on each side: at y = 0.25 the ball is 2.75 below the hub, so
  // it rests about 2.9 to the side, still above the floor, which reaches 5 each way.
  EXPECT_NEAR(Vector2::Distance(p, Vector2(0, 3)), 4.0f, 0.02f);
  EXPECT_TRUE(Vector3::Distance(ball->transform()->position(), {1, 3, 0}) < 1e-6f) << "the template stays put";
  // A plain TEST has no TearDown to do this.
  Engine::Reset();
}

}  // namespace
}  // namespace physicstest
