/*
 * Adds the two audio components to the type registry and gives the asset database a loader that
 * decodes a WAV file into a clip.
 */
#include "engine/audio/AudioTypes.h"

#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/reflect/AssetDatabase.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

namespace {
std::shared_ptr<AudioClip> LoadClip(const AssetRequest& request) {
  // A clip comes only from a file, so a request carrying a definition fails with a reason.
  if (request.definition) {
    request.error = "an AudioClip is a WAV file: give its content path";
    return nullptr;
  }
  return AudioClip::Read(request.file.string(), request.error, std::filesystem::path(request.path).stem().string());
}
}  // namespace

void RegisterAudioTypes(TypeRegistry& registry) {
  registry.Register<AudioSource>();
  registry.Register<AudioListener>();
  AssetDatabase::Get().RegisterLoader<AudioClip>(LoadClip);
}

}  // namespace engine
