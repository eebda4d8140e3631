#pragma once
// MD5 (RFC 1321). Not for security: the game uses it to derive ids and check strings. Feed bytes
// with Update in any number of pieces, then read the digest once with Finish.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Md5 {
 public:
  Md5();
  void Update(const void* data, size_t size);
  void Update(std::string_view text) { Update(text.data(), text.size()); }
  /// Pads, and returns the 16 digest bytes; the object must not be updated afterwards.
  std::array<uint8_t, 16> Finish();

  /// Digest of the text's bytes (UTF-8 as given) as 32 lowercase hexadecimal characters.
  static std::string Hex(std::string_view text);

 private:
  void Transform(const uint8_t block[64]);

  std::array<uint32_t, 4> state_;
  uint64_t byteCount_ = 0;
  std::array<uint8_t, 64> buffer_{};
};

}  // namespace engine
