/*
 * Keeps demo builders in a map sorted by name, held in resettable state shared by the three
 * methods.
 */
#include "engine/app/DemoRegistry.h"

#include <map>

#include "engine/core/Engine.h"

namespace engine {

namespace {

using Demos = std::map<std::string, DemoRegistry::Builder, std::less<>>;
struct Registered {
  Demos demos;
};

Demos& S() { return ResettableState<Registered>().demos; }

}  // namespace

void DemoRegistry::Register(std::string name, Builder builder) {
  S().insert_or_assign(std::move(name), std::move(builder));
}

// A registered but empty builder counts as missing. The pointer leads into the map, so don't keep
// it across a reset.
const DemoRegistry::Builder* DemoRegistry::Find(std::string_view name) {
  auto it = S().find(name);
  return it == S().end() || !it->second ? nullptr : &it->second;
}

std::vector<std::string> DemoRegistry::Names() {
  std::vector<std::string> names;
  for (const auto& [name, builder] : S()) names.push_back(name);
  return names;
}

}  // namespace engine
