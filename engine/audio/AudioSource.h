#pragma once
// AudioSource: plays one clip at a time, with volume, pitch, loop, mute and a delayed start.
//
// Playing takes a voice from AudioSystem and gives it back when the sound ends (seen in
// AudioSystem::Update), on Stop, when the source is disabled or its object deactivated (playback
// stops, as designers expect), and when the source is destroyed. With playOnAwake the clip
// starts whenever the source becomes enabled. Sounds are not placed in space: every source is
// heard as if at the listener.

#include <memory>

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace engine {

class AudioClip;

class AudioSource : public Component {
 public:
  WOBBLE_COMPONENT(AudioSource)
  ~AudioSource() override;

  /// Starts the clip on OnEnable (also when the object is first woken).
  bool playOnAwake = true;

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  /// A different clip stops what is playing; the new one waits for Play.
  void SetClip(std::shared_ptr<AudioClip> clip);
  /// Linear, clamped to [0, 1].
  float volume() const { return volume_; }
  void SetVolume(float volume);
  /// Playback rate, clamped to [-3, 3]; the clip lasts length / pitch. A pitch of 0 or below
  /// holds the position (backwards playback is not supported).
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);
  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  /// Silences the source; playback goes on underneath.
  bool mute() const { return mute_; }
  void SetMute(bool mute);

  /// Plays the clip from the start (or from the position set while stopped); restarts a playing
  /// one. Does nothing without a clip; warns on a disabled source.
  void Play();
  /// Plays after `delay` seconds of the frame clock; isPlaying is true while the start waits.
  void PlayDelayed(float delay);
  void Stop();
  /// Holds playback (or the wait of a delayed start) until UnPause; isPlaying reads false.
  void Pause();
  void UnPause();

  /// True while the clip sounds or a delayed start waits.
  bool isPlaying() const;
  /// Playback position in sample frames of the clip; set while stopped, it is where Play starts.
  int timeSamples() const;
  void SetTimeSamples(int sample);
  /// Playback position in seconds.
  float time() const;
  void SetTime(float seconds);

  void OnEnable() override;
  void OnDisable() override;

  // Engine side, called by AudioSystem.
  /// Starts a delayed sound that is due; gives back the voice of a sound that ended.
  void AdvancePlayback();
  /// The backend went away: forget the voice and stop.
  void OnVoiceLost();

 private:
  enum class State { Stopped, Waiting, Playing, Paused, PausedWaiting };
  void Begin(float delay);
  void Release();
  float gain() const { return mute_ ? 0.0f : volume_; }

  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1;
  float pitch_ = 1;
  bool loop_ = false;
  bool mute_ = false;

  State state_ = State::Stopped;
  int voice_ = -1;
  double startAt_ = 0;      // Waiting: frame-clock time of the start; PausedWaiting: time left
  int startSample_ = 0;     // where the next start begins
};

}  // namespace engine
