// The audio layer through the reflection path: an AudioSource read from JSON with its clip named
// by content path, and copied the way Instantiate copies it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/AssetDatabase.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/ValueCodec.h"
#include "tests/engine/audio/AudioTestSupport.h"

using namespace engine;

namespace {

// Stores each error as "field: message" in place of logging it, so a test can count the reports
// and search their text. ResolveRef refuses every reference and leaves the out pointer untouched,
// so JSON read through this context must hold no object references.
class CollectingContext : public ReadContext {
 public:
  bool ResolveRef(const ValueType&, std::string_view, Object*&, std::string& error) override {
    error = "no references here";
    return false;
  }
  void Error(const std::string& field, const std::string& message) override { errors.push_back(field + ": " + message); }
  std::vector<std::string> errors;
};

class AudioTypesTest : public audiotest::AudioTest {
 protected:
  // The order matters: type() dereferences the registry lookup without a check, so the audio types
  // have to be registered first, and ToneClip needs the sounds folder in place before it writes
  // into it.
  void SetUp() override {
    AudioTest::SetUp();
    RegisterAudioTypes(TypeRegistry::Get());
    std::filesystem::create_directories(dir / "sounds");
    audiotest::ToneClip(dir, "sounds/beep", 0.5f);
    AssetDatabase::Get().SetContentRoot(dir / "");
  }
  const TypeInfo& type() { return *TypeRegistry::Get().Find<AudioSource>(); }
};

TEST_F(AudioTypesTest, SourceReadsItsFieldsAndClipFromContent) {
  auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
  CollectingContext ctx;
  const auto json = nlohmann::json::parse(
      R"({"clip": "sounds/beep.wav", "volume": 0.5, "pitch": 2, "loop": true, "mute": true, "playOnAwake": false})");
  EXPECT_TRUE(ValueCodec::ReadFields(type(), source, json, ctx, "AudioSource", true));
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(ctx.errors.empty()) << ctx.errors.front();
  ASSERT_TRUE(source->clip());
  EXPECT_EQ(source->clip()->name, "beep");
  // The count is in frames: half a second of tone at 8000 Hz gives 4000.
  EXPECT_EQ(source->clip()->samples(), 4000);
  EXPECT_FLOAT_EQ(source->volume(), 0.5f);
  EXPECT_FLOAT_EQ(source->pitch(), 2.0f);
  EXPECT_TRUE(source->loop());
  EXPECT_TRUE(source->mute());
  EXPECT_FALSE(source->playOnAwake);

  auto* copy = GameObject::Create("Copy")->AddComponent<AudioSource>();
  ValueCodec::CopyFields(type(), source, copy, {});
  // Compares the clip pointers and not the samples, so a copy that loaded or duplicated the clip
  // for itself would fail here.
  EXPECT_EQ(copy->clip(), source->clip()) << "clones share the clip asset";
  EXPECT_FLOAT_EQ(copy->pitch(), 2.0f);
  EXPECT_TRUE(copy->loop());
  EXPECT_FALSE(copy->playOnAwake);
  for (const char* method : {"Play", "Stop", "Pause", "UnPause"}) EXPECT_TRUE(type().FindMethod(method)) << method;
}

// Covers an unsupported file, a missing file and JSON of the wrong shape. Each must give exactly
// one error and a source without a clip.
TEST_F(AudioTypesTest, BadClipsInContentAreReportedAndLeaveNoClip) {
  audiotest::RawWav bits24;
  bits24.bits = 24;
  // Twelve bytes make four whole 24-bit samples, so the bit depth is the reason for refusal and
  // not a partial sample.
  bits24.data.assign(12, 0);
  bits24.WriteTo(dir / "sounds/deep.wav");
  struct Case {
    const char* json;
    const char* problem;
  };
  const Case cases[] = {
      {R"({"clip": "sounds/deep.wav"})", "24-bit samples are not supported"},
      {R"({"clip": "sounds/none.wav"})", "file not found"},
      {R"({"clip": {"frequency": 8000}})", "an AudioClip is a WAV file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    CollectingContext ctx;
    ValueCodec::ReadFields(type(), source, nlohmann::json::parse(c.json), ctx, "AudioSource", true);
    EXPECT_FALSE(source->clip());
    // An assertion rather than an expectation, because the next line indexes the first error.
    ASSERT_EQ(ctx.errors.size(), 1u);
    EXPECT_NE(ctx.errors[0].find(c.problem), std::string::npos) << ctx.errors[0];
    // Playing with no clip must leave the source stopped.
    source->Play();
    EXPECT_FALSE(source->isPlaying());
  }
}

}  // namespace
