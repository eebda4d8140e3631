#pragma once
// AudioClip: a sound asset held in memory as interleaved 16-bit PCM, shared by every source that
// plays it (hold it as std::shared_ptr<AudioClip>). Loaded from WAV files; a file that cannot be
// used is reported once and yields no clip, and playing no clip does nothing.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class AudioClip : public Object {
 public:
  /// `pcm` is interleaved, `channels` (1 or 2) samples per frame, `frequency` frames per second.
  AudioClip(std::string name, std::vector<int16_t> pcm, int channels, int frequency);

  /// Loads a 16-bit or 8-bit PCM WAV file; the clip is named after the file without its extension.
  /// Returns null after one error line naming the file and the problem.
  static std::shared_ptr<AudioClip> Load(const std::string& path);
  /// Load without the log line: null with the problem in `error` (the content loader reports it
  /// with where the clip was asked for). The clip is named `name`, or after the file when empty.
  static std::shared_ptr<AudioClip> Read(const std::string& path, std::string& error, std::string name = {});

  /// Seconds of sound at normal pitch.
  float length() const { return frequency_ > 0 ? static_cast<float>(samples()) / frequency_ : 0.0f; }
  /// Number of sample frames (a stereo frame is one left and one right sample).
  int samples() const { return channels_ > 0 ? static_cast<int>(pcm_.size()) / channels_ : 0; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }

  /// Fills `data` with interleaved samples in [-1, 1] starting at frame `offsetSamples`; a read
  /// longer than the rest of the clip wraps around to its start. False (and nothing written) when
  /// the clip is empty or the offset lies outside it.
  bool GetData(std::span<float> data, int offsetSamples) const;

  /// The raw interleaved PCM, for the audio backends.
  const std::vector<int16_t>& pcm() const { return pcm_; }

 private:
  std::vector<int16_t> pcm_;
  int channels_;
  int frequency_;
};

}  // namespace engine
