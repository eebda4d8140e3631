#pragma once
// Dump: an object tree (or a scene) as content JSON, through the same field descriptions the
// loader reads, so a dump loads back into the same tree. For debugging and round-trip checks.
//
// References inside the dumped tree are written as paths; references to prefab templates as
// their file ("prefabs/Star.json#Glow"); any other reference outside the tree as null. Code
// listeners of events and components of unregistered types are not content and are left out.

#include <nlohmann/json.hpp>

namespace engine {

class GameObject;
class Scene;

nlohmann::json Dump(const GameObject* root);
/// {"scene": name, "roots": [...]}, with paths from the scene's roots.
nlohmann::json DumpScene(const Scene* scene);

}  // namespace engine
