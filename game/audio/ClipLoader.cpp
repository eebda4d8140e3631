/*
 * Finds and reads audio clips for the asset database. Install registers Load, which asks Locate
 * for the file, trying the content root before the generated folder.
 */
#include "game/audio/ClipLoader.h"

#include <system_error>

#include "engine/audio/AudioClip.h"
#include "engine/reflect/AssetDatabase.h"

#ifndef WOBBLE_GENERATED_CONTENT_DIR
// Without a build setting the folder is relative, so it depends on the working directory.
#define WOBBLE_GENERATED_CONTENT_DIR "content-generated"
#endif

namespace game {

std::filesystem::path ClipLoader::GeneratedRoot() { return WOBBLE_GENERATED_CONTENT_DIR; }

std::filesystem::path ClipLoader::Locate(const engine::AssetRequest& request) {
  // With an error code, exists returns false on a file system error instead of throwing.
  std::error_code ec;
  if (std::filesystem::exists(request.file, ec)) return request.file;
  const std::filesystem::path generated = GeneratedRoot() / std::filesystem::path(request.path).lexically_normal();
  if (std::filesystem::exists(generated, ec)) return generated;
  return request.file;
}

std::shared_ptr<engine::AudioClip> ClipLoader::Load(const engine::AssetRequest& request) {
  if (request.definition) {
    request.error = "an AudioClip is a WAV file: give its content path";
    return nullptr;
  }
  // The clip is named after the file without folder or extension: "audio/Star_0.wav" gives
  // "Star_0".
  return engine::AudioClip::Read(Locate(request).string(), request.error,
                                 std::filesystem::path(request.path).stem().string());
}

void ClipLoader::Install() { engine::AssetDatabase::Get().RegisterLoader<engine::AudioClip>(&ClipLoader::Load); }

}  // namespace game
