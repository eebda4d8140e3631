#pragma once
// NullAudioBackend: plays nothing, but keeps time like a sound card would, on a virtual clock
// driven by the frame clock (Time::time). A clip "plays" for its length divided by its pitch, a
// looping clip until stopped, so headless runs and tests see the same playing states, positions
// and voice limits as a real device, repeatably.

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend final : public AudioBackend {
 public:
  explicit NullAudioBackend(int maxVoices = kMaxVoices);

  const char* name() const override { return "null"; }
  int AcquireVoice() override;
  void ReleaseVoice(int voice) override;
  void SetClip(int voice, const std::shared_ptr<const AudioClip>& clip, int startSample) override;
  void SetGain(int voice, float gain) override;
  void SetPitch(int voice, float pitch) override;
  void SetLoop(int voice, bool loop) override;
  void Play(int voice) override;
  void Pause(int voice) override;
  void Resume(int voice) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) override;
  int GetPosition(int voice) override;
  void SetPosition(int voice, int sample) override;
  void SetListenerGain(float gain) override { listenerGain_ = gain; }

  float gain(int voice) const { return voices_[voice].gain; }
  float listenerGain() const { return listenerGain_; }

 private:
  enum class State { Stopped, Playing, Paused };
  struct Voice {
    bool inUse = false;
    std::shared_ptr<const AudioClip> clip;
    double frames = 0, frequency = 0;
    float gain = 1, pitch = 1;
    bool loop = false;
    State state = State::Stopped;
    // The position is anchorPosition frames at frame-clock time anchorTime, moving at
    // frequency * pitch frames per second while playing.
    double anchorPosition = 0, anchorTime = 0;
  };
  /// Position in frames now, not wrapped; stops a voice that ran past its end.
  double Advance(Voice& v);
  /// Moves the anchor to now, so a change of pitch or loop applies from this moment on.
  void Rebase(Voice& v);
  bool Valid(int voice) const;

  std::vector<Voice> voices_;
  std::vector<int> free_;
  float listenerGain_ = 1;
};

}  // namespace engine
