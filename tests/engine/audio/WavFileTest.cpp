// WAV files on disk: what loads, what is refused and how it is reported, and clip data reads.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/AudioTestSupport.h"

using namespace engine;
using audiotest::RawWav;
using audiotest::ScratchDir;

namespace {

// Derives from the plain gtest fixture, so SetUp resets the engine without setting up an audio
// backend. Each test gets a new fixture object and with it its own scratch directory.
class WavFileTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Reset(); }
  ScratchDir dir;
};

// Writing scales by 32767 and reading by 32768, so a round trip is good to two 16-bit steps.
constexpr double kStep = 2.0 / 32768;

// Emits the low byte first, as WAV data requires. For example, 16384 is 0x4000 and becomes 00 40,
// while -16384 becomes 00 C0; the mask drops the sign bits that the shift brings in.
std::vector<uint8_t> Pcm16(std::initializer_list<int16_t> values) {
  std::vector<uint8_t> out;
  for (int16_t v : values) {
    out.push_back(static_cast<uint8_t>(v & 0xff));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
  }
  return out;
}

TEST_F(WavFileTest, WrittenStereoFileLoadsBackAsTheSameClip) {
  const int rate = 22050, frames = 5513;
  std::vector<float> samples;
  for (int i = 0; i < frames; ++i) {
    // The left channel climbs from -1 at frame 0 to +1 at frame 5512, covering both ends of the
    // range. The right channel is inverted and half as loud, so swapped channels or a lost sign
    // would show up in the comparison.
    const float v = -1.0f + 2.0f * i / (frames - 1);
    samples.push_back(v);
    samples.push_back(-0.5f * v);
  }
  const std::string path = dir / "ramp.wav";
  std::string error;
  ASSERT_TRUE(WavFile::Write(path, samples, 2, rate, &error)) << error;

  auto clip = AudioClip::Load(path);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name, "ramp");
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), rate);
  EXPECT_EQ(clip->samples(), frames);
  EXPECT_NEAR(clip->length(), static_cast<float>(frames) / rate, 1e-6);

  std::vector<float> read(samples.size());
  ASSERT_TRUE(clip->GetData(read, 0));
  for (size_t i = 0; i < samples.size(); ++i) ASSERT_NEAR(read[i], samples[i], kStep) << "sample " << i;

  // A read past the end wraps to the start: the last frame, then the first.
  std::vector<float> wrapped(4);
  // The offset counts frames, not floats. Starting at frame 5512, four floats hold two stereo
  // frames: indices 0 and 1 come from the last frame, 2 and 3 from the first.
  ASSERT_TRUE(clip->GetData(wrapped, frames - 1));
  EXPECT_NEAR(wrapped[0], samples[samples.size() - 2], kStep);
  EXPECT_NEAR(wrapped[2], samples[0], kStep);
  EXPECT_NEAR(wrapped[3], samples[1], kStep);

  LogCapture log;
  // Wrapping applies to the length of a read, not to its start: valid offsets run from 0 to 5512,
  // and 5513 is refused with one log line.
  EXPECT_FALSE(clip->GetData(wrapped, frames));
  EXPECT_EQ(log.Count("GetData offset"), 1);
}

// Every call breaks one rule. Three samples over two channels make one and a half frames; over
// three channels they make a whole frame, which leaves the channel count as the fault; then come a
// zero sample rate and a folder that Write does not create.
TEST_F(WavFileTest, WriteRefusesWhatItCannotWrite) {
  const std::vector<float> three(3, 0.0f);
  std::string error;
  EXPECT_FALSE(WavFile::Write(dir / "a.wav", three, 2, 8000, &error));
  EXPECT_NE(error.find("whole number of frames"), std::string::npos) << error;
  EXPECT_FALSE(WavFile::Write(dir / "b.wav", three, 3, 8000, &error));
  EXPECT_FALSE(WavFile::Write(dir / "c.wav", three, 1, 0, &error));
  EXPECT_FALSE(WavFile::Write(dir / "no-such-folder/d.wav", three, 1, 8000, &error));
  EXPECT_NE(error.find("for writing"), std::string::npos) << error;
}

TEST_F(WavFileTest, AcceptsEightBitExtensibleAndExtraChunks) {
  struct Case {
    const char* name;
    RawWav wav;
    std::vector<float> expected;  // interleaved
  };
  RawWav eightBit;
  eightBit.bits = 8;
  // Eight-bit WAV samples are unsigned with silence at 128, so the reader computes (value - 128) /
  // 128: 0 gives -1, 128 gives 0 and 255 gives 127/128.
  eightBit.data = {0, 128, 255};
  RawWav extensible;
  extensible.extensible = true;
  extensible.channels = 2;
  // 16384 / 32768 is exactly 0.5, so the two channels come back as 0.5 and -0.5.
  extensible.data = Pcm16({16384, -16384});
  // Chunks start on even offsets, so a reader that skips only the declared size lands one byte
  // short of the format chunk. It must also not expect that chunk to come first.
  RawWav listFirst;
  listFirst.chunkBeforeFormat = "odd";  // three bytes and a pad byte before fmt
  listFirst.data = Pcm16({-32768, 32767});
  const Case cases[] = {
      {"eight-bit", eightBit, {-1.0f, 0.0f, 127.0f / 128.0f}},
      {"extensible", extensible, {0.5f, -0.5f}},
      {"list-first", listFirst, {-1.0f, 32767.0f / 32768.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir / (std::string(c.name) + ".wav");
    c.wav.WriteTo(path);
    auto clip = AudioClip::Load(path);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels(), c.wav.channels);
    std::vector<float> read(c.expected.size());
    ASSERT_TRUE(clip->GetData(read, 0));
    // Dividing by 128 or 32768 loses nothing in a float, so no kStep tolerance is needed here,
    // unlike in the round trip.
    for (size_t i = 0; i < read.size(); ++i) EXPECT_FLOAT_EQ(read[i], c.expected[i]) << i;
  }
}

// Each file is loaded twice, yet only one error may be logged in total: the second attempt has to
// fail without reporting again.
TEST_F(WavFileTest, UnusableFilesAreReportedOnceAndGiveNoClip) {
  struct Case {
    const char* name;
    RawWav wav;
    const char* problem;
  };
  // 24 bytes divide evenly into 24-bit samples, 32-bit samples and frames of six 16-bit channels,
  // so a partial frame cannot be the cause of a refusal.
  const std::vector<uint8_t> someData(24, 0);
  RawWav bits24;
  bits24.bits = 24;
  bits24.data = someData;
  RawWav floats;
  floats.formatTag = 3;
  floats.bits = 32;
  floats.data = someData;
  RawWav adpcm;
  adpcm.formatTag = 2;
  adpcm.bits = 4;
  adpcm.data = someData;
  RawWav truncated;
  truncated.data = someData;
  // The header promises more than the file holds, and the expected message quotes both numbers.
  truncated.declaredDataSize = 4000;
  RawWav surround;
  surround.channels = 6;
  surround.data = someData;
  RawWav noData;
  noData.withData = false;
  // The outer format only says "extensible", so the reader has to take the real sample type from
  // the extension and refuse it just as it refuses plain float.
  RawWav extensibleFloat;
  extensibleFloat.extensible = true;
  extensibleFloat.formatTag = 3;
  extensibleFloat.bits = 32;
  extensibleFloat.data = someData;
  const Case cases[] = {
      {"bits24", bits24, "24-bit samples are not supported"},
      {"float", floats, "32-bit float samples are not supported"},
      {"adpcm", adpcm, "ADPCM compression is not supported"},
      {"truncated", truncated, "data chunk is truncated (declares 4000 bytes, 24 present)"},
      {"surround", surround, "6 channels are not supported"},
      {"nodata", noData, "no data chunk"},
      {"extensible-float", extensibleFloat, "32-bit float samples are not supported"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir / (std::string(c.name) + ".wav");
    c.wav.WriteTo(path);
    // A new capture for each case keeps the line count down to this file's own reports.
    LogCapture log;
    EXPECT_FALSE(AudioClip::Load(path));
    EXPECT_FALSE(AudioClip::Load(path));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.lines()[0].text.find(path), std::string::npos) << log.lines()[0].text;
    EXPECT_NE(log.lines()[0].text.find(c.problem), std::string::npos) << log.lines()[0].text;
  }
}

TEST_F(WavFileTest, MissingAndForeignFilesAreReportedByName) {
  const std::string missing = dir / "missing.wav";
  const std::string text = dir / "notes.wav";
  // The temporary stream is closed at the end of this statement, so the text is on disk before
  // Load runs. At 45 bytes it is longer than a 12-byte RIFF header, so it is refused for its
  // content and not for being too short.
  std::ofstream(text) << "these are not the samples you are looking for";
  LogCapture log;
  EXPECT_FALSE(AudioClip::Load(missing));
  EXPECT_FALSE(AudioClip::Load(text));
  // The path is part of the searched text, which ties each reason to the right file.
  EXPECT_EQ(log.Count(missing + "' not loaded: file not found"), 1);
  EXPECT_EQ(log.Count(text + "' not loaded: not a RIFF WAVE file"), 1);
}

}  // namespace
