// The content loader building any bytes as a prefab file, with every engine and game type
// registered and the real content folder for the files it refers to, then a few frames of it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzFolder.h"
#include "engine/app/EngineTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/reflect/AssetDatabase.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/TypeInfo.h"
#include "game/GameTypes.h"

namespace {

// The content folder with one more file, "fuzz/case.json", rewritten for each input.
const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path made = fuzz::MakeFolder(true);
    std::filesystem::create_directories(made / "fuzz");
    return made;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Log::SetQuiet(true);
  engine::Engine::Reset();
  engine::TypeRegistry& registry = engine::TypeRegistry::Get();
  engine::RegisterEngineTypes(registry);
  game::RegisterGameTypes(registry);
  std::ofstream(Folder() / "fuzz" / "case.json", std::ios::binary).write(reinterpret_cast<const char*>(data),
                                                                         static_cast<std::streamsize>(size));
  engine::AssetDatabase::Get().SetContentRoot(Folder().string());
  engine::SceneManager& scenes = engine::Engine::Get().scenes();
  scenes.SetActiveScene(scenes.CreateScene("Fuzz"));
  if (engine::GameObject* root = engine::ContentLoader::LoadPrefab("fuzz/case.json")) {
    engine::Instantiate(root);  // woken as the game wakes a level copy
    for (int frame = 0; frame < 3; ++frame) engine::Engine::Get().RunFrame(1.0 / 60, 1.0 / 60);
  }
  return 0;
}
