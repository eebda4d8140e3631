/*
 * Owns the audio backend and records which source holds which voice. Sources acquire and release
 * voices here, then drive them directly through backend(); Update lets each owner start or finish
 * its sound before the backend does its own upkeep. Suspension freezes the sounding voices and
 * mutes the output, and the master volume is remembered separately so it can be restored. Sources
 * and listeners are raw pointers, which those components withdraw in their destructors.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/OpenALAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Outlives any one backend: the volume, suspension flag and listeners survive Shutdown and apply
// to the next backend, while Reset returns them to their defaults.
struct AudioState {
  std::unique_ptr<AudioBackend> backend;
  std::vector<AudioSource*> owners;  // by voice index; null where the voice is free
  std::vector<AudioSource*> walk;    // Update's copy of owners, kept so a frame allocates nothing
  std::vector<AudioListener*> listeners;
  float listenerVolume = 1;
  bool suspended = false;
  std::vector<int> pausedVoices;  // the voices SetSuspended paused, resumed when it ends
};

AudioState& State() {
  static AudioState state;
  // A static initializer runs once, so the reset hook is registered a single time, at the first
  // use of any audio state.
  static const bool hooked = [] {
    Engine::Get().hooks.onReset.push_back([] { AudioSystem::Reset(); });
    return true;
  }();
  (void)hooked;
  return state;
}
}  // namespace

void AudioSystem::Init(bool headless) {
  AudioState& s = State();
  // A second Init replaces the backend; sources playing on the old one are stopped and do not
  // resume by themselves.
  if (s.backend) Shutdown();
  if (headless) {
    s.backend = std::make_unique<NullAudioBackend>();
    Log::Info("Audio: null backend (headless run)");
  } else {
    std::string whyNot;
    // Failing to open a device is not an error: the game runs on with the null backend and the
    // reason goes to the log.
    if (auto openal = OpenALAudioBackend::Open(whyNot)) {
      Log::Info("Audio: OpenAL Soft on '" + openal->deviceName() + "'");
      s.backend = std::move(openal);
    } else {
      s.backend = std::make_unique<NullAudioBackend>();
      Log::Info("Audio: null backend (" + whyNot + ")");
    }
  }
  // A new backend has to be told the current volume, or silence if the system was suspended before
  // it existed.
  s.backend->SetListenerGain(s.suspended ? 0.0f : s.listenerVolume);
}

void AudioSystem::Shutdown() {
  AudioState& s = State();
  // Sources forget their voices before the backend that owns them goes.
  std::vector<AudioSource*> owners = s.owners;
  // OnVoiceLost makes each source drop its voice index, so it cannot later use that number on a
  // different backend.
  for (AudioSource* owner : owners)
    if (owner) owner->OnVoiceLost();
  s.owners.clear();
  s.pausedVoices.clear();
  s.backend.reset();
}

void AudioSystem::Reset() {
  // Goes first, while the owner table still tells which sources to notify.
  Shutdown();
  AudioState& s = State();
  s.listeners.clear();
  s.walk.clear();
  s.listenerVolume = 1;
  s.suspended = false;
  s.pausedVoices.clear();
}

void AudioSystem::Update() {
  AudioState& s = State();
  // A suspended voice is paused, not ended: nothing is advanced or given back meanwhile.
  if (!s.backend || s.suspended) return;
  // Sources release their voices while being advanced, so walk a copy.
  s.walk.assign(s.owners.begin(), s.owners.end());
  // A source whose sound ended clears its own entry in owners through ReleaseVoice; the copy keeps
  // this loop unaffected.
  for (AudioSource* owner : s.walk)
    if (owner) owner->AdvancePlayback();
  s.backend->Update();
}

bool AudioSystem::initialized() { return State().backend != nullptr; }

// Never returns without a backend: when none exists, a null one is created, so sources need no
// check. A later Init replaces it.
AudioBackend& AudioSystem::backend() {
  AudioState& s = State();
  if (!s.backend) {
    s.backend = std::make_unique<NullAudioBackend>();
    s.backend->SetListenerGain(s.listenerVolume);
    Log::Info("Audio: null backend (audio used before AudioSystem::Init)");
  }
  return *s.backend;
}

const char* AudioSystem::backendName() {
  const AudioState& s = State();
  return s.backend ? s.backend->name() : "";
}

int AudioSystem::activeVoiceCount() {
  const AudioState& s = State();
  return static_cast<int>(std::count_if(s.owners.begin(), s.owners.end(), [](AudioSource* o) { return o; }));
}

float AudioSystem::listenerVolume() { return State().listenerVolume; }

void AudioSystem::SetListenerVolume(float volume) {
  AudioState& s = State();
  s.listenerVolume = std::clamp(volume, 0.0f, 1.0f);
  // While suspended the value is only stored; the output stays silent and SetSuspended(false)
  // applies it.
  if (s.backend && !s.suspended) s.backend->SetListenerGain(s.listenerVolume);
}

void AudioSystem::SetSuspended(bool suspended) {
  AudioState& s = State();
  // Repeating the current state must do nothing: a second suspend would find no voice playing and
  // empty the list of voices to resume.
  if (s.suspended == suspended) return;
  s.suspended = suspended;
  // The flag is kept even without a backend, and Init reads it.
  if (!s.backend) return;
  if (suspended) {
    s.pausedVoices.clear();
    for (int voice = 0; voice < static_cast<int>(s.owners.size()); ++voice) {
      // Records only voices that are sounding now. If voice 0 plays and voice 1 was paused by its
      // source, just 0 is listed, so ending the suspension does not wake 1.
      if (!s.owners[voice] || !s.backend->IsPlaying(voice)) continue;
      s.backend->Pause(voice);
      s.pausedVoices.push_back(voice);
    }
    s.backend->SetListenerGain(0);
    return;
  }
  // A voice released during the suspension has no owner any more and is skipped.
  for (int voice : s.pausedVoices)
    if (voice < static_cast<int>(s.owners.size()) && s.owners[voice]) s.backend->Resume(voice);
  s.pausedVoices.clear();
  s.backend->SetListenerGain(s.listenerVolume);
}

bool AudioSystem::suspended() { return State().suspended; }

// Returns -1 when the pool is exhausted, after a warning logged once, and the source then stays
// stopped. Taking a voice may create the null backend through backend().
int AudioSystem::AcquireVoice(AudioSource* owner) {
  AudioBackend& b = backend();
  const int voice = b.AcquireVoice();
  if (voice < 0) {
    Log::WarningOnce("Audio:voices", "Audio: all " + std::to_string(AudioBackend::kMaxVoices) +
                                         " voices are busy; a sound on '" + owner->gameObject()->GetPath() +
                                         "' is not played");
    return -1;
  }
  AudioState& s = State();
  // The table grows to the highest index handed out: voice 5 on an empty table makes six entries,
  // the first five null.
  if (static_cast<int>(s.owners.size()) <= voice) s.owners.resize(static_cast<size_t>(voice) + 1, nullptr);
  s.owners[voice] = owner;
  return voice;
}

void AudioSystem::ReleaseVoice(AudioSource* owner, int voice) {
  AudioState& s = State();
  // Only the recorded owner can release a voice, so a late or repeated call cannot take it from a
  // source that has since acquired the same index.
  if (voice < 0 || voice >= static_cast<int>(s.owners.size()) || s.owners[voice] != owner) return;
  s.owners[voice] = nullptr;
  if (s.backend) s.backend->ReleaseVoice(voice);
}

void AudioSystem::AddListener(AudioListener* listener) {
  AudioState& s = State();
  // Adding a listener twice keeps one entry, so it does not set off the warning about several
  // listeners.
  if (std::find(s.listeners.begin(), s.listeners.end(), listener) != s.listeners.end()) return;
  s.listeners.push_back(listener);
  if (s.listeners.size() > 1)
    Log::WarningOnce("Audio:listeners", "There are " + std::to_string(s.listeners.size()) +
                                            " audio listeners in the scene; only one is needed");
}

// Removing a listener that is not in the list does nothing, which matters because both OnDisable
// and the destructor call this.
void AudioSystem::RemoveListener(AudioListener* listener) {
  AudioState& s = State();
  s.listeners.erase(std::remove(s.listeners.begin(), s.listeners.end(), listener), s.listeners.end());
}

}  // namespace engine
