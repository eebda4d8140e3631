// Stars in a real level scene: what collects them, the rising chime, the counters, the collect
// animation, and secret stars appearing near the ball.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/VectorShape.h"
#include "game/ball/Player.h"
#include "game/scenery/GlowMesh.h"
#include "tests/game/core/StarTestWorld.h"

using game::Star;
using game::State;
using startest::Frames;
using startest::GameObject;

namespace {

class StarTest : public startest::StarWorld {};

TEST_F(StarTest, SuccessiveStarsChimeUpTheMajorScaleAndOnAnOctaveHigher) {
  // The first thirteen stars of a copy, as the sounds play them (pitches above 3 are clamped by
  // the audio layer, so the table stops there; CollectPitchTable covers the rest).
  const float expected[] = {1.0f, 1.122f, 1.26f, 1.335f, 1.498f, 1.682f, 1.888f, 2.0f,
                            1.0f, 2.244f, 2.52f,  2.67f,  2.996f};
  std::vector<Star*> stars;
  for (int i = 0; i < 13; ++i) stars.push_back(AddStar("prefabs/Star.json", {static_cast<float>(i), 0}));
  GameObject* probe = Probe(6);
  Step();
  for (int i = 0; i < 13; ++i) {
    SCOPED_TRACE(i);
    Touch(probe, {static_cast<float>(i), 0});
    EXPECT_TRUE(stars[static_cast<size_t>(i)]->taken);
    std::vector<game::Sound*> chimes = NewSounds("Star");
    ASSERT_EQ(chimes.size(), 1u) << "one chime per star";
    EXPECT_NEAR(chimes[0]->aSrc->pitch(), expected[i], 1e-4f);
  }
  EXPECT_EQ(Star::pitchIndex, 13);
}

TEST_F(StarTest, CollectPitchTable) {
  const Star* star = AddStar("prefabs/Star.json", {0, 0});
  const std::pair<int, float> cases[] = {{0, 1.0f},    {7, 2.0f},     {8, 1.0f},     {9, 2.244f},
                                         {16, 2.0f},   {17, 3.366f},  {72, 9.0f},    {73, 11.22f},
                                         {79, 20.0f},  {80, 10.0f},   {1001, 11.22f}};
  for (const auto& [index, pitch] : cases) EXPECT_NEAR(star->CollectPitch(index), pitch, 1e-4f) << index;

  // Content with a short scale: the steps it lacks play at normal pitch, and the log says why.
  Star* shortScale = AddStar("prefabs/Star.json", {2, 0});
  shortScale->majorScalePitches = {1.0f, 1.5f};
  engine::LogCapture log;
  EXPECT_NEAR(shortScale->CollectPitch(9), 2 * 1.5f, 1e-4f);
  EXPECT_EQ(shortScale->CollectPitch(5), 1.0f);
  EXPECT_TRUE(log.Contains("majorScalePitches needs 8 values"));
  EXPECT_TRUE(log.Contains(shortScale->gameObject()->GetPath())) << "the log names the star";
}

TEST_F(StarTest, OnlyBallLayersCollectAndOnlyDuringARun) {
  struct Case {
    int state;
    int layer;
    bool collected;
  };
  const Case cases[] = {{State::gameStarted, 6, true},  {State::gameStarted, 7, true},
                        {State::gameStarted, 0, false}, {State::gameStarted, 8, false},
                        {State::gameLoaded, 6, false},  {State::finish, 6, false},
                        {State::menu, 7, false}};
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " layer " << c.layer);
    Star* star = AddStar("prefabs/Star.json", {x, 0});
    GameObject* probe = Probe(c.layer);
    Step();
    game::Globals::gameState = c.state;
    Touch(probe, {x, 0});
    EXPECT_EQ(star->taken, c.collected);
    EXPECT_EQ(NewSounds("Star").size(), c.collected ? 1u : 0u);
    engine::Object::Destroy(probe);
    x += 3;
  }
}

TEST_F(StarTest, StarIsTakenOnceThenGrowsFadesAndGoes) {
  Star* star = AddStar("prefabs/StarBig.json", {0, 0});
  const engine::Vector3 s0 = star->transform()->localScale();
  GameObject* probe = Probe(6);
  Step();
  Touch(probe, {0, 0});
  ASSERT_TRUE(star->taken);
  const float t0 = engine::Time::time();
  Leave(probe);
  Touch(probe, {0, 0});  // a second touch during the animation collects nothing more
  EXPECT_EQ(Star::pitchIndex, 1);
  while (engine::Time::time() - t0 < 0.0625f - 1e-4f) Step();
  const float a = (engine::Time::time() - t0) * 8;
  EXPECT_NEAR(star->transform()->localScale().x, (1 + 2 * a) * s0.x, 1e-3f);
  EXPECT_NEAR(star->sprRen_Icon->color.a, 1 - a, 1e-3f);
  Step(Frames(0.0625) + 1);
  EXPECT_FALSE(star->gameObject()->activeSelf()) << "gone after 1/8 s";
}

TEST_F(StarTest, CountersAndChecksFollowTheCollection) {
  AddStar("prefabs/StarBig.json", {0, 0});
  Star* big2 = AddStar("prefabs/StarBig.json", {3, 0});
  AddStar("prefabs/Star.json", {6, 0});
  AddStar("prefabs/Star.json", {9, 0});
  AddStar("prefabs/StarSecret.json", {12, 0});
  GameObject* probe = Probe(6);
  Step();
  EXPECT_EQ(Star::collection.size(), 5u) << "every star registers itself";
  Touch(probe, {0, 0});
  Touch(probe, {9, 0});
  Star::CountStars();
  EXPECT_EQ(Star::countBig, 2);
  EXPECT_EQ(Star::countBigTaken, 1);
  EXPECT_EQ(Star::countNormal, 2);
  EXPECT_EQ(Star::countNormalTaken, 1);
  EXPECT_EQ(Star::countSecret, 1);
  EXPECT_EQ(Star::countSecretTaken, 0);
  EXPECT_FALSE(Star::CheckStarsBig());
  EXPECT_FALSE(Star::CheckStarsNormal());
  EXPECT_FALSE(Star::CheckStarsSecret());
  Touch(probe, {3, 0});
  EXPECT_TRUE(Star::CheckStarsBig());
  // A star whose object is gone no longer counts.
  big2->taken = false;
  engine::Object::DestroyImmediate(big2->gameObject());
  EXPECT_TRUE(Star::CheckStarsBig());
  Star::CountStars();
  EXPECT_EQ(Star::countBig, 1);
  // No stars at all: every kind counts as all taken.
  Star::collection.clear();
  EXPECT_TRUE(Star::CheckStarsBig() && Star::CheckStarsNormal() && Star::CheckStarsSecret());
}

TEST_F(StarTest, SecretStarShowsAsTheBallComesNear) {
  Star* secret = AddStar("prefabs/StarSecret.json", {0, 0});
  auto* glow = secret->glowMesh.get();
  ASSERT_TRUE(glow);
  EXPECT_EQ(secret->sprRen_Icon->color.a, 0.0f) << "invisible from creation";
  // A ball known to the level by its barycenter (its object kept asleep: only the point matters).
  GameObject* ballObject = GameObject::Create("Ball");
  ballObject->SetActive(false);
  auto* ball = ballObject->AddComponent<game::Player>();
  level->players.push_back(ball);
  const std::pair<float, float> cases[] = {{0.0f, 1.0f}, {0.5f, 0.75f}, {1.0f, 0.5f}, {1.9f, 0.05f}, {2.0f, 0.0f},
                                           {7.0f, 0.0f}};
  for (const auto& [distance, alpha] : cases) {
    SCOPED_TRACE(distance);
    ball->barycenter = {distance * 0.6f, -distance * 0.8f, 3.0f};  // z plays no part
    Step();
    EXPECT_NEAR(secret->sprRen_Icon->color.a, alpha, 1e-4f);
    EXPECT_NEAR(glow->color.a, alpha * 0.4f, 1e-4f);
    EXPECT_NEAR(glow->color.r, secret->sprRen_Icon->color.r, 1e-6f);
  }
  level->players.clear();
  Step();
  EXPECT_EQ(secret->sprRen_Icon->color.a, 0.0f) << "no ball: nothing near";
}

}  // namespace
