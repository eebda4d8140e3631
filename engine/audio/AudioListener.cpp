/*
 * Keeps the listener registered with AudioSystem while it is enabled and forwards the static
 * volume calls there. The destructor unregisters as well, so the system's list of raw pointers
 * holds no destroyed listener.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

void AudioListener::Reflect(TypeBuilder<AudioListener>& t) {}

AudioListener::~AudioListener() { AudioSystem::RemoveListener(this); }

float AudioListener::volume() { return AudioSystem::listenerVolume(); }

void AudioListener::SetVolume(float volume) { AudioSystem::SetListenerVolume(volume); }

void AudioListener::OnEnable() { AudioSystem::AddListener(this); }

void AudioListener::OnDisable() { AudioSystem::RemoveListener(this); }

}  // namespace engine
