/*
 * Plays the background music through one audio source and changes its volume or clip over time.
 * Awake starts the source silent and fades it in; FadeVolume and SwitchClip each run a coroutine
 * that updates the source once per frame. The two share mainVolume as the level to end on.
 */
#include "game/audio/MusicPlayer.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/toolkit/Sys.h"

namespace game {

engine::Ref<MusicPlayer> MusicPlayer::main;

void MusicPlayer::Reflect(engine::TypeBuilder<MusicPlayer>& t) {
  t.Field("mainVolume", &MusicPlayer::mainVolume).Limits(0, 1)
      .Field("aSrc", &MusicPlayer::aSrc)
      .Field("clip_Menu", &MusicPlayer::clip_Menu)
      .Field("clip_Game", &MusicPlayer::clip_Game)
      .Method("Play", &MusicPlayer::Play)
      .Method("Stop", &MusicPlayer::Stop)
      .Method("Mute", &MusicPlayer::Mute);
}

void MusicPlayer::ResetStatics() { main.Reset(); }

void MusicPlayer::Awake() {
  // The first player to wake becomes `main`; later ones leave it alone, and OnDestroy clears it
  // only for the player that holds it.
  if (!main) main = this;
  if (HasSource()) {
    // A clip already set on the source wins over clip_Menu.
    if (!aSrc->clip() && clip_Menu) aSrc->SetClip(clip_Menu);
    if (!aSrc->clip()) engine::Log::Warning("MusicPlayer: no music clip; the music stays silent");
    aSrc->SetVolume(0);
    aSrc->Play();
  }
  FadeVolume(0.4f, 4.0f);
}

void MusicPlayer::OnDestroy() {
  if (main.get() == this) main.Reset();
}

bool MusicPlayer::HasSource() const {
  if (aSrc) return true;
  engine::Log::WarningOnce("MusicPlayer.aSrc", "MusicPlayer: no audio source; the music stays silent");
  return false;
}

void MusicPlayer::Play() {
  if (HasSource()) aSrc->Play();
}

void MusicPlayer::Stop() {
  if (HasSource()) aSrc->Stop();
}

void MusicPlayer::Mute(bool state) {
  if (HasSource()) aSrc->SetMute(state);
}

void MusicPlayer::FadeVolume(float volume, float duration) {
  // Stopping the earlier fade first keeps two fades from writing the volume in turn.
  StopCoroutine(cor_Fade);
  cor_Fade = StartCoroutine(Fade_Coroutine(volume, duration));
}

void MusicPlayer::SwitchClip(const std::shared_ptr<engine::AudioClip>& clip, float duration) {
  StopCoroutine(cor_SwitchClip);
  cor_SwitchClip = StartCoroutine(SwitchClip_Coroutine(clip, duration));
}

engine::Routine MusicPlayer::Fade_Coroutine(float volume, float duration) {
  const float start = engine::Time::time();
  const float from = aSrc ? aSrc->volume() : 0.0f;
  // Set at once, not at the end, so a clip switch already running heads for the new level too.
  mainVolume = volume;
  for (;;) {
    // A duration of zero or less gives t = 2, which leaves the loop at once and sets the final
    // volume. Otherwise, fading from 0 to 0.4 over 4 seconds, t is 0.25 after one second and the
    // volume 0.1.
    const float t = duration > 0 ? (engine::Time::time() - start) / duration : 2.0f;
    if (t > 1) break;
    if (aSrc) aSrc->SetVolume(from + (mainVolume - from) * engine::Mathf::Clamp01(t));
    co_await engine::NextFrame{};
  }
  if (aSrc) aSrc->SetVolume(mainVolume);
  cor_Fade.Reset();
}

// The clip is taken by value so the coroutine keeps it alive across its suspensions.
engine::Routine MusicPlayer::SwitchClip_Coroutine(std::shared_ptr<engine::AudioClip> clip, float duration) {
  const float start = engine::Time::time();
  const float from = aSrc ? aSrc->volume() : 0.0f;
  bool switched = false;
  for (;;) {
    const float t = duration > 0 ? (engine::Time::time() - start) / duration : 2.0f;
    // Swaps the clip once, at the halfway point. This precedes the exit test, so a zero duration
    // still swaps before leaving.
    if (!switched && t >= 0.5f) {
      switched = true;
      if (aSrc && clip) {
        aSrc->SetClip(clip);
        aSrc->SetTimeSamples(engine::Random::Range(0, clip->samples()));
        aSrc->Play();
      }
    }
    if (t > 1) break;
    if (aSrc) aSrc->SetVolume(Sys::WaveLerp(from, 0.0f, mainVolume, engine::Mathf::Clamp01(t)));
    co_await engine::NextFrame{};
  }
  if (aSrc) aSrc->SetVolume(mainVolume);
  cor_SwitchClip.Reset();
}

}  // namespace game
