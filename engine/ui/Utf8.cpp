/*
 * Converts between UTF-8 bytes and code points. Decode reads a lead byte through LeadInfo, gathers
 * continuation bytes and checks the result, putting one replacement character where a sequence is
 * bad; Encode goes the other way by calling Append for each code point.
 */
#include "engine/ui/Utf8.h"

namespace engine {

namespace {
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the sequence a lead byte starts, and the smallest code point it may encode.
bool LeadInfo(unsigned char c, int& length, char32_t& minimum, char32_t& bits) {
  // The minimum exposes overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes must
  // reach, so Decode rejects it.
  if (c < 0x80) { length = 1; minimum = 0; bits = c; return true; }
  if ((c & 0xE0) == 0xC0) { length = 2; minimum = 0x80; bits = c & 0x1F; return true; }
  if ((c & 0xF0) == 0xE0) { length = 3; minimum = 0x800; bits = c & 0x0F; return true; }
  if ((c & 0xF8) == 0xF0) { length = 4; minimum = 0x10000; bits = c & 0x07; return true; }
  return false;
}
}  // namespace

std::u32string Utf8::Decode(std::string_view text, int* firstInvalid) {
  std::u32string out;
  out.reserve(text.size());
  if (firstInvalid) *firstInvalid = -1;
  auto bad = [&](size_t at) {
    out.push_back(kReplacement);
    if (firstInvalid && *firstInvalid < 0) *firstInvalid = static_cast<int>(at);
  };
  size_t i = 0;
  while (i < text.size()) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    int length = 0;
    char32_t minimum = 0, code = 0;
    if (!LeadInfo(lead, length, minimum, code)) {
      bad(i++);
      continue;
    }
    int taken = 1;
    // Stops at the first byte that is not a continuation, leaving it to be read as the next lead:
    // E2 41 gives U+FFFD and then "A".
    while (taken < length && i + taken < text.size() && IsContinuation(static_cast<unsigned char>(text[i + taken]))) {
      // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
      code = (code << 6) | (static_cast<unsigned char>(text[i + taken]) & 0x3F);
      ++taken;
    }
    bool valid = taken == length && code >= minimum && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
    if (valid) out.push_back(code);
    else bad(i);
    // `taken` is at least 1, so the loop always moves forward.
    i += taken;
  }
  return out;
}

void Utf8::Append(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    // Three bytes carry 4 + 6 + 6 bits: 0x20AC becomes E2 82 AC.
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string Utf8::Encode(std::u32string_view codes) {
  std::string out;
  out.reserve(codes.size());
  for (char32_t c : codes) Append(out, c);
  return out;
}

}  // namespace engine
