#pragma once
// Shared by the audio tests: a scratch folder for real WAV files, a writer of hand-made (also
// broken) RIFF files, and a fixture with a fresh engine whose frames drive the audio system.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace audiotest {

class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "wobble-audio-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) path_ = made;
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

/// The pieces of a WAV header, so a test can build exactly the file it wants to feed the loader.
struct RawWav {
  uint16_t formatTag = 1;
  uint16_t channels = 1;
  uint32_t rate = 8000;
  uint16_t bits = 16;
  bool extensible = false;          // WAVE_FORMAT_EXTENSIBLE with formatTag as its sub-format
  std::vector<uint8_t> data;        // the data chunk's bytes
  int64_t declaredDataSize = -1;    // what the data chunk header claims; -1: the real size
  bool withData = true;
  std::string chunkBeforeFormat;    // an extra chunk ("LIST" of odd size) ahead of fmt when set

  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> b;
    b.reserve(96 + chunkBeforeFormat.size() + data.size());
    auto tag = [&](const char* t) {
      for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
    };
    auto u16 = [&](uint32_t v) {
      b.push_back(static_cast<uint8_t>(v));
      b.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto u32 = [&](uint32_t v) {
      u16(v & 0xffff);
      u16(v >> 16);
    };
    tag("RIFF");
    u32(0);  // patched below
    tag("WAVE");
    if (!chunkBeforeFormat.empty()) {
      tag("LIST");
      u32(static_cast<uint32_t>(chunkBeforeFormat.size()));
      b.insert(b.end(), chunkBeforeFormat.begin(), chunkBeforeFormat.end());
      if (chunkBeforeFormat.size() % 2) b.push_back(0);
    }
    const uint16_t blockAlign = static_cast<uint16_t>(channels * bits / 8);
    tag("fmt ");
    u32(extensible ? 40 : 16);
    u16(extensible ? 0xFFFE : formatTag);
    u16(channels);
    u32(rate);
    u32(rate * blockAlign);
    u16(blockAlign);
    u16(bits);
    if (extensible) {
      u16(22);       // extension size
      u16(bits);     // valid bits
      u32(channels == 2 ? 3 : 4);  // channel mask
      u16(formatTag);              // the GUID's first two bytes carry the format
      const uint8_t rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
      b.insert(b.end(), rest, rest + 14);
    }
    if (withData) {
      tag("data");
      u32(static_cast<uint32_t>(declaredDataSize >= 0 ? declaredDataSize : static_cast<int64_t>(data.size())));
      b.insert(b.end(), data.begin(), data.end());
    }
    const uint32_t riff = static_cast<uint32_t>(b.size() - 8);
    for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<uint8_t>(riff >> (8 * i));
    return b;
  }

  void WriteTo(const std::string& path) const {
    const std::vector<uint8_t> bytes = Bytes();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }
};

/// A real WAV file of a sine tone written with WavFile::Write and loaded back as a clip.
inline std::shared_ptr<engine::AudioClip> ToneClip(const ScratchDir& dir, const std::string& name, float seconds,
                                                   int rate = 8000, int channels = 1) {
  const int frames = static_cast<int>(std::lround(seconds * rate));
  std::vector<float> samples(static_cast<size_t>(frames * channels));
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      samples[static_cast<size_t>(i * channels + c)] = 0.5f * std::sin(6.2831853f * 440.0f * i / rate);
  const std::string path = dir / (name + ".wav");
  std::string error;
  EXPECT_TRUE(engine::WavFile::Write(path, samples, channels, rate, &error)) << error;
  return engine::AudioClip::Load(path);
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without a sound card OpenAL Soft opens a device only with its null driver, and it reads the
    // setting once, at the first open of the process.
    setenv("ALSOFT_DRIVERS", "null", 0);
    engine::Engine::Reset();
    engine::Engine::Get().hooks.render = [] { engine::AudioSystem::Update(); };
    InitBackend();
  }
  void TearDown() override {
    engine::Engine::Get().hooks.render = nullptr;
    engine::Engine::Reset();
  }
  virtual void InitBackend() { engine::AudioSystem::Init(true); }

  /// An awake source on a new object, holding `clip`, not playing.
  static engine::AudioSource* NewSource(std::shared_ptr<engine::AudioClip> clip, const std::string& name = "Speaker") {
    auto* source = engine::GameObject::Create(name)->AddComponent<engine::AudioSource>();
    source->SetClip(std::move(clip));
    return source;
  }
  static void Step(int frames = 1) { engine::Engine::Get().Step(frames); }

  ScratchDir dir;
};

}  // namespace audiotest
