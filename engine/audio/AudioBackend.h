#pragma once
// AudioBackend: what the audio system asks of an output. A backend owns a fixed pool of voices
// (one playing sound each), addressed by index; AudioSystem hands them to sources and takes them
// back when a sound ends, so a backend never tracks components.
//
// Every call comes from the main thread. Positions are in sample frames of the voice's clip.

#include <memory>

namespace engine {

class AudioClip;

class AudioBackend {
 public:
  /// Voices per backend: enough for the busiest level (ten star chimes, ten effector sounds,
  /// impacts, scrapes, water, music) and well under OpenAL Soft's 256 sources.
  static constexpr int kMaxVoices = 128;

  virtual ~AudioBackend() = default;
  /// "OpenAL Soft" or "null".
  virtual const char* name() const = 0;

  /// A free voice, stopped and without a clip, or -1 when all are taken.
  virtual int AcquireVoice() = 0;
  /// Stops the voice, detaches its clip and returns it to the pool.
  virtual void ReleaseVoice(int voice) = 0;

  /// Attaches a clip to a stopped voice; playback starts at frame `startSample`.
  virtual void SetClip(int voice, const std::shared_ptr<const AudioClip>& clip, int startSample) = 0;
  /// Linear gain in [0, 1] (the source's volume, 0 while muted).
  virtual void SetGain(int voice, float gain) = 0;
  /// Playback rate factor; the sound lasts length / pitch. 0 holds the position.
  virtual void SetPitch(int voice, float pitch) = 0;
  virtual void SetLoop(int voice, bool loop) = 0;

  virtual void Play(int voice) = 0;
  virtual void Pause(int voice) = 0;
  /// Continues a paused voice where it stopped.
  virtual void Resume(int voice) = 0;
  virtual void Stop(int voice) = 0;

  /// True while the voice is sounding: started, not paused, and (unless looping) not past its end.
  virtual bool IsPlaying(int voice) = 0;
  virtual int GetPosition(int voice) = 0;
  virtual void SetPosition(int voice, int sample) = 0;

  /// The listener's master gain.
  virtual void SetListenerGain(float gain) = 0;
  /// Once per frame: frees what no voice needs any more (clip buffers of released clips).
  virtual void Update() {}
};

}  // namespace engine
