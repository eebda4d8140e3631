#include <gtest/gtest.h>

#include <string>

#include "engine/app/Md5.h"

using engine::Md5;

namespace {

struct Vector {
  const char* text;
  const char* hex;
};

// The test suite of RFC 1321, appendix A.5.
const Vector kRfcVectors[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(Md5, RfcVectors) {
  for (const auto& v : kRfcVectors) EXPECT_EQ(Md5::Hex(v.text), v.hex) << "text: \"" << v.text << "\"";
}

TEST(Md5, HashesUtf8Bytes) {
  // "Привет" in UTF-8 (12 bytes); the digest is of those bytes.
  EXPECT_EQ(Md5::Hex("\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82"), "8a669e9418750c81ab90ae159a8ec410");
}

// Lengths around the 56-byte padding edge and the 64-byte block, fed whole and in uneven pieces:
// the buffered path must give the same digest as one call.
TEST(Md5, PiecewiseUpdatesMatchOneShot) {
  for (size_t length : {55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 200u}) {
    std::string text;
    for (size_t i = 0; i < length; ++i) text.push_back(static_cast<char>('a' + i % 26));
    Md5 pieces;
    for (size_t at = 0, step = 1; at < text.size(); at += step, step = step % 13 + 1)
      pieces.Update(text.substr(at, step));
    Md5 whole;
    whole.Update(text);
    EXPECT_EQ(pieces.Finish(), whole.Finish()) << "length " << length;
  }
}

TEST(Md5, KnownLongerInputs) {
  EXPECT_EQ(Md5::Hex(std::string(64, 'a')), "014842d480b571495a4a0363793f7367");
  EXPECT_EQ(Md5::Hex("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
}
}  // namespace
