/*
 * Plays clips on the default device, with each voice index naming one pooled OpenAL source.
 * AcquireVoice takes an index from the free list or creates a source, SetClip attaches the clip's
 * buffer, and the transport calls then act on that source until ReleaseVoice detaches it. Buffers
 * are shared between voices by clip id and carry a user count, which SetClip raises and Detach
 * lowers; Update deletes those that are no longer needed. OpenAL's error flag is shared by all
 * calls, so an error left unread would be blamed on the next operation checked.
 */
#include "engine/audio/OpenALAudioBackend.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// OpenAL reports errors through a sticky flag; read it after each call that can fail and report
// each failing operation once, so a broken device does not flood the log every frame.
bool Check(const char* operation) {
  const ALenum error = alGetError();
  if (error == AL_NO_ERROR) return true;
  Log::ErrorOnce(std::string("openal:") + operation,
                 std::string("OpenAL error ") + std::to_string(error) + " in " + operation);
  return false;
}
}  // namespace

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::Open(std::string& whyNot, int maxVoices) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    whyNot = "no OpenAL device could be opened";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    // The error code is read while the device is still open. The context is then destroyed before
    // the device, because a device that still has a context cannot be closed.
    whyNot = "the OpenAL device gave no context (ALC error " + std::to_string(alcGetError(device)) + ")";
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  return std::unique_ptr<OpenALAudioBackend>(new OpenALAudioBackend(device, context, maxVoices));
}

OpenALAudioBackend::OpenALAudioBackend(ALCdevice* device, ALCcontext* context, int maxVoices)
    : device_(device), context_(context), maxVoices_(std::max(maxVoices, 0)) {
  if (const ALCchar* name = alcGetString(device_, ALC_DEVICE_SPECIFIER)) deviceName_ = name;
  alGetError();  // start from a clean error flag
}

OpenALAudioBackend::~OpenALAudioBackend() {
  // OpenAL refuses to delete a buffer that is attached to a source, so the sources are emptied and
  // deleted before the buffers.
  for (Voice& v : voices_) {
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    alDeleteSources(1, &v.source);
  }
  for (auto& [id, b] : buffers_) alDeleteBuffers(1, &b.buffer);
  alGetError();
  // A context should not be current when it is destroyed, so it is unset first.
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

bool OpenALAudioBackend::Valid(int voice) const {
  return voice >= 0 && voice < static_cast<int>(voices_.size()) && voices_[voice].inUse;
}

int OpenALAudioBackend::AcquireVoice() {
  if (free_.empty()) {
    // The pool grows only when no earlier source is free. With maxVoices_ at 4, a fifth voice held
    // at the same time gets -1.
    if (static_cast<int>(voices_.size()) >= maxVoices_) return -1;
    ALuint source = 0;
    alGenSources(1, &source);
    if (!Check("alGenSources")) return -1;
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0);
    Check("alSource setup");
    // The new index goes through free_ so that the code below serves new and reused sources alike.
    // Indices stay valid because voices_ never shrinks.
    voices_.push_back({source, false, 0});
    free_.push_back(static_cast<int>(voices_.size()) - 1);
  }
  const int voice = free_.back();
  free_.pop_back();
  Voice& v = voices_[voice];
  v.inUse = true;
  // A reused source still has the gain, pitch and looping of its last owner, so they go back to
  // their defaults here.
  alSourcef(v.source, AL_GAIN, 1);
  alSourcef(v.source, AL_PITCH, 1);
  alSourcei(v.source, AL_LOOPING, AL_FALSE);
  Check("alSource reset");
  return voice;
}

void OpenALAudioBackend::Detach(Voice& v) {
  // The buffer of a playing or paused source cannot be changed, so the source must stop before it
  // is emptied.
  alSourceStop(v.source);
  alSourceRewind(v.source);
  alSourcei(v.source, AL_BUFFER, 0);
  Check("alSource detach");
  if (v.clipId == 0) return;
  auto it = buffers_.find(v.clipId);
  // Only the count drops. The buffer itself stays until Update, so playing the same clip again
  // needs no new upload.
  if (it != buffers_.end()) --it->second.users;
  v.clipId = 0;
}

void OpenALAudioBackend::ReleaseVoice(int voice) {
  if (!Valid(voice)) return;
  Detach(voices_[voice]);
  voices_[voice].inUse = false;
  free_.push_back(voice);
}

ALuint OpenALAudioBackend::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
  const uint64_t id = clip->GetInstanceID();
  if (auto it = buffers_.find(id); it != buffers_.end()) return it->second.buffer;
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (!Check("alGenBuffers")) return 0;
  const std::vector<int16_t>& pcm = clip->pcm();
  alBufferData(buffer, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
               static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip->frequency());
  if (!Check("alBufferData")) {
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  // The entry starts with no users, since SetClip counts the voice only once attaching has worked.
  // OpenAL has its own copy of the samples, and the weak reference keeps this cache from
  // prolonging the clip's life.
  buffers_[id] = Buffer{clip, buffer, 0};
  return buffer;
}

void OpenALAudioBackend::SetClip(int voice, const std::shared_ptr<const AudioClip>& clip, int startSample) {
  if (!Valid(voice)) return;
  Voice& v = voices_[voice];
  Detach(v);
  // A null or empty clip leaves clipId at 0, which makes later Play, Resume and SetPosition calls
  // do nothing.
  if (!clip || clip->samples() == 0) return;
  const ALuint buffer = BufferFor(clip);
  if (buffer == 0) return;
  alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
  if (!Check("alSourcei(AL_BUFFER)")) return;
  v.clipId = clip->GetInstanceID();
  ++buffers_[v.clipId].users;
  // Must come after clipId is set, because SetPosition ignores a voice without one and uses it to
  // find the clip's length.
  SetPosition(voice, startSample);
}

void OpenALAudioBackend::SetGain(int voice, float gain) {
  if (!Valid(voice)) return;
  alSourcef(voices_[voice].source, AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
  Check("alSourcef(AL_GAIN)");
}

void OpenALAudioBackend::SetPitch(int voice, float pitch) {
  if (!Valid(voice)) return;
  alSourcef(voices_[voice].source, AL_PITCH, std::max(pitch, 0.0f));
  Check("alSourcef(AL_PITCH)");
}

void OpenALAudioBackend::SetLoop(int voice, bool loop) {
  if (!Valid(voice)) return;
  alSourcei(voices_[voice].source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  Check("alSourcei(AL_LOOPING)");
}

void OpenALAudioBackend::Play(int voice) {
  if (!Valid(voice) || voices_[voice].clipId == 0) return;
  alSourcePlay(voices_[voice].source);
  Check("alSourcePlay");
}

void OpenALAudioBackend::Pause(int voice) {
  if (!Valid(voice)) return;
  alSourcePause(voices_[voice].source);
  Check("alSourcePause");
}

void OpenALAudioBackend::Resume(int voice) {
  if (!Valid(voice) || voices_[voice].clipId == 0) return;
  ALint state = 0;
  alGetSourcei(voices_[voice].source, AL_SOURCE_STATE, &state);
  // Playing a source that already plays would restart it from the beginning, so only a paused one
  // is started.
  if (state == AL_PAUSED) alSourcePlay(voices_[voice].source);
  Check("alSourcePlay(resume)");
}

void OpenALAudioBackend::Stop(int voice) {
  if (!Valid(voice)) return;
  alSourceStop(voices_[voice].source);
  alSourceRewind(voices_[voice].source);
  Check("alSourceStop");
}

bool OpenALAudioBackend::IsPlaying(int voice) {
  if (!Valid(voice)) return false;
  ALint state = 0;
  alGetSourcei(voices_[voice].source, AL_SOURCE_STATE, &state);
  // A failed query counts as not playing, as the state value cannot be relied on then.
  return Check("alGetSourcei(AL_SOURCE_STATE)") && state == AL_PLAYING;
}

int OpenALAudioBackend::GetPosition(int voice) {
  if (!Valid(voice)) return 0;
  ALint offset = 0;
  alGetSourcei(voices_[voice].source, AL_SAMPLE_OFFSET, &offset);
  return Check("alGetSourcei(AL_SAMPLE_OFFSET)") ? offset : 0;
}

void OpenALAudioBackend::SetPosition(int voice, int sample) {
  if (!Valid(voice) || voices_[voice].clipId == 0) return;
  auto it = buffers_.find(voices_[voice].clipId);
  // A voice can outlive its clip, as the buffer holds only a weak reference. The length is then
  // unknown and any seek goes to sample 0; with a living clip of 100 samples, a request for 250
  // becomes 99.
  const std::shared_ptr<const AudioClip> clip = it != buffers_.end() ? it->second.clip.lock() : nullptr;
  const int last = clip ? clip->samples() - 1 : 0;
  alSourcei(voices_[voice].source, AL_SAMPLE_OFFSET, std::clamp(sample, 0, std::max(last, 0)));
  Check("alSourcei(AL_SAMPLE_OFFSET)");
}

void OpenALAudioBackend::SetListenerGain(float gain) {
  alListenerf(AL_GAIN, std::max(gain, 0.0f));
  Check("alListenerf(AL_GAIN)");
}

void OpenALAudioBackend::Update() {
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    // Both conditions are needed: a buffer in use cannot be deleted, and one whose clip still
    // lives may be wanted again.
    if (it->second.users == 0 && it->second.clip.expired()) {
      alDeleteBuffers(1, &it->second.buffer);
      Check("alDeleteBuffers");
      it = buffers_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
