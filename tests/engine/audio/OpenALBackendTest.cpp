// The OpenAL Soft backend on a real device (OpenAL Soft's own null output where there is no
// sound card): sources are pooled, delayed starts wait for the frame clock, buffers are freed.

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenALAudioBackend.h"
#include "engine/core/GameObject.h"
#include "tests/engine/audio/AudioTestSupport.h"

using namespace engine;

namespace {

class OpenALBackendTest : public audiotest::AudioTest {
 protected:
  void InitBackend() override { AudioSystem::Init(false); }
  void SetUp() override {
    AudioTest::SetUp();
    if (std::string(AudioSystem::backendName()) != "OpenAL Soft") GTEST_SKIP() << "no OpenAL device";
    al = &dynamic_cast<OpenALAudioBackend&>(AudioSystem::backend());
    // Long enough that no real time spent by the test reaches the end.
    clip = audiotest::ToneClip(dir, "long", 30.0f, 8000, 2);
    ASSERT_TRUE(clip);
  }
  OpenALAudioBackend* al = nullptr;
  std::shared_ptr<AudioClip> clip;
};

TEST_F(OpenALBackendTest, PlaysStopsAndReusesOneSource) {
  for (int i = 0; i < 300; ++i) {
    AudioSource* s = NewSource(clip);
    s->Play();
    ASSERT_TRUE(s->isPlaying()) << i;
    ASSERT_TRUE(al->IsPlaying(0));
    if (i % 2) s->Stop();
    Object::DestroyImmediate(s->gameObject());
    ASSERT_FALSE(al->IsPlaying(0));
  }
  EXPECT_EQ(al->sourceCount(), 1);
  EXPECT_EQ(AudioSystem::activeVoiceCount(), 0);
}

TEST_F(OpenALBackendTest, PoolStopsAtItsSizeAndRefusesTheRest) {
  std::vector<AudioSource*> sources;
  for (int i = 0; i < AudioBackend::kMaxVoices + 2; ++i) {
    sources.push_back(NewSource(clip));
    sources.back()->Play();
  }
  int playing = 0;
  for (AudioSource* s : sources) playing += s->isPlaying() ? 1 : 0;
  EXPECT_EQ(playing, AudioBackend::kMaxVoices);
  EXPECT_EQ(al->sourceCount(), AudioBackend::kMaxVoices);
}

TEST_F(OpenALBackendTest, DelayedStartWaitsForTheFrameClock) {
  AudioSource* s = NewSource(clip);
  s->PlayDelayed(0.5f);
  Step(20);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FALSE(al->IsPlaying(0));
  Step(15);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_TRUE(al->IsPlaying(0));
}

TEST_F(OpenALBackendTest, ClipBufferIsFreedOnceTheClipAndItsSourcesAreGone) {
  AudioSource* s = NewSource(clip);
  s->Play();
  EXPECT_EQ(al->bufferCount(), 1);
  Object::DestroyImmediate(s->gameObject());
  Step();
  EXPECT_EQ(al->bufferCount(), 1) << "kept while the clip lives, for its next play";
  clip.reset();
  Step();
  EXPECT_EQ(al->bufferCount(), 0);
}

}  // namespace
