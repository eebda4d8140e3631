/*
 * Runs each source as a small state machine over a voice borrowed from AudioSystem. Begin takes
 * the voice, loads it with the source's settings and either plays at once or waits;
 * AdvancePlayback, called from AudioSystem::Update, starts due sounds and returns the voices of
 * ended ones. Setters store their value first and pass it to the backend only while a voice is
 * held.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
  t.Property("clip", &AudioSource::clip, &AudioSource::SetClip)
      .Property("volume", &AudioSource::volume, &AudioSource::SetVolume).Limits(0, 1)
      .Property("pitch", &AudioSource::pitch, &AudioSource::SetPitch).Limits(-3, 3)
      .Property("loop", &AudioSource::loop, &AudioSource::SetLoop)
      .Property("mute", &AudioSource::mute, &AudioSource::SetMute)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop)
      .Method("Pause", &AudioSource::Pause)
      .Method("UnPause", &AudioSource::UnPause);
}

AudioSource::~AudioSource() { Release(); }

// Gives the voice back but keeps startSample_; Stop is the variant that also rewinds.
void AudioSource::Release() {
  if (voice_ >= 0) AudioSystem::ReleaseVoice(this, voice_);
  voice_ = -1;
  state_ = State::Stopped;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  if (clip == clip_) return;
  // The old clip's voice is returned before the swap. Assigning the same clip returns above and
  // leaves playback alone.
  Stop();
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  // NaN is caught first because std::clamp would let it through.
  volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  if (voice_ >= 0) AudioSystem::backend().SetGain(voice_, gain());
}

void AudioSource::SetPitch(float pitch) {
  pitch_ = std::isnan(pitch) ? 1.0f : std::clamp(pitch, -3.0f, 3.0f);
  if (voice_ >= 0) AudioSystem::backend().SetPitch(voice_, pitch_);
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  if (voice_ >= 0) AudioSystem::backend().SetLoop(voice_, loop_);
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  if (voice_ >= 0) AudioSystem::backend().SetGain(voice_, gain());
}

void AudioSource::Play() { Begin(0); }

void AudioSource::PlayDelayed(float delay) { Begin(delay); }

void AudioSource::Begin(float delay) {
  if (!clip_) return;
  if (!isActiveAndEnabled()) {
    Log::WarningOnce("AudioSource:disabled:" + std::to_string(GetInstanceID()),
                     "AudioSource on '" + (gameObject() ? gameObject()->GetPath() : std::string("?")) +
                         "': can not play a disabled audio source");
    return;
  }
  // A restart keeps the voice it already holds, so it cannot fail for want of a free one.
  if (voice_ < 0) voice_ = AudioSystem::AcquireVoice(this);
  if (voice_ < 0) {
    state_ = State::Stopped;
    return;
  }
  AudioBackend& b = AudioSystem::backend();
  // Everything is sent again because changes made while no voice was held reached only the fields.
  b.SetClip(voice_, clip_, startSample_);
  b.SetGain(voice_, gain());
  b.SetPitch(voice_, pitch_);
  b.SetLoop(voice_, loop_);
  if (delay > 0) {
    state_ = State::Waiting;
    // The voice is already taken and set up during the wait. At time 10 a delay of 2 gives a start
    // at 12; startSample_ is kept until then, so timeSamples reports where the sound will begin.
    startAt_ = static_cast<double>(Time::time()) + delay;
    return;
  }
  b.Play(voice_);
  state_ = State::Playing;
  // Used up by this start, so the next Play begins at 0 unless a new position is set.
  startSample_ = 0;
}

void AudioSource::Stop() {
  Release();
  startSample_ = 0;
}

void AudioSource::Pause() {
  if (state_ == State::Playing) {
    AudioSystem::backend().Pause(voice_);
    state_ = State::Paused;
  } else if (state_ == State::Waiting) {
    // Switches from a start time to the time left: a start at 12 paused at 11 leaves 1, and
    // UnPause at 20 makes it 21.
    startAt_ = std::max(startAt_ - Time::time(), 0.0);
    state_ = State::PausedWaiting;
  }
}

void AudioSource::UnPause() {
  if (state_ == State::Paused) {
    AudioSystem::backend().Resume(voice_);
    state_ = State::Playing;
  } else if (state_ == State::PausedWaiting) {
    startAt_ += Time::time();
    state_ = State::Waiting;
  }
}

bool AudioSource::isPlaying() const {
  if (state_ == State::Waiting) return true;
  return state_ == State::Playing && AudioSystem::backend().IsPlaying(voice_);
}

// The backend knows the position once a sound has started; before that, the planned start is the
// answer.
int AudioSource::timeSamples() const {
  if (state_ == State::Playing || state_ == State::Paused) return AudioSystem::backend().GetPosition(voice_);
  return startSample_;
}

void AudioSource::SetTimeSamples(int sample) {
  // The last valid frame, or 0 for an empty or absent clip, which keeps the clamp range valid.
  const int last = clip_ ? std::max(clip_->samples() - 1, 0) : 0;
  sample = std::clamp(sample, 0, last);
  if (state_ == State::Playing || state_ == State::Paused) {
    AudioSystem::backend().SetPosition(voice_, sample);
    return;
  }
  startSample_ = sample;
  // A waiting source holds a voice whose clip was attached at the old start, so the voice has to
  // move along with the field.
  if (voice_ >= 0) AudioSystem::backend().SetPosition(voice_, sample);
}

float AudioSource::time() const {
  return clip_ && clip_->frequency() > 0 ? static_cast<float>(timeSamples()) / clip_->frequency() : 0.0f;
}

void AudioSource::SetTime(float seconds) {
  if (!clip_ || std::isnan(seconds)) return;
  SetTimeSamples(static_cast<int>(std::lround(static_cast<double>(seconds) * clip_->frequency())));
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

// A paused source matches neither branch and keeps its voice, though the backend reports it as not
// playing.
void AudioSource::AdvancePlayback() {
  if (voice_ < 0) return;
  AudioBackend& b = AudioSystem::backend();
  if (state_ == State::Waiting && Time::time() >= startAt_) {
    b.Play(voice_);
    state_ = State::Playing;
    startSample_ = 0;
  } else if (state_ == State::Playing && !b.IsPlaying(voice_)) {
    Release();
  }
}

// Does not call ReleaseVoice, since AudioSystem::Shutdown clears the owner table and drops the
// backend itself.
void AudioSource::OnVoiceLost() {
  voice_ = -1;
  state_ = State::Stopped;
  startSample_ = 0;
}

}  // namespace engine
