#pragma once
// WavFile: reading and writing RIFF WAVE files of integer PCM. Clips are read from 16-bit and 8-bit
// mono or stereo files; anything else (float, 24/32-bit, compressed, more channels, a chunk cut
// short) is refused with a message naming the problem. Writing always produces 16-bit PCM, which
// is what the sound synthesiser and the tests need.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

class WavFile {
 public:
  /// Decoded PCM: interleaved 16-bit samples, `channels` per frame.
  struct Data {
    int channels = 0;
    int frequency = 0;  ///< frames per second
    std::vector<int16_t> samples;
    int frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
  };

  /// Reads `path`; on failure returns false and puts the reason (without the path) in `error`.
  static bool Read(const std::string& path, Data& out, std::string& error);
  /// Decodes a whole file already in memory; same rules as Read.
  static bool Parse(std::span<const uint8_t> bytes, Data& out, std::string& error);

  /// Writes interleaved float samples in [-1, 1] (clamped) as 16-bit PCM. `samples.size()` must be
  /// a multiple of `channels`. Returns false and the reason in `error` when it cannot.
  static bool Write(const std::string& path, std::span<const float> samples, int channels, int frequency,
                    std::string* error = nullptr);
};

}  // namespace engine
