#pragma once
// Utf8: decoding text for the text renderer. Malformed input never stops drawing: each bad
// sequence becomes U+FFFD, and the caller learns where the first one was so it can report it.

#include <string>
#include <string_view>

namespace engine {

class Utf8 {
 public:
  static constexpr char32_t kReplacement = 0xFFFD;

  /// Code points of `text`; overlong forms, surrogates, values past U+10FFFF, stray
  /// continuation bytes and truncated sequences each become one U+FFFD. `firstInvalid` receives
  /// the byte offset of the first bad sequence, or -1.
  static std::u32string Decode(std::string_view text, int* firstInvalid = nullptr);
  static void Append(std::string& out, char32_t code);
  static std::string Encode(std::u32string_view codes);
};

}  // namespace engine
