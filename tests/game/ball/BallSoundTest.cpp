// The ball's two sounds, played through the real registry and sound players: the splash when
// the ball (at least three nodes) enters or leaves water, and the squish on a head-on landing,
// at most once per contact and only once the run has started.

#include <algorithm>
#include <set>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "game/audio/Sound.h"
#include "game/core/Data.h"
#include "tests/game/ball/BallFixture.h"

namespace balltest {
namespace {

using engine::AudioClip;
using game::Sound;

class BallSoundTest : public BallTest {
 protected:
  void SetUp() override {
    BallTest::SetUp();
    engine::Engine::Get().hooks.render = [] { engine::AudioSystem::Update(); };
    engine::AudioSystem::Init(true);
    engine::GameObject* registry = engine::GameObject::Create("Data");
    auto* data = registry->AddComponent<game::Data>();
    data->soundCollection = {{"WaterSplash", {splash}}, {"Player_Squish", {squish}}};
    data->BuildTables();
  }
  void TearDown() override {
    engine::Engine::Get().hooks.render = nullptr;
    BallTest::TearDown();
  }

  /// Players of `clip` that appeared since the last call (each play makes its own player).
  std::vector<Sound*> NewPlays(const std::shared_ptr<AudioClip>& clip) {
    std::vector<Sound*> plays;
    for (const auto& s : Sound::soundCollection)
      if (s && s->id == Sound::IdOf(*clip) && seen.insert(s->GetInstanceID()).second) plays.push_back(s.get());
    return plays;
  }
  static bool Touching(Player* ball) {
    for (auto& node : ball->list_FrameElements)
      if (node->softbodyNode->inCollision) return true;
    return false;
  }

  // A play is still listed after the frame that made it. The squish is shorter than a frame, so
  // the one-copy-at-a-time cap of Sound.Play cannot hide a repeated play.
  std::shared_ptr<AudioClip> splash = std::make_shared<AudioClip>("splash", std::vector<int16_t>(4410, 900), 1, 44100);
  std::shared_ptr<AudioClip> squish = std::make_shared<AudioClip>("squish", std::vector<int16_t>(441, 900), 1, 44100);
  std::set<uint64_t> seen;
};

TEST_F(BallSoundTest, SplashOnlyWhenThreeNodesEnterOrLeave) {
  ZeroGravity();
  Player* ball = Ball();
  ball->Activate();
  SetAllVelocities(ball, {0, -2});
  Step(10);
  for (int i = 0; i < 2; ++i) Node(ball, i).softbodyNode->inWater = true;
  Step(10);
  EXPECT_FALSE(ball->inWater);
  EXPECT_TRUE(NewPlays(splash).empty()) << "two nodes are not the ball";
  const float speed = ball->velocity.magnitude();
  Node(ball, 2).softbodyNode->inWater = true;
  Step();
  EXPECT_TRUE(ball->inWater);
  const auto in = NewPlays(splash);
  ASSERT_EQ(in.size(), 1u);
  EXPECT_NEAR(in[0]->initVolume, speed * 0.25f, 1e-3f) << "by the previous step's speed";
  EXPECT_NEAR(in[0]->aSrc->pitch(), 0.9f + 0.1f * std::min(speed / 5.0f, 1.0f), 1e-4f);
  Step(20);
  EXPECT_TRUE(NewPlays(splash).empty()) << "once per change";
  Node(ball, 0).softbodyNode->inWater = false;
  Step();
  EXPECT_FALSE(ball->inWater);
  EXPECT_EQ(NewPlays(splash).size(), 1u) << "and again on the way out";
}

TEST_F(BallSoundTest, SquishOncePerHeadOnLandingOnlyDuringARun) {
  Box({0, -0.5f}, {20, 1});
  Player* placed = Ball({-4, 2.4f}, 0.4f, 10, "NotStarted");
  Player* ball = Ball({4, 2.4f});
  // The same fall without the run having started: the nodes made dynamic by hand.
  for (auto& node : placed->list_FrameElements) node->rigidBody2D->SetBodyType(engine::RigidbodyType2D::Dynamic);
  ball->Activate();
  int landings = 0, squishes = 0;
  bool wasTouching = false, squishedThisContact = false, placedSquished = false;
  for (int i = 0; i < 240; ++i) {
    Step();
    placedSquished = placedSquished || Access::isSoundPlayed(*placed);
    const bool touching = Touching(ball);
    if (touching && !wasTouching) {
      ++landings;
      squishedThisContact = false;
    }
    wasTouching = touching;
    for (size_t n = NewPlays(squish).size(); n > 0; --n) {
      EXPECT_FALSE(squishedThisContact) << "a second squish in one contact, step " << i;
      EXPECT_TRUE(touching);
      squishedThisContact = true;
      ++squishes;
    }
  }
  EXPECT_GE(landings, 1);
  EXPECT_GE(squishes, 1) << "the first landing is head-on";
  EXPECT_LE(squishes, landings);
  EXPECT_LT(placed->GetBarycenter().y, 1.0f) << "the other ball fell too";
  EXPECT_FALSE(placedSquished) << "but never squished";
}

}  // namespace
}  // namespace balltest
