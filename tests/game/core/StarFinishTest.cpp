// The finish in a real level scene: gated by the big stars and the ball's own layer only, firing
// once, finishing the level through GameController, bursting, and its icon's bob.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/VectorShape.h"
#include "game/ball/Player.h"
#include "tests/game/core/StarTestWorld.h"

using game::Finish;
using game::Globals;
using game::State;
using startest::Frames;
using startest::GameObject;

namespace {

// Moves a probe body onto stars and the finish, one frame per touch, and reads the outcome from
// isFinished, Globals::gameState and the sounds made. A probe must leave a spot before touching it
// can count as a new contact. The gate cases repeat this for different layers, states and star
// counts, and the last test replaces the probe with a real ball falling under physics.
class StarFinishTest : public startest::StarWorld {
 protected:
  /// Plays of the "Finish" group heard so far.
  int finishSounds = 0;
  // NewSounds() reports each sound only once, so the total has to be added up across calls.
  void CountFinishSounds() { finishSounds += static_cast<int>(NewSounds("Finish").size()); }
};

TEST_F(StarFinishTest, FinishWaitsUntilEveryBigStarIsTaken) {
  AddStar("prefabs/StarBig.json", {3, 0});
  AddStar("prefabs/StarBig.json", {6, 0});
  AddStar("prefabs/Star.json", {9, 0});  // normal stars do not gate it
  Finish* finish = AddFinish({0, 0});
  GameObject* probe = Probe(6);
  Step();
  // Both big stars are taken only at the last of these, away from the finish. Taking the final
  // star must not finish the level by itself; the finish has to be touched again.
  const float touches[][2] = {{0, 0}, {3, 0}, {0, 0}, {6, 0}};
  for (const auto& at : touches) {
    Touch(probe, {at[0], at[1]});
    EXPECT_FALSE(finish->isFinished);
    Leave(probe);
  }
  EXPECT_EQ(Globals::gameState, State::gameStarted);
  CountFinishSounds();
  EXPECT_EQ(finishSounds, 0);
  Touch(probe, {0, 0});
  EXPECT_TRUE(finish->isFinished);
  EXPECT_EQ(Globals::gameState, State::finish) << "GameController.Finish ran";
  EXPECT_EQ(Globals::lastFinishedLevel, 1);
  CountFinishSounds();
  EXPECT_EQ(finishSounds, 1);
}

// `layer` is the layer of the body that touches the finish and `state` is the game state at that
// moment. `fires` is the expected result.
struct GateCase {
  int bigStars;
  bool takeThem;
  int layer;
  int state;
  bool fires;
};

// GoogleTest finds this by its name and argument type, and uses it to show a failing case in words
// instead of raw bytes.
void PrintTo(const GateCase& c, std::ostream* os) {
  *os << c.bigStars << " big stars" << (c.takeThem ? " taken" : "") << ", layer " << c.layer << ", state " << c.state;
}

class FinishGateTest : public startest::StarWorld, public testing::WithParamInterface<GateCase> {};

TEST_P(FinishGateTest, OnlyTheBallLayerAndTheBigStarsGateTheFinish) {
  const GateCase& c = GetParam();
  // The stars stand at x = 3 and 6, leaving the origin to the finish.
  for (int i = 0; i < c.bigStars; ++i) AddStar("prefabs/StarBig.json", {3.0f * static_cast<float>(i + 1), 0});
  Finish* finish = AddFinish({0, 0});
  // A separate body on layer 6 takes the stars, so they are collected whatever layer is being
  // tested.
  GameObject* collector = Probe(6);
  GameObject* probe = Probe(c.layer);
  Step();
  if (c.takeThem)
    for (int i = 0; i < c.bigStars; ++i) Touch(collector, {3.0f * static_cast<float>(i + 1), 0});
  // Set only after the stars are taken, because stars can be collected only while the state is
  // gameStarted.
  Globals::gameState = c.state;
  Touch(probe, {0, 0});
  EXPECT_EQ(finish->isFinished, c.fires);
  EXPECT_EQ(Globals::gameState == State::finish, c.fires);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FinishGateTest,
    testing::Values(GateCase{0, false, 6, State::gameStarted, true},   // no big stars: the first touch
                    GateCase{0, false, 7, State::gameStarted, false},  // layer 7 collects stars, never finishes
                    GateCase{0, false, 0, State::gameStarted, false},
                    GateCase{0, false, 6, State::gameLoaded, true},    // the game state is not looked at
                    GateCase{2, false, 6, State::gameStarted, false},
                    GateCase{2, true, 6, State::gameStarted, true},
                    GateCase{2, true, 7, State::gameStarted, false}));

TEST_F(StarFinishTest, FinishFiresOnceThenBurstsAndGoes) {
  Finish* finish = AddFinish({0, 0});
  // The burst is measured against the prefab's own scale, which need not be 1.
  const engine::Vector3 s0 = finish->transform()->localScale();
  GameObject* probe = Probe(6);
  Step();
  Touch(probe, {0, 0});
  ASSERT_TRUE(finish->isFinished);
  const float t0 = engine::Time::time();
  // Put back so that a second finish would show as a change of state.
  Globals::gameState = State::gameStarted;
  Leave(probe);
  Touch(probe, {0, 0});
  EXPECT_EQ(Globals::gameState, State::gameStarted) << "a second touch finishes nothing";
  CountFinishSounds();
  EXPECT_EQ(finishSounds, 1);
  while (engine::Time::time() - t0 < 0.125f - 1e-4f) Step();
  // Progress through the quarter second, from 0 to 1, taken from the real clock so the frame
  // length does not matter. At 0.125 s it is 0.5, so the scale is 3 times the start and the alpha
  // is 0.5.
  const float a = (engine::Time::time() - t0) * 4;
  EXPECT_NEAR(finish->transform()->localScale().x, (1 + 4 * a) * s0.x, 1e-3f);
  EXPECT_NEAR(finish->sprRen_Icon->color.a, 1 - a, 1e-3f);
  Step(Frames(0.125) + 1);
  EXPECT_FALSE(finish->gameObject()->activeSelf()) << "gone after 1/4 s";
}

TEST_F(StarFinishTest, IconBobsAroundWhereItStarted) {
  Finish* finish = AddFinish({2, 1});
  engine::Transform* icon = finish->go_Icon->transform();
  const engine::Vector3 start = icon->localPosition();
  for (int frame = 0; frame < 40; ++frame) {
    Step();
    const float now = engine::Time::time();
    // The offset is taken from the starting height and the total time, so it does not build up
    // from frame to frame.
    EXPECT_NEAR(icon->localPosition().y, start.y + std::sin(6 * now) * 0.04f, 1e-5f);
    EXPECT_EQ(icon->localPosition().x, start.x);
  }
}

TEST_F(StarFinishTest, RealBallFallsThroughItsStarsIntoTheFinish) {
  // A column: the ball, a secret star, a big star, the finish, then a floor to land on.
  GameObject* ballObject = Add("prefabs/Player.json", {0, 4});
  auto* ball = ballObject->GetComponent<game::Player>();
  // The secret star looks for balls in this list, so without the entry it would stay invisible.
  level->players.push_back(ball);
  game::Star* secret = AddStar("prefabs/StarSecret.json", {0, 2.2f});
  game::Star* big = AddStar("prefabs/StarBig.json", {0, 1.0f});
  Finish* finish = AddFinish({0, -0.3f});
  GameObject* floor = GameObject::Create("Floor", root->transform());
  floor->transform()->SetPosition({0, -1.5f, 0});
  // The floor's top is at -1.5 + 0.25 = -1.25, below the finish at -0.3.
  floor->AddComponent<engine::BoxCollider2D>()->SetSize({6, 0.5f});
  Step();
  controller->StartGame();
  float seenBeforeTaken = 0;
  // The limit makes a ball that never arrives fail the test instead of looping forever.
  for (int frame = 0; frame < 240 && !finish->isFinished; ++frame) {
    Step();
    // Sampled only until the star is taken, since the collect animation changes the same alpha.
    if (!secret->taken) seenBeforeTaken = std::max(seenBeforeTaken, secret->sprRen_Icon->color.a);
  }
  EXPECT_GT(seenBeforeTaken, 0.3f) << "the secret star showed itself as the ball came near";
  EXPECT_TRUE(secret->taken);
  EXPECT_TRUE(big->taken);
  ASSERT_TRUE(finish->isFinished) << "the ball reached the finish with the big star taken";
  EXPECT_EQ(Globals::gameState, State::finish);
  std::vector<game::Sound*> chimes = NewSounds("Star");
  // One chime for each star, oldest first, so the two pitches are the first two steps of the
  // scale.
  ASSERT_EQ(chimes.size(), 2u);
  EXPECT_NEAR(chimes[0]->aSrc->pitch(), 1.0f, 1e-4f);
  EXPECT_NEAR(chimes[1]->aSrc->pitch(), 1.122f, 1e-4f);
}

}  // namespace
