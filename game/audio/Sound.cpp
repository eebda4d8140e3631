/*
 * Plays each sound effect on an object of its own. Play builds the player under a shared
 * container, lists it and hands it back to be tuned; each frame Update writes the volume to its
 * source, and LateUpdate removes the player once the source stops. The static list is what the cap
 * on copies counts, so dead entries are dropped before counting.
 */
#include "game/audio/Sound.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace game {

using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;

std::vector<engine::Ref<Sound>> Sound::soundCollection;
engine::Ref<engine::Transform> Sound::soundContainer;
float Sound::mainVolume = 1.0f;

void Sound::Reflect(engine::TypeBuilder<Sound>& t) {
  t.Field("id", &Sound::id).Field("aSrc", &Sound::aSrc).Field("initVolume", &Sound::initVolume).Limits(0, 4);
}

int Sound::IdOf(const AudioClip& clip) { return static_cast<int>(clip.GetInstanceID()); }

void Sound::ResetStatics() {
  soundCollection.clear();
  soundContainer.Reset();
  mainVolume = 1.0f;
}

void Sound::EnsureContainer() {
  if (!soundContainer) soundContainer = GameObject::Create("SoundContainer")->transform();
}

// Walks from the back, so an erase never shifts an index still to be visited.
void Sound::ForgetDead() {
  for (size_t i = soundCollection.size(); i-- > 0;)
    if (!soundCollection[i]) soundCollection.erase(soundCollection.begin() + static_cast<std::ptrdiff_t>(i));
}

// Dereferences each entry untested, so ForgetDead has to run first, as it does in Play.
int Sound::CountPlaying(int clipId) {
  return static_cast<int>(std::count_if(soundCollection.begin(), soundCollection.end(),
                                        [clipId](const engine::Ref<Sound>& s) { return s->id == clipId; }));
}

Sound* Sound::Play(const std::shared_ptr<AudioClip>& clip, int maxInstances, float delay) {
  EnsureContainer();
  ForgetDead();
  const int clipId = clip ? IdOf(*clip) : 0;
  const int count = clip ? CountPlaying(clipId) : 0;
  GameObject* player = GameObject::Create("SoundPlayer", soundContainer.get());
  // Added before the refusal test, so even a refused play returns a pointer the caller can use
  // without checking.
  Sound* sound = player->AddComponent<Sound>();
  if (!clip) engine::Log::Error("Sound.Play: no clip to play (an empty or missing sound group?)");
  if (!clip || count >= maxInstances) {
    engine::Object::Destroy(player);
    return sound;
  }
  player->name = "SoundPlayer_" + std::to_string(clipId);
  if (engine::Camera* camera = engine::Camera::main()) player->transform()->SetPosition(camera->transform()->position());
  AudioSource* source = player->AddComponent<AudioSource>();
  source->playOnAwake = false;
  source->SetVolume(mainVolume);
  source->SetClip(clip);
  if (delay > 0.001f) source->PlayDelayed(delay);
  else source->Play();
  sound->aSrc = source;
  sound->id = clipId;
  soundCollection.push_back(sound);
  return sound;
}

// A volume given while muted is dropped, not kept for later: initVolume holds its old value, and
// Update goes on from that.
void Sound::SetVolume(float volume) {
  if (Muted() || !aSrc) return;
  initVolume = volume;
  aSrc->SetVolume(mainVolume * volume);
}

void Sound::SetPitch(float pitch) {
  if (Muted() || !aSrc) return;
  aSrc->SetPitch(pitch);
}

void Sound::SetName(const std::string& text) {
  if (Muted() || !aSrc) return;
  gameObject()->name = text;
}

void Sound::Update() {
  if (aSrc) aSrc->SetVolume(initVolume * mainVolume);
}

void Sound::LateUpdate() {
  if (!aSrc) return;  // a refused play is already on its way out
  if (aSrc->isPlaying() && aSrc->pitch() >= 0.01f) return;
  // Leaving the list first frees the clip's place for the next Play at once.
  std::erase_if(soundCollection, [this](const engine::Ref<Sound>& s) { return s.get() == this; });
  engine::Object::Destroy(gameObject());
  aSrc.Reset();
}

}  // namespace game
