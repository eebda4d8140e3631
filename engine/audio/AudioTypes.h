#pragma once
// Registers the audio layer's components for content and cloning, and the loader that turns a
// content path to a WAV file into an AudioClip.

namespace engine {

class TypeRegistry;

void RegisterAudioTypes(TypeRegistry& registry);

}  // namespace engine
