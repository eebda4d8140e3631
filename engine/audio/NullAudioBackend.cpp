/*
 * Imitates playback by arithmetic: each voice stores an anchor, a frame position and the clock
 * time at which it held, and the present position is worked out from it on demand. Nothing ticks,
 * so a voice that ran past its end turns to stopped only when a call such as IsPlaying or
 * GetPosition reaches Advance. Changes of pitch or looping rebase the anchor first, so time
 * already played keeps its old rate.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
double Now() { return Time::time(); }
}  // namespace

NullAudioBackend::NullAudioBackend(int maxVoices) : voices_(static_cast<size_t>(std::max(maxVoices, 0))) {
  // Hand out low indices first, like a fresh pool.
  for (int i = static_cast<int>(voices_.size()) - 1; i >= 0; --i) free_.push_back(i);
}

bool NullAudioBackend::Valid(int voice) const {
  return voice >= 0 && voice < static_cast<int>(voices_.size()) && voices_[voice].inUse;
}

int NullAudioBackend::AcquireVoice() {
  if (free_.empty()) return -1;
  const int voice = free_.back();
  free_.pop_back();
  voices_[voice] = Voice{};
  voices_[voice].inUse = true;
  return voice;
}

void NullAudioBackend::ReleaseVoice(int voice) {
  // A second release of the same voice ends here, so an index cannot enter free_ twice and be
  // handed to two owners.
  if (!Valid(voice)) return;
  voices_[voice] = Voice{};
  free_.push_back(voice);
}

double NullAudioBackend::Advance(Voice& v) {
  if (v.state != State::Playing) return v.anchorPosition;
  // At 44100 Hz and pitch 2, half a second after an anchor at 0 gives 0.5 * 44100 * 2 = 44100
  // frames.
  const double position = v.anchorPosition + (Now() - v.anchorTime) * v.frequency * v.pitch;
  if (!v.loop && position >= v.frames) {
    v.state = State::Stopped;
    v.anchorPosition = 0;
    return 0;
  }
  return position;
}

void NullAudioBackend::Rebase(Voice& v) {
  double position = Advance(v);
  // SetLoop relies on this wrap when looping ends: in a 100-frame clip an unwrapped 250 would
  // count as finished, while 50 plays on to the end.
  if (v.loop && v.frames > 0) position = std::fmod(position, v.frames);
  v.anchorPosition = position;
  v.anchorTime = Now();
}

void NullAudioBackend::SetClip(int voice, const std::shared_ptr<const AudioClip>& clip, int startSample) {
  if (!Valid(voice)) return;
  Voice& v = voices_[voice];
  v.clip = clip;
  v.frames = clip ? clip->samples() : 0;
  v.frequency = clip ? clip->frequency() : 0;
  v.state = State::Stopped;
  v.anchorPosition = std::clamp<double>(startSample, 0, std::max(v.frames - 1, 0.0));
  v.anchorTime = Now();
}

void NullAudioBackend::SetGain(int voice, float gain) {
  if (Valid(voice)) voices_[voice].gain = gain;
}

void NullAudioBackend::SetPitch(int voice, float pitch) {
  if (!Valid(voice)) return;
  Rebase(voices_[voice]);
  voices_[voice].pitch = std::max(pitch, 0.0f);
}

void NullAudioBackend::SetLoop(int voice, bool loop) {
  if (!Valid(voice)) return;
  Rebase(voices_[voice]);
  voices_[voice].loop = loop;
}

void NullAudioBackend::Play(int voice) {
  if (!Valid(voice) || !voices_[voice].clip) return;
  Voice& v = voices_[voice];
  v.state = State::Playing;
  v.anchorTime = Now();
}

void NullAudioBackend::Pause(int voice) {
  if (!Valid(voice) || voices_[voice].state != State::Playing) return;
  Rebase(voices_[voice]);
  // Rebase may just have found the voice past its end; it must then stay stopped, or Resume would
  // start it again.
  if (voices_[voice].state == State::Playing) voices_[voice].state = State::Paused;
}

void NullAudioBackend::Resume(int voice) {
  if (!Valid(voice) || voices_[voice].state != State::Paused) return;
  voices_[voice].state = State::Playing;
  voices_[voice].anchorTime = Now();
}

void NullAudioBackend::Stop(int voice) {
  if (!Valid(voice)) return;
  voices_[voice].state = State::Stopped;
  voices_[voice].anchorPosition = 0;
}

bool NullAudioBackend::IsPlaying(int voice) {
  if (!Valid(voice)) return false;
  Advance(voices_[voice]);
  return voices_[voice].state == State::Playing;
}

int NullAudioBackend::GetPosition(int voice) {
  if (!Valid(voice)) return 0;
  Voice& v = voices_[voice];
  double position = Advance(v);
  if (v.loop && v.frames > 0) position = std::fmod(position, v.frames);
  return static_cast<int>(position);
}

void NullAudioBackend::SetPosition(int voice, int sample) {
  if (!Valid(voice)) return;
  Voice& v = voices_[voice];
  // Lets a voice that has already ended become stopped first, so that seeking does not revive it.
  Advance(v);
  v.anchorPosition = std::clamp<double>(sample, 0, std::max(v.frames - 1, 0.0));
  v.anchorTime = Now();
}

}  // namespace engine
