// Sound effects through the real frame loop on the null audio backend: the per-clip cap, delayed
// plays, the master volume, pitch ends, and a container destroyed from outside.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Camera.h"
#include "game/audio/AudioTypes.h"
#include "game/audio/Sound.h"

using engine::AudioClip;
using engine::Engine;
using engine::GameObject;
using game::Sound;

namespace {

// Starts sounds with Sound::Play, steps the engine by whole frames and watches what becomes of the
// players. The fixture hangs the audio update on the render hook, so stepping frames also moves
// the audio on. Players are followed through the returned Sound, through Sound::soundCollection
// and through engine references that turn false once their object is gone. The collection, the
// container and the master volume are static, so the fixture resets the engine before and after
// each test.
constexpr int kRate = 8000;

// Frames of 1/60 s.
int Frames(double seconds) { return static_cast<int>(seconds * 60.0 + 0.5); }

std::shared_ptr<AudioClip> Clip(const char* name, double seconds) {
  // Half a second gives 4000 mono samples of one constant value; the tests use a clip's length and
  // identity, not its waveform.
  return std::make_shared<AudioClip>(name, std::vector<int16_t>(static_cast<size_t>(seconds * kRate), 1200), 1, kRate);
}

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::RegisterAudioTypes(engine::TypeRegistry::Get());
    Engine::Reset();
    Engine::Get().hooks.render = [] { engine::AudioSystem::Update(); };
    engine::AudioSystem::Init(true);
    Engine::Get().scenes().CreateScene("Main");
  }
  void TearDown() override {
    // The hook is dropped before the reset, so it cannot call into the audio system while the
    // engine is being cleared.
    Engine::Get().hooks.render = nullptr;
    Engine::Reset();
  }
  static void Step(int frames = 1) { Engine::Get().Step(frames); }
  static int Live(const std::shared_ptr<AudioClip>& clip) {
    int n = 0;
    // The null check comes first because an entry may refer to a player that has already been
    // destroyed. The condition adds 0 or 1.
    for (const auto& s : Sound::soundCollection) n += s && s->id == Sound::IdOf(*clip);
    return n;
  }

  std::shared_ptr<AudioClip> half = Clip("half", 0.5);
};

TEST_F(SoundTest, PlayerIsNamedAfterItsClipAndLivesUntilTheClipEnds) {
  Sound* sound = Sound::Play(half);
  ASSERT_TRUE(sound->aSrc);
  EXPECT_EQ(sound->gameObject()->name, "SoundPlayer_" + std::to_string(Sound::IdOf(*half)));
  EXPECT_EQ(sound->transform()->parent()->gameObject()->name, "SoundContainer");
  // Held as a Ref because the plain Sound pointer must not be used once the player has removed
  // itself.
  engine::Ref<GameObject> player = sound->gameObject();
  // The clip lasts 30 frames: after 28 the player must still be there, and after 32 it must be
  // gone. The two frames either side leave room for where in a frame the end is noticed.
  Step(Frames(0.5) - 2);
  EXPECT_TRUE(player);
  EXPECT_EQ(Live(half), 1);
  Step(4);
  EXPECT_FALSE(player) << "the player removes itself once its clip has ended";
  EXPECT_EQ(Live(half), 0);
}

TEST_F(SoundTest, CapRefusesPlaysBeyondMaxInstancesUntilOneEnds) {
  struct Case {
    int maxInstances;
    int plays;
    int heard;
  };
  // With a cap of 3 and five plays, three are heard and two refused. Even the longest case takes
  // 11 frames, well short of the clip's 30, so no slot frees up during the loop. A cap of 0
  // refuses the first play.
  const Case cases[] = {{1, 2, 1}, {3, 5, 3}, {10, 11, 10}, {0, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxInstances);
    // Each case starts from an empty engine, or players left from the case before would fill the
    // cap. The hook and the scene are then set up again.
    Engine::Reset();
    Engine::Get().hooks.render = [] { engine::AudioSystem::Update(); };
    Engine::Get().scenes().CreateScene("Main");
    // One play per frame, so the first one also ends first.
    int heard = 0;
    bool lastHeard = false;
    for (int i = 0; i < c.plays; ++i) {
      // Play returns a Sound even when it refuses; an empty aSrc is the sign of refusal.
      lastHeard = static_cast<bool>(Sound::Play(half, c.maxInstances, 0.0f)->aSrc);
      heard += lastHeard ? 1 : 0;
      Step();
    }
    EXPECT_EQ(heard, c.heard);
    EXPECT_FALSE(lastHeard) << "the play over the cap is the refused one";
    if (c.maxInstances == 0) continue;
    EXPECT_FALSE(Sound::Play(half, c.maxInstances, 0.0f)->aSrc) << "still full";
    // Brings the total to 32 frames since the first play: with five plays, 5 have passed and 30 -
    // 5 + 2 = 27 remain.
    Step(Frames(0.5) - c.plays + 2);  // the first player has ended
    EXPECT_TRUE(Sound::Play(half, c.maxInstances, 0.0f)->aSrc) << "a slot is free again";
  }
}

TEST_F(SoundTest, RefusedPlayIsInertAndGoneAfterTheFrame) {
  ASSERT_TRUE(Sound::Play(half)->aSrc);
  Sound* refused = Sound::Play(half);
  ASSERT_FALSE(refused->aSrc);
  engine::Ref<GameObject> object = refused->gameObject();
  // The setters must put up with a player that has no audio source: the volume, pitch and name
  // calls leave it unchanged.
  refused->SetVolume(0.3f);
  refused->SetPitch(2.0f);
  refused->SetName("renamed");
  EXPECT_EQ(refused->initVolume, 1.0f);
  EXPECT_NE(object->name, "renamed");
  // Only the first player is listed, so a refused one takes no slot.
  EXPECT_EQ(Sound::soundCollection.size(), 1u);
  Step();
  EXPECT_FALSE(object);
}

TEST_F(SoundTest, DelayedPlayCountsTowardsTheCapFromTheMomentItIsScheduled) {
  Sound* delayed = Sound::Play(half, 1, 0.5f);
  ASSERT_TRUE(delayed->aSrc);
  // Refused although the first clip has not sounded yet; Play's default cap is one instance.
  EXPECT_FALSE(Sound::Play(half)->aSrc);
  engine::Ref<GameObject> player = delayed->gameObject();
  // 30 frames of delay and 30 of sound make 60: the player is checked at 57 and must be gone by
  // 63.
  Step(Frames(0.5 + 0.5) - 3);  // waiting, then sounding: alive throughout
  EXPECT_TRUE(player);
  EXPECT_TRUE(delayed->aSrc->isPlaying());
  Step(6);
  EXPECT_FALSE(player);
}

TEST_F(SoundTest, MainVolumeSilencesNewPlayersAndGatesTheirOperations) {
  Sound* loud = Sound::Play(half, 5);
  loud->SetVolume(0.4f);
  Sound::mainVolume = 0;
  Sound* quiet = Sound::Play(half, 5);
  EXPECT_EQ(quiet->aSrc->volume(), 0.0f) << "a new player starts silent";
  // While the master volume is 0 these calls are dropped, not stored for later, which is why this
  // player returns at 1.0 and not 0.5 below.
  quiet->SetVolume(0.5f);
  quiet->SetPitch(2.0f);
  EXPECT_EQ(quiet->initVolume, 1.0f);
  EXPECT_EQ(quiet->aSrc->pitch(), 1.0f);
  Step();
  EXPECT_EQ(loud->aSrc->volume(), 0.0f) << "a playing sound follows the master volume next frame";
  Sound::mainVolume = 1;
  Step();
  EXPECT_FLOAT_EQ(loud->aSrc->volume(), 0.4f);
  EXPECT_FLOAT_EQ(quiet->aSrc->volume(), 1.0f);
  Sound::mainVolume = 0.5f;
  Step();
  // The output is the player's own volume times the master: 0.4 * 0.5 = 0.2. The player's own 0.4
  // outlives the silent spell.
  EXPECT_FLOAT_EQ(loud->aSrc->volume(), 0.2f);
}

TEST_F(SoundTest, PitchBelowOneHundredthEndsThePlayerAtTheEndOfTheFrame) {
  Sound* sound = Sound::Play(half);
  sound->SetPitch(1.5f);
  EXPECT_FLOAT_EQ(sound->aSrc->pitch(), 1.5f);
  engine::Ref<GameObject> player = sound->gameObject();
  sound->SetPitch(0);
  Step();
  EXPECT_FALSE(player);
  EXPECT_TRUE(Sound::soundCollection.empty());
  // The ended player has given back the single slot of the default cap.
  EXPECT_TRUE(Sound::Play(half)->aSrc);
}

TEST_F(SoundTest, ContainerDestroyedFromOutsideIsMadeAgainAndItsDeadPlayersForgotten) {
  ASSERT_TRUE(Sound::Play(half)->aSrc);
  // The players are children of the container, so they go with it rather than through their own
  // ending.
  engine::Object::Destroy(Sound::soundContainer->gameObject());  // its scene unloaded, say
  Step();
  EXPECT_FALSE(Sound::soundContainer);
  Sound* again = Sound::Play(half);
  EXPECT_TRUE(again->aSrc) << "the cap counts only players that still exist";
  ASSERT_TRUE(Sound::soundContainer);
  EXPECT_EQ(again->transform()->parent(), Sound::soundContainer.get());
  // One entry, not two: the dead player's entry was dropped, not just skipped when counting.
  EXPECT_EQ(Sound::soundCollection.size(), 1u);
}

TEST_F(SoundTest, PlayerSitsAtTheMainCamera) {
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->tag = "MainCamera";
  cameraObject->AddComponent<engine::Camera>();
  // The position must be set before Play, as it is read without stepping a frame. The other tests
  // here create no camera, and Play works there too.
  cameraObject->transform()->SetPosition({3, -2, -10});
  Sound* sound = Sound::Play(half);
  EXPECT_EQ(sound->transform()->position(), engine::Vector3(3, -2, -10));
}

TEST_F(SoundTest, MissingClipLogsAndPlaysNothing) {
  engine::LogCapture log;
  // A null clip still yields a Sound to call, just as a refusal does, but with no source and no
  // entry in the collection.
  Sound* sound = Sound::Play(nullptr, 10, 0.0f);
  EXPECT_FALSE(sound->aSrc);
  EXPECT_TRUE(log.Contains("Sound.Play: no clip"));
  EXPECT_TRUE(Sound::soundCollection.empty());
  Step();
}

TEST_F(SoundTest, EngineResetClearsTheProcessWideState) {
  Sound::Play(half);
  Sound::mainVolume = 0;
  Engine::Reset();
  EXPECT_TRUE(Sound::soundCollection.empty());
  EXPECT_FALSE(Sound::soundContainer);
  // Back to 1, or a test that silenced the master volume would mute the ones after it.
  EXPECT_EQ(Sound::mainVolume, 1.0f);
}

}  // namespace
