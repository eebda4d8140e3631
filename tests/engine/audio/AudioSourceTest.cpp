// Audio sources on the null backend, driven frame by frame: the virtual clock (pitch, delayed
// start, loop, pause), the source's lifecycle, the voice pool, and the choice of backend.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/AudioTestSupport.h"

using namespace engine;

namespace {

// The clip `second` lasts one second at this rate, so it holds 8000 samples, and the tests write
// an expected position as seconds times kRate.
constexpr int kRate = 8000;
// The expected times hold only while one engine step advances the virtual clock by 1/60 s.
constexpr int kFramesPerSecond = 60;
// Adding 0.5 before the cast rounds to the nearest frame, so a product that lands just under a
// whole number is not cut one frame short. It suits non-negative times only.
int Frames(double seconds) { return static_cast<int>(seconds * kFramesPerSecond + 0.5); }
// One frame of playback at pitch 1, the resolution of the virtual clock as the frames see it.
constexpr int kOneFrameOfSamples = kRate / kFramesPerSecond + 1;

class AudioSourceTest : public audiotest::AudioTest {
 protected:
  // The base SetUp comes first: it resets the engine, hooks the audio update to the frames and
  // starts the null backend.
  void SetUp() override {
    AudioTest::SetUp();
    second = audiotest::ToneClip(dir, "second", 1.0f, kRate);
    ASSERT_TRUE(second);
  }
  // The fixture holds its own reference, so the clip is still usable after a test calls
  // Engine::Reset.
  std::shared_ptr<AudioClip> second;
};

// Each case looks at 90% and again at 110% of the expected length, which leaves room for
// whole-frame steps. At pitch 2 that is 27 frames, still playing, then 33, past the end at 30. The
// pitch of 5 tells clamping apart: at 3 the sound is still going after 18 frames, while an
// unclamped 5 would have ended it at 12.
TEST_F(AudioSourceTest, ClipPlaysForItsLengthDividedByPitch) {
  struct Case {
    float pitch;
    double seconds;
  };
  // Pitch is clamped to 3, as designers expect of a source.
  const Case cases[] = {{1.0f, 1.0}, {2.0f, 0.5}, {0.5f, 2.0}, {5.0f, 1.0 / 3.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pitch);
    AudioSource* source = NewSource(second);
    source->SetPitch(c.pitch);
    source->Play();
    Step(Frames(c.seconds * 0.9));
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(AudioSystem::activeVoiceCount(), 1);
    Step(Frames(c.seconds * 0.2));
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(AudioSystem::activeVoiceCount(), 0) << "a finished sound gives its voice back";
    EXPECT_EQ(source->timeSamples(), 0);
    Object::DestroyImmediate(source->gameObject());
  }
}

// The delay runs in plain seconds and is not shortened by the pitch; only the sound after it plays
// at double speed.
TEST_F(AudioSourceTest, DelayedStartCountsAsPlayingWhileItWaits) {
  AudioSource* source = NewSource(second);
  source->SetPitch(2);
  source->PlayDelayed(0.5f);
  EXPECT_TRUE(source->isPlaying());
  Step(Frames(0.25));
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->timeSamples(), 0);
  Step(Frames(0.5));  // 0.25 s into the sound at double speed
  EXPECT_TRUE(source->isPlaying());
  // At pitch 2 one frame moves about 267 samples, hence a tolerance of two frames' worth around
  // the expected 4000.
  EXPECT_NEAR(source->timeSamples(), 0.25 * 2 * kRate, 2 * kOneFrameOfSamples);
  Step(Frames(0.35));  // 1.1 s after PlayDelayed: the 0.5 s sound ended at 1.0 s
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(AudioSystem::activeVoiceCount(), 0);
}

TEST_F(AudioSourceTest, LoopPlaysUntilStopped) {
  AudioSource* source = NewSource(second);
  source->SetLoop(true);
  source->Play();
  Step(Frames(2.5));
  EXPECT_TRUE(source->isPlaying());
  // After 2.5 s the one-second clip has wrapped twice, so the position counts from the start of
  // the current pass: 20000 - 2 * 8000 = 4000.
  EXPECT_NEAR(source->timeSamples(), 0.5 * kRate, kOneFrameOfSamples);
  source->SetLoop(false);  // the current pass is the last
  // The pass stood at 0.5 s, so this reaches 0.9 s, and the next 0.2 s crosses its end.
  Step(Frames(0.4));
  EXPECT_TRUE(source->isPlaying());
  Step(Frames(0.2));
  EXPECT_FALSE(source->isPlaying());

  source->SetLoop(true);
  source->Play();
  Step(Frames(3));
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->timeSamples(), 0);
  EXPECT_EQ(AudioSystem::activeVoiceCount(), 0);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndUnPauseGoesOn) {
  AudioSource* source = NewSource(second);
  source->Play();
  Step(Frames(0.5));
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  // The position is read once with a tolerance, then compared exactly after the wait, because a
  // paused clock must not move by even one sample.
  const int held = source->timeSamples();
  EXPECT_NEAR(held, 0.5 * kRate, kOneFrameOfSamples);
  // A whole clip length passes here, so a clock that kept running would have reached the end.
  Step(Frames(1));
  EXPECT_EQ(source->timeSamples(), held);
  EXPECT_EQ(AudioSystem::activeVoiceCount(), 1) << "a paused source keeps its voice";
  source->UnPause();
  Step(Frames(0.4));
  EXPECT_TRUE(source->isPlaying());
  Step(Frames(0.2));
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PositionSetBeforePlayIsWhereItStarts) {
  AudioSource* source = NewSource(second);
  // 6000 samples is 0.75 s into the clip. The position can be read back before a voice exists.
  source->SetTimeSamples(6000);
  EXPECT_EQ(source->timeSamples(), 6000);
  source->Play();
  Step(Frames(0.2));
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->timeSamples(), 6000 + 0.2 * kRate, kOneFrameOfSamples);
  Step(Frames(0.1));  // only 0.25 s were left
  EXPECT_FALSE(source->isPlaying());

  // The sound has ended by now, so this sets the position of a stopped source; 0.75 * 8000 gives
  // the same 6000.
  source->SetTime(0.75f);
  EXPECT_EQ(source->timeSamples(), 6000);
  source->SetTimeSamples(1 << 30);
  EXPECT_EQ(source->timeSamples(), kRate - 1) << "clamped to the clip";
}

TEST_F(AudioSourceTest, MuteSilencesWithoutStoppingAndVolumeIsClamped) {
  AudioSource* source = NewSource(second);
  source->SetVolume(0.7f);
  source->SetLoop(true);
  source->Play();
  // With a single source playing, its voice is number 0. The cast to a reference throws if another
  // backend is in use, so the test can't read the wrong type.
  auto& backend = dynamic_cast<NullAudioBackend&>(AudioSystem::backend());
  EXPECT_FLOAT_EQ(backend.gain(0), 0.7f);
  source->SetMute(true);
  Step(Frames(2));
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(backend.gain(0), 0.0f);
  // Muting acts on the voice's gain and leaves the source's own volume alone, which is how
  // unmuting gets back to 0.7.
  EXPECT_FLOAT_EQ(source->volume(), 0.7f);
  source->SetMute(false);
  EXPECT_FLOAT_EQ(backend.gain(0), 0.7f);
  source->SetVolume(4.0f);
  EXPECT_FLOAT_EQ(source->volume(), 1.0f);
  EXPECT_FLOAT_EQ(backend.gain(0), 1.0f);
}

TEST_F(AudioSourceTest, NothingPlaysWithoutAClip) {
  LogCapture log;
  AudioSource* source = NewSource(nullptr);
  source->Play();
  source->PlayDelayed(1);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(AudioSystem::activeVoiceCount(), 0);
  // Playing without a clip is a quiet no-op, not a warning.
  EXPECT_TRUE(log.lines().empty());

  source->SetClip(second);
  source->Play();
  source->SetClip(audiotest::ToneClip(dir, "other", 1.0f));
  EXPECT_FALSE(source->isPlaying()) << "a new clip stops the old one and waits for Play";
}

TEST_F(AudioSourceTest, DisablingStopsAndPlayOnAwakeStartsOnEnable) {
  Engine& engine = Engine::Get();
  // Waking is held back until EndBatch, so play-on-awake finds the clip and loop already set.
  // NewSource adds its component outside a batch, where the source wakes before it has a clip and
  // therefore stays silent.
  engine.BeginBatch();  // the content loader's path: fields are set before the source wakes
  GameObject* go = GameObject::Create("Music");
  auto* source = go->AddComponent<AudioSource>();
  source->SetClip(second);
  source->SetLoop(true);
  engine.EndBatch();
  EXPECT_TRUE(source->isPlaying());

  go->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(AudioSystem::activeVoiceCount(), 0);
  go->SetActive(true);
  EXPECT_TRUE(source->isPlaying());

  source->SetEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  LogCapture log;
  // Two refused calls must leave one warning between them, so a script that calls Play every frame
  // does not fill the log.
  source->Play();
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(log.Count("can not play a disabled audio source"), 1);
}

TEST_F(AudioSourceTest, DestroyedSourcesGiveTheirVoicesBack) {
  AudioSource* now = NewSource(second, "Now");
  AudioSource* later = NewSource(second, "Later");
  now->SetLoop(true);
  later->SetLoop(true);
  now->Play();
  // A delayed source takes its voice at the call, not when the sound starts, so the count below is
  // already 2.
  later->PlayDelayed(5);
  EXPECT_EQ(AudioSystem::activeVoiceCount(), 2);
  Object::DestroyImmediate(now->gameObject());
  EXPECT_EQ(AudioSystem::activeVoiceCount(), 1);
  // Unlike DestroyImmediate, Destroy is deferred, so a step has to run before the voice count is
  // checked. It is also given the component here, not the game object.
  Object::Destroy(later);
  Step();
  EXPECT_EQ(AudioSystem::activeVoiceCount(), 0);
}

TEST_F(AudioSourceTest, VoicesArePooledAndAFullPoolRefusesWithOneWarning) {
  std::vector<AudioSource*> sources;
  for (int i = 0; i < AudioBackend::kMaxVoices; ++i) {
    sources.push_back(NewSource(second));
    sources.back()->SetLoop(true);
    sources.back()->Play();
  }
  EXPECT_EQ(AudioSystem::activeVoiceCount(), AudioBackend::kMaxVoices);
  LogCapture log;
  AudioSource* extra = NewSource(second);
  extra->Play();
  extra->Play();
  EXPECT_FALSE(extra->isPlaying());
  EXPECT_EQ(log.Count("voices are busy"), 1);
  for (AudioSource* s : sources) Object::DestroyImmediate(s->gameObject());
  // The source that was refused needs no rebuilding: the same Play succeeds once voices are free.
  extra->Play();
  EXPECT_TRUE(extra->isPlaying());
  Object::DestroyImmediate(extra->gameObject());

  // Many more sounds than voices, one after another, all play.
  for (int i = 0; i < 3 * AudioBackend::kMaxVoices; ++i) {
    // A voice lost on each destroy would empty the pool before this loop ends, and the assertion
    // would name the round.
    AudioSource* s = NewSource(second);
    s->Play();
    ASSERT_TRUE(s->isPlaying()) << i;
    Object::DestroyImmediate(s->gameObject());
  }
  EXPECT_EQ(AudioSystem::activeVoiceCount(), 0);
}

TEST_F(AudioSourceTest, EngineResetStopsEverythingAndUseBeforeInitPicksNull) {
  AudioSource* source = NewSource(second);
  source->SetLoop(true);
  source->Play();
  AudioListener::SetVolume(0.25f);
  // The reset destroys the objects, so `source` must not be touched after this line. It also
  // returns the static listener volume to 1.
  Engine::Reset();
  EXPECT_FALSE(AudioSystem::initialized());
  EXPECT_EQ(AudioSystem::activeVoiceCount(), 0);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);

  LogCapture log;
  AudioSource* fresh = NewSource(second);
  fresh->Play();
  EXPECT_TRUE(fresh->isPlaying());
  EXPECT_STREQ(AudioSystem::backendName(), "null");
  EXPECT_EQ(log.Count("Audio: null backend (audio used before AudioSystem::Init)"), 1);
}

TEST_F(AudioSourceTest, InitWritesOneLineNamingTheBackend) {
  {
    LogCapture log;
    AudioSystem::Init(true);
    EXPECT_EQ(log.Count("Audio:"), 1);
    EXPECT_EQ(log.Count("Audio: null backend (headless run)"), 1);
  }
  LogCapture log;
  // Either outcome passes, since it depends on whether the machine can open a device; what is
  // fixed is one line that agrees with backendName().
  AudioSystem::Init(false);
  EXPECT_EQ(log.Count("Audio:"), 1);
  const std::string backend = AudioSystem::backendName();
  if (backend == "OpenAL Soft") EXPECT_EQ(log.Count("Audio: OpenAL Soft on '"), 1);
  else EXPECT_EQ(log.Count("Audio: null backend (no OpenAL device could be opened)"), 1);
}

TEST_F(AudioSourceTest, SecondListenerIsWarnedAbout) {
  LogCapture log;
  GameObject::Create("Camera")->AddComponent<AudioListener>();
  EXPECT_EQ(log.Count("audio listeners"), 0);
  GameObject::Create("Other camera")->AddComponent<AudioListener>();
  EXPECT_EQ(log.Count("There are 2 audio listeners in the scene"), 1);
}

// A paused game (a minimised window) suspends the sound: the playing voice stops where it is
// and the output is muted; it plays on from there when the suspension ends.
TEST_F(AudioSourceTest, SuspendedSoundHoldsItsPlaceAndPlaysOn) {
  AudioSource* source = NewSource(second);
  source->SetLoop(true);
  source->Play();
  Step(Frames(0.25));
  // The static cast relies on the fixture having started the null backend.
  auto& backend = static_cast<NullAudioBackend&>(AudioSystem::backend());
  AudioSystem::SetSuspended(true);
  const int at = source->timeSamples();
  EXPECT_EQ(backend.listenerGain(), 0.0f);
  // Half a second would shift a running voice by 4000 samples, so the exact comparison below would
  // catch it.
  Step(Frames(0.5));  // frames a paused game would not run: the voice still holds its place
  EXPECT_EQ(source->timeSamples(), at);
  AudioSystem::SetListenerVolume(0.5f);  // a volume set meanwhile waits for the end of the suspension
  EXPECT_EQ(backend.listenerGain(), 0.0f);
  AudioSystem::SetSuspended(false);
  EXPECT_EQ(backend.listenerGain(), 0.5f);
  Step(Frames(0.25));
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->timeSamples(), at + 0.25 * kRate, 2 * kOneFrameOfSamples);
}

}  // namespace
