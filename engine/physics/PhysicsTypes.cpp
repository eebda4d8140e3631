/*
 * Registers the physics components and the 2D material with the type registry, and supplies the
 * loader that turns JSON into a PhysicsMaterial2D. The loader takes an inline definition or reads
 * the file at the request's path, checks each member, and builds the material only once all have
 * passed. Its failures return null, with the reason going to the request's error.
 */
#include "engine/physics/PhysicsTypes.h"

#include <cmath>
#include <filesystem>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/DistanceJoint2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/LengthJoint2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SpringJoint2D.h"
#include "engine/reflect/AssetDatabase.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

namespace {

// Writes `out` only on success, so the caller's default survives a failure. The type test comes
// first because get<double>() throws on a value such as a string.
bool ReadCoefficient(const nlohmann::json& value, const char* key, float& out, std::string& error) {
  if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0) {
    error = std::string("\"") + key + "\" must be a number >= 0";
    return false;
  }
  out = value.get<float>();
  return true;
}

std::shared_ptr<PhysicsMaterial2D> LoadMaterial(const AssetRequest& request) {
  const nlohmann::json* doc = request.definition;
  // An inline definition wins; the path is read only when there is none.
  if (!doc) {
    doc = AssetDatabase::Get().ReadJson(request.path, request.error);
    if (!doc) return nullptr;
  }
  if (!doc->is_object()) {
    request.error = "a PhysicsMaterial2D is an object like {\"friction\": 0.4, \"bounciness\": 0}";
    return nullptr;
  }
  // The file name without its extension is the default name, so "materials/ice.json" gives "ice";
  // a "name" string in the document replaces it.
  std::string name =
      request.path.empty() ? std::string("PhysicsMaterial2D") : std::filesystem::path(request.path).stem().string();
  // Used for members the document leaves out; an empty object gives a material with both defaults.
  float friction = 0.4f, bounciness = 0.0f;
  for (const auto& [key, value] : doc->items()) {
    if (key == "friction") {
      if (!ReadCoefficient(value, "friction", friction, request.error)) return nullptr;
    } else if (key == "bounciness") {
      if (!ReadCoefficient(value, "bounciness", bounciness, request.error)) return nullptr;
    } else if (key == "name" && value.is_string()) {
      name = value.get<std::string>();
    } else {
      // Unknown members fail the load, so a misspelt "friction" is reported instead of silently
      // leaving 0.4 in place.
      request.error = "unknown member \"" + key + "\" (a PhysicsMaterial2D has \"friction\" and \"bounciness\")";
      return nullptr;
    }
  }
  return std::make_shared<PhysicsMaterial2D>(name, friction, bounciness);
}

}  // namespace

// A type named as a base is registered before the types built on it, as with Joint2D,
// LengthJoint2D and then DistanceJoint2D; keep that order when adding one.
void RegisterPhysicsTypes(TypeRegistry& registry) {
  registry.Register<Rigidbody2D>();
  registry.Register<Collider2D>();
  registry.Register<BoxCollider2D, Collider2D>();
  registry.Register<CircleCollider2D, Collider2D>();
  registry.Register<EdgeCollider2D, Collider2D>();
  registry.Register<PolygonCollider2D, Collider2D>();
  registry.Register<Joint2D>();
  registry.Register<LengthJoint2D, Joint2D>();
  registry.Register<DistanceJoint2D, LengthJoint2D>();
  registry.Register<HingeJoint2D, Joint2D>();
  registry.Register<SpringJoint2D, LengthJoint2D>();
  registry.Register<PhysicsMaterial2D>();
  AssetDatabase::Get().RegisterLoader<PhysicsMaterial2D>(LoadMaterial);
}

}  // namespace engine
