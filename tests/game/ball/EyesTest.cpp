// The ball's face on the real main scene: the eyes of a level's ball wander within +-0.035 of
// their place on the moving ball and blink (0.2 s each, 3 to 4 s apart or a quick second one
// 0.3 to 1 s later); the menu's decorative ball looks toward the pointer and back to rest.
// Headless frames of 1/60 s with scripted pointer moves.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "game/ball/Player.h"
#include "game/ball/PlayerEyes.h"
#include "game/ball/PlayerMenu.h"
#include "tests/game/support/HeadlessGame.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using gamesupport::Frames;

class EyesTest : public gamesupport::HeadlessGame {
 protected:
  EyesTest() : HeadlessGame("eyes", WOBBLE_CONTENT_DIR) {}
  void SetUp() override {
    HeadlessGame::SetUp();
    ASSERT_NO_FATAL_FAILURE(BootScene("scenes/main.json"));
  }

  static engine::GameObject* MenuBall() { return engine::GameObject::Find("MenuBall"); }
  static engine::Transform* MenuEyes() { return MenuBall()->transform()->Find("Eyes"); }

  /// Moves the pointer to world point `at` on the next frame, then steps `frames` frames.
  static void PointAt(Vector2 at, int frames) {
    engine::ScriptedInput script;
    script.PointerMove(0, Vector2(engine::Camera::main()->WorldToScreenPoint(Vector3(at.x, at.y, 0))));
    engine::Input::SetScript(script);
    Step(frames);
  }
};

TEST_F(EyesTest, LevelBallEyesWanderOnTheBallAndBlink) {
  ASSERT_NO_FATAL_FAILURE(Load(1));
  ASSERT_FALSE(game::Player::collection.empty());
  game::Player& ball = *game::Player::collection.front();
  game::PlayerEyes* eyes = ball.GetComponent<game::PlayerEyes>();
  ASSERT_NE(eyes, nullptr);
  ASSERT_EQ(eyes->eyes.size(), 2u);
  EXPECT_FLOAT_EQ(eyes->playerSize, 0.07f);
  // Their places on the face, from the ball's content: the eyes' object 0.08 up, each eye 0.14
  // to the side.
  const Vector2 place[2] = {{-0.14f, 0.08f}, {0.14f, 0.08f}};
  const Vector3 open = eyes->openScale();

  float lo = 1, hi = -1;
  std::vector<double> blinkStarts;
  int squashedFrames = 0, longestSquash = 0;
  float flattest = open.y;
  bool wasSquashed = false;
  for (int frame = 0; frame < Frames(40); ++frame) {
    Step();
    for (int i = 0; i < 2; ++i) {
      const Vector2 off = Vector2(eyes->eyes[i]->position()) - Vector2(ball.barycenter) - place[i];
      lo = std::min({lo, off.x, off.y});
      hi = std::max({hi, off.x, off.y});
    }
    const float y = eyes->eyes[0]->localScale().y;
    EXPECT_FLOAT_EQ(eyes->eyes[1]->localScale().y, y);
    const bool squashed = y < open.y - 1e-6f;
    if (squashed && !wasSquashed) blinkStarts.push_back(engine::Time::timeAsDouble());
    squashedFrames = squashed ? squashedFrames + 1 : 0;
    longestSquash = std::max(longestSquash, squashedFrames);
    flattest = std::min(flattest, y);
    // Between blinks the eyes are open exactly.
    if (!eyes->blinking()) {
      EXPECT_EQ(y, open.y);
    }
    wasSquashed = squashed;
  }
  EXPECT_GE(lo, -0.035f - 1e-5f);
  EXPECT_LE(hi, 0.035f + 1e-5f);
  EXPECT_GT(hi - lo, 0.01f) << "the eyes should wander";
  // 0.2 s a blink: squashed for the frames strictly inside it, a tenth of the height at its middle.
  EXPECT_GE(longestSquash, Frames(0.2) - 2);
  EXPECT_LE(longestSquash, Frames(0.2));
  EXPECT_NEAR(flattest, 0.1f * open.y, 0.02f * open.y);
  ASSERT_GE(blinkStarts.size(), 9u);
  for (size_t i = 1; i < blinkStarts.size(); ++i) {
    const double gap = blinkStarts[i] - blinkStarts[i - 1];
    const bool quick = gap >= 0.3 && gap <= 1.0 + 2.0 / 60, slow = gap >= 3.0 && gap <= 4.0 + 2.0 / 60;
    EXPECT_TRUE(quick || slow) << "gap " << gap;
  }
}

TEST_F(EyesTest, MenuBallEyesWanderAroundTheirOwnObject) {
  game::PlayerEyes* eyes = MenuEyes()->gameObject()->GetComponent<game::PlayerEyes>();
  ASSERT_NE(eyes, nullptr);
  EXPECT_FALSE(eyes->player);
  Step(Frames(1));  // the pointer never moved: the eyes' object stays at rest
  const Vector2 place[2] = {{-0.26f, 0}, {0.26f, 0}};
  float spread = 0;
  for (int frame = 0; frame < Frames(5); ++frame) {
    Step();
    for (int i = 0; i < 2; ++i) {
      const Vector2 off = Vector2(eyes->eyes[i]->position()) - Vector2(MenuEyes()->position()) - place[i];
      EXPECT_LE(std::max(std::fabs(off.x), std::fabs(off.y)), 0.035f + 1e-5f);
      spread = std::max(spread, off.magnitude());
    }
  }
  EXPECT_GT(spread, 0.003f);
}

// Pointer offsets from the menu ball and where its eyes head. Rest offset (0, 0.15): the full
// offset from 1/0.6 units away, a share of it nearer, looking down damped by |y + 1.02|.
struct Look {
  Vector2 pointer;
  Vector2 target;
};
const Look kLooks[] = {
    {{3, 0}, {0.15f, 0}},
    {{-1.0f / 0.6f, 0}, {-0.15f, 0}},
    {{0, 4}, {0, 0.15f}},
    {{0, -3}, {0, -0.15f * 0.87f}},
    {{0.5f, 0}, {0.045f, 0}},
    {{2, 2}, {0.10607f, 0.10607f}},
};

TEST_F(EyesTest, MenuBallLooksTowardThePointerAndBackToRest) {
  game::PlayerMenu* look = MenuBall()->GetComponent<game::PlayerMenu>();
  ASSERT_NE(look, nullptr);
  const Vector2 centre(MenuBall()->transform()->position());
  const Vector2 rest(0, 0.15f);
  for (const Look& row : kLooks) {
    SCOPED_TRACE(testing::Message() << "pointer at " << row.pointer.x << ", " << row.pointer.y);
    const Vector3 before = MenuEyes()->localPosition();
    PointAt(centre + row.pointer, 2);
    // The pointer maps to pixels and back: a few thousandths off.
    EXPECT_NEAR(look->target().x, row.target.x, 2e-3f);
    EXPECT_NEAR(look->target().y, row.target.y, 2e-3f);
    // Gliding at 2 units a second: one frame's step at most.
    EXPECT_LE((MenuEyes()->localPosition() - before).magnitude(), 2 * 2.0f / 60 + 1e-5f);
    Step(Frames(0.3));
    EXPECT_NEAR(MenuEyes()->localPosition().x, row.target.x, 2e-3f);
    EXPECT_NEAR(MenuEyes()->localPosition().y, row.target.y, 2e-3f);
    // Half a second after the pointer stopped the eyes head home.
    Step(Frames(0.25));
    EXPECT_NEAR(look->target().x, rest.x, 1e-6f);
    EXPECT_NEAR(look->target().y, rest.y, 1e-6f);
    Step(Frames(0.3));
    EXPECT_NEAR((Vector2(MenuEyes()->localPosition()) - rest).magnitude(), 0, 1e-4f);
  }
}

}  // namespace
