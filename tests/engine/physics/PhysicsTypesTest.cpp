// The physics components as content sees them: registered with their fields (the colliders'
// and joints' shared ones through their base), creatable by name, and materials loadable from
// inline definitions with their errors named.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/reflect/AssetDatabase.h"
#include "engine/reflect/TypeInfo.h"

namespace physicstest {
namespace {

using namespace engine;

TEST(PhysicsTypesTest, ComponentsAreRegisteredWithTheirFields) {
  Engine::Reset();
  TypeRegistry& registry = TypeRegistry::Get();
  RegisterPhysicsTypes(registry);
  const struct {
    const char* type;
    std::vector<const char*> fields;
  } cases[] = {
      {"Rigidbody2D", {"bodyType", "mass", "gravityScale", "drag", "angularDrag", "sleepMode", "collisionDetectionMode"}},
      {"CircleCollider2D", {"radius", "isTrigger", "offset", "sharedMaterial"}},
      {"BoxCollider2D", {"size", "isTrigger"}},
      {"PolygonCollider2D", {"points", "isTrigger"}},
      {"EdgeCollider2D", {"points", "edgeRadius"}},
      {"SpringJoint2D", {"connectedBody", "anchor", "connectedAnchor", "distance", "frequency", "dampingRatio",
                         "autoConfigureDistance"}},
      {"DistanceJoint2D", {"connectedBody", "distance", "maxDistanceOnly"}},
      {"HingeJoint2D", {"connectedBody", "anchor", "useMotor", "motor", "useLimits", "limits"}},
  };
  for (const auto& c : cases) {
    const TypeInfo* info = registry.Find(c.type);
    ASSERT_NE(info, nullptr) << c.type;
    for (const char* field : c.fields) EXPECT_NE(info->FindField(field), nullptr) << c.type << "." << field;
    EXPECT_TRUE(info->canCreate()) << c.type;
  }
  auto made = registry.Find("CircleCollider2D")->Create();
  EXPECT_STREQ(made->TypeName(), "CircleCollider2D");
  EXPECT_FALSE(registry.Find("Collider2D")->canCreate()) << "the base is abstract";
  EXPECT_EQ(registry.Find("Rigidbody2D")->FindField("bodyType")->type().enumInfo->NameOf(1), std::string("Kinematic"));
}

TEST(PhysicsTypesTest, MaterialsLoadFromInlineDefinitions) {
  Engine::Reset();
  RegisterPhysicsTypes(TypeRegistry::Get());
  std::string error;
  auto made = AssetDatabase::Get().Create(typeid(PhysicsMaterial2D), nlohmann::json{{"friction", 0.6}, {"bounciness", 0.2}}, error);
  ASSERT_NE(made, nullptr) << error;
  auto material = std::static_pointer_cast<PhysicsMaterial2D>(made);
  EXPECT_FLOAT_EQ(material->friction(), 0.6f);
  EXPECT_FLOAT_EQ(material->bounciness(), 0.2f);

  const struct {
    nlohmann::json definition;
    const char* reason;
  } bad[] = {{{{"friction", -1}}, "\"friction\" must be"},
             {{{"friction", "rough"}}, "\"friction\" must be"},
             {{{"grip", 1}}, "unknown member \"grip\""},
             {nlohmann::json::array({1, 2}), "is an object"}};
  for (const auto& b : bad) {
    error.clear();
    EXPECT_EQ(AssetDatabase::Get().Create(typeid(PhysicsMaterial2D), b.definition, error), nullptr);
    EXPECT_NE(error.find(b.reason), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace physicstest
