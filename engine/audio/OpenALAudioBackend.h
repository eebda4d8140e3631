#pragma once
// OpenALAudioBackend: sound output through OpenAL Soft. Voices are OpenAL sources, created on
// demand up to the pool size and reused, never deleted before shutdown, so a busy level cannot
// exhaust the device's sources. Each clip is uploaded once into a buffer that is kept while the
// clip lives and freed once the clip is gone and no voice holds it. All sources are
// listener-relative at the origin: the game's sounds are not placed in space.

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class OpenALAudioBackend final : public AudioBackend {
 public:
  /// Opens the default device; null with the reason in `whyNot` when there is none.
  static std::unique_ptr<OpenALAudioBackend> Open(std::string& whyNot, int maxVoices = kMaxVoices);
  ~OpenALAudioBackend() override;

  const char* name() const override { return "OpenAL Soft"; }
  const std::string& deviceName() const { return deviceName_; }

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
  void SetListenerGain(float gain) override;
  void Update() override;

  /// OpenAL sources created so far (they are pooled, so this never exceeds the pool size).
  int sourceCount() const { return static_cast<int>(voices_.size()); }
  /// Clip buffers currently held.
  int bufferCount() const { return static_cast<int>(buffers_.size()); }

 private:
  OpenALAudioBackend(ALCdevice* device, ALCcontext* context, int maxVoices);
  struct Voice {
    ALuint source = 0;
    bool inUse = false;
    uint64_t clipId = 0;  // key into buffers_, 0 when no clip is attached
  };
  struct Buffer {
    std::weak_ptr<const AudioClip> clip;
    ALuint buffer = 0;
    int users = 0;
  };
  bool Valid(int voice) const;
  void Detach(Voice& v);
  /// The buffer of `clip`, uploading it on first use; 0 when the upload fails.
  ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip);

  ALCdevice* device_;
  ALCcontext* context_;
  int maxVoices_;
  std::string deviceName_;
  std::vector<Voice> voices_;
  std::vector<int> free_;
  std::unordered_map<uint64_t, Buffer> buffers_;
};

}  // namespace engine
