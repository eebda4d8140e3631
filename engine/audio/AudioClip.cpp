/*
 * Builds clips from WAV files and hands out their samples as floats. Read does the work and
 * returns the problem as text; Load wraps it and logs that text once per path.
 */
#include "engine/audio/AudioClip.h"

#include <filesystem>

#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<int16_t> pcm, int channels, int frequency)
    : Object(std::move(name)), pcm_(std::move(pcm)), channels_(channels), frequency_(frequency) {}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  std::string error;
  auto clip = Read(path, error);
  if (!clip) Log::ErrorOnce("AudioClip:" + path, "AudioClip '" + path + "' not loaded: " + error);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Read(const std::string& path, std::string& error, std::string name) {
  WavFile::Data data;
  if (!WavFile::Read(path, data, error)) return nullptr;
  if (name.empty()) name = std::filesystem::path(path).stem().string();
  return std::make_shared<AudioClip>(std::move(name), std::move(data.samples), data.channels, data.frequency);
}

bool AudioClip::GetData(std::span<float> data, int offsetSamples) const {
  // Zero also when the channel count is not positive, so past this check there is at least one
  // whole frame to read.
  const int frames = samples();
  if (frames == 0) return false;
  if (offsetSamples < 0 || offsetSamples >= frames) {
    Log::Error("AudioClip '" + name + "': GetData offset " + std::to_string(offsetSamples) + " is outside 0.." +
               std::to_string(frames - 1));
    return false;
  }
  const size_t total = pcm_.size();
  // From here on positions count single samples, not frames: frame 3 of a stereo clip starts at
  // index 6.
  size_t source = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels_);
  for (float& out : data) {
    // Maps -32768 to exactly -1 and 32767 to just under 1.
    out = static_cast<float>(pcm_[source]) / 32768.0f;
    if (++source == total) source = 0;
  }
  return true;
}

}  // namespace engine
