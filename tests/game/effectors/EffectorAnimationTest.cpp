// The effector icons' idle animations on the real templates: each test builds a kind's template
// in the effectors test scene, with the designer numbers of a row put back to the given values
// (as a level's prefab override would), steps the real frame loop to a clock time and reads the
// animated part. Values are worked out by hand from the curves: S(1) is -1 at whole even seconds,
// +1 at odd ones, 0 at half seconds and +-0.7071 at quarter past.

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "EffectorWorld.h"
#include "engine/core/Time.h"
#include "engine/render/VectorShape.h"
#include "game/effectors/Cannon.h"
#include "game/effectors/EffectorAnimation_Cannon.h"
#include "game/effectors/EffectorAnimation_GravityReverse.h"

namespace efftest {
namespace {

enum class Probe { X, Y, Angle, WorldAngle, Scale, Alpha };

struct Row {
  const char* kind;       // the template, "Effector_" + kind
  const char* overrides;  // JSON object: component name -> fields
  double time;            // clock time of the reading, s
  const char* part;       // path below the effector
  Probe probe;
  float expected;
};

const char* const kDrown = R"({"EffectorAnimation_Drawning": {"speed1": 1, "amp1": 1}})";
const char* const kCannon =
    R"({"EffectorAnimation_Cannon": {"speed1": 1, "amp1": 1, "speed2": 0.5, "amp2": 1, "speed3": 2, "amp3": 1}})";
const char* const kBalloon =
    R"({"EffectorAnimation_Baloon": {"speed1": 1, "amp1": 1, "speed2": 0.5, "amp2": 1, "speed3": 1, "amp3": 1}})";
const char* const kBig = R"({"EffectorAnimation_BigSize": {"speed1": 1, "amp1": 1}})";
const char* const kCancel = R"({"EffectorAnimation_CancelAllEffects": {"speed1": 1, "amp1": 1, "speed2": 0.5, "amp2": 1}})";
const char* const kImpulse = R"({"EffectorAnimation_Impulse": {"speed": 1, "offset": 0}})";
const char* const kImpulsePause = R"({"EffectorAnimation_Impulse": {"speed": 1, "offset": 1}})";
const char* const kSpin = R"({"EffectorAnimation_Rotation": {"speed1": 90}, ".": {"rotation": 30}})";
const char* const kFloat = R"({"EffectorAnimation_Weghtless": {"speed1": -30}})";

const Row kRows[] = {
    // The anchor swings with S(1) degrees.
    {"Drowning", kDrown, 0.5, "Body/Icon/anchor", Probe::Angle, 0},
    {"Drowning", kDrown, 1.0, "Body/Icon/anchor", Probe::Angle, 1},
    {"Drowning", kDrown, 1.25, "Body/Icon/anchor", Probe::Angle, 0.7071f},
    {"Drowning", kDrown, 2.0, "Body/Icon/anchor", Probe::Angle, -1},
    // The bars travel 12.5 degrees off the vertical, mirrored; the ball and the base each on
    // their own wave (here b = S(0.5), c = S(2)).
    {"Cannon", kCannon, 1.0, "Body/Icon/leftBar", Probe::X, -0.095f + 0.2169304f},
    {"Cannon", kCannon, 1.0, "Body/Icon/leftBar", Probe::Y, -0.9761871f},
    {"Cannon", kCannon, 1.0, "Body/Icon/rightBar", Probe::X, 0.095f - 0.2169304f},
    {"Cannon", kCannon, 2.0, "Body/Icon/rightBar", Probe::Y, 0.9761871f},
    {"Cannon", kCannon, 1.0, "Body/Icon/leftBar", Probe::Angle, 12.5f},
    {"Cannon", kCannon, 1.0, "Body/Icon/ball", Probe::Y, 0.2f},
    {"Cannon", kCannon, 2.0, "Body/Icon/ball", Probe::Y, 1.2f},
    {"Cannon", kCannon, 1.0, "Body/Icon/center", Probe::Y, -1.19f},
    {"Cannon", kCannon, 1.25, "Body/Icon/center", Probe::Y, -0.19f},
    // The arcs turn against each other, the knot bobs by 0.02 a, the outer arrows against the
    // middle one.
    {"BaloonFlight", kBalloon, 1.0, "Body/Icon/leftArc", Probe::Angle, 1},
    {"BaloonFlight", kBalloon, 1.0, "Body/Icon/rightArc", Probe::Angle, -1},
    {"BaloonFlight", kBalloon, 1.0, "Body/Icon/rhombus", Probe::Y, -0.115f},
    {"BaloonFlight", kBalloon, 2.0, "Body/Icon/rhombus", Probe::Y, -0.155f},
    {"BaloonFlight", kBalloon, 1.0, "Body/Icon/arrow1", Probe::Y, -0.04f},
    {"BaloonFlight", kBalloon, 2.0, "Body/Icon/arrow1", Probe::Y, 0.96f},
    {"BaloonFlight", kBalloon, 2.0, "Body/Icon/arrow3", Probe::Y, 0.96f},
    {"BaloonFlight", kBalloon, 2.0, "Body/Icon/arrow2", Probe::Y, -1.29f},
    {"BaloonFlight", kBalloon, 2.0, "Body/Icon/arrow2", Probe::X, 0},
    // Arrows at half their rest distance (0.25) plus OutBack of the second's fraction: 0 on the
    // second, 0.8174 at a quarter past, 1.0877 at half past.
    {"BigSize", kBig, 1.0, "Body/Icon/arrow1", Probe::X, 0.0884f},
    {"BigSize", kBig, 1.25, "Body/Icon/arrow1", Probe::X, 0.0884f + 0.7071f * 0.8174f},
    {"BigSize", kBig, 1.5, "Body/Icon/arrow3", Probe::Y, -(0.0884f + 0.7071f * 1.0877f)},
    {"BigSize", kBig, 1.5, "Body/Icon/arrow4", Probe::X, -(0.0884f + 0.7071f * 1.0877f)},
    // The icon rocks with S(1) and its scale swings about the rest scale with S(0.5).
    {"CancelAllEffects", kCancel, 1.0, "Body/Icon/icon", Probe::Angle, 1},
    {"CancelAllEffects", kCancel, 1.0, "Body/Icon/icon", Probe::Scale, 1},
    {"CancelAllEffects", kCancel, 2.0, "Body/Icon/icon", Probe::Scale, 2},
    {"CancelAllEffects", kCancel, 2.0, "Body/Icon/icon", Probe::Angle, -1},
    // The running light with no pause: arrow 2 in the first third of each second, then arrow 1,
    // then arrow 0; the lit arrow swells by up to 0.08, its neighbour by what is left.
    {"Impulse", kImpulse, 1.25, "Body/Icon/arrow2", Probe::Alpha, 1},
    {"Impulse", kImpulse, 1.25, "Body/Icon/arrow1", Probe::Alpha, 0.5f},
    {"Impulse", kImpulse, 1.25, "Body/Icon/arrow2", Probe::Scale, 1.06f},
    {"Impulse", kImpulse, 1.25, "Body/Icon/arrow1", Probe::Scale, 1.02f},
    {"Impulse", kImpulse, 1.25, "Body/Icon/arrow0", Probe::Scale, 1},
    {"Impulse", kImpulse, 1.5, "Body/Icon/arrow1", Probe::Alpha, 1},
    {"Impulse", kImpulse, 1.75, "Body/Icon/arrow0", Probe::Alpha, 1},
    {"Impulse", kImpulse, 1.75, "Body/Icon/arrow2", Probe::Alpha, 0.5f},
    // With offset 1 the cycle is 2 s and its second half is the pause.
    {"Impulse", kImpulsePause, 1.25, "Body/Icon/arrow2", Probe::Alpha, 1},
    {"Impulse", kImpulsePause, 2.5, "Body/Icon/arrow0", Probe::Alpha, 0.5f},
    {"Impulse", kImpulsePause, 2.5, "Body/Icon/arrow1", Probe::Alpha, 0.5f},
    {"Impulse", kImpulsePause, 2.5, "Body/Icon/arrow2", Probe::Alpha, 0.5f},
    // A steady spin in the world, whatever the effector's own angle (30 here).
    {"RightRotation", kSpin, 1.0, "Body/Icon/arrows", Probe::WorldAngle, 90},
    {"RightRotation", kSpin, 4.5, "Body/Icon/arrows", Probe::WorldAngle, 45},
    {"Weightless", kFloat, 1.0, "Body/Icon/icon", Probe::WorldAngle, 330},
};

// The difference of two angles, in (-180, 180].
float AngleGap(float a, float b) { return std::remainder(a - b, 360.0f); }

class EffectorAnimationTest : public EffectorGame {
 protected:
  void SetUp() override {
    EffectorGame::SetUp();
    ASSERT_NO_FATAL_FAILURE(Boot());
  }

  /// The kind's template as a level would place it, with `overrides`; it wakes at once and has
  /// its first frame (Start and Update) in the next step.
  static engine::GameObject* Build(const std::string& kind, const char* overrides) {
    nlohmann::json doc = {{"prefab", "prefabs/Effector_" + kind + ".json"}, {"position", {0, 0, 0}}};
    if (overrides) doc["overrides"] = nlohmann::json::parse(overrides);
    return engine::ContentLoader::BuildPrefab(doc, "test");
  }
  /// Steps until the frame clock reads `t` (a whole number of frames from now).
  static void StepTo(double t) {
    while (engine::Time::timeAsDouble() < t - 1e-6) Step();
  }

  static float Read(engine::GameObject* root, const Row& row) {
    engine::GameObject* part = root->transform()->Find(row.part) ? root->transform()->Find(row.part)->gameObject() : nullptr;
    if (!part) {
      ADD_FAILURE() << row.kind << ": no part " << row.part;
      return NAN;
    }
    engine::Transform* t = part->transform();
    switch (row.probe) {
      case Probe::X: return t->localPosition().x;
      case Probe::Y: return t->localPosition().y;
      case Probe::Angle: return t->localEulerAngles().z;
      case Probe::WorldAngle: return t->eulerAngles().z;
      case Probe::Scale: return t->localScale().x;
      case Probe::Alpha: return part->GetComponent<engine::VectorShape>()->color.a;
    }
    return NAN;
  }
};

TEST_F(EffectorAnimationTest, EachIconPartFollowsItsCurveOnTheClock) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(std::string(row.kind) + " " + row.part + " at " + std::to_string(row.time));
    // Every row on a fresh clock: the animations read the absolute clock.
    engine::Engine::Reset();
    Restart();
    ASSERT_NO_FATAL_FAILURE(Boot());
    engine::GameObject* effector = Build(row.kind, row.overrides);
    ASSERT_NE(effector, nullptr);
    StepTo(row.time);
    const float value = Read(effector, row);
    const bool angle = row.probe == Probe::Angle || row.probe == Probe::WorldAngle;
    EXPECT_NEAR(angle ? AngleGap(value, row.expected) : value - row.expected, 0.0f, 2e-3f);
  }
}

TEST_F(EffectorAnimationTest, CannonKnowsItsIdleAnimation) {
  engine::GameObject* effector = Build("Cannon", nullptr);
  ASSERT_NE(effector, nullptr);
  const game::Cannon* cannon = effector->GetComponent<game::Cannon>();
  ASSERT_NE(cannon, nullptr);
  EXPECT_EQ(cannon->effectorAnimation_Cannon.get(), effector->GetComponent<game::EffectorAnimation_Cannon>());
}

// The two gravity designs: the first turns at once and keeps each half-turn, the second waits
// rotationInterval + rotationDuration and snaps back after each turn. Built at clock 1/60: the
// first frame (Start, and the first Update) is at 2/60; the InverseGravity turn starts on the
// frame after, as the clock must pass the timer set at Start. Defaults 2 s rest, 0.8 s turn.
struct TurnRow {
  const char* component;
  double time;
  float angle;
};

constexpr double kFirst = 2.0 / 60.0;  // the first frame
constexpr double kTurn = 3.0 / 60.0;   // InverseGravity's first turn starts here
const TurnRow kTurns[] = {
    {"EffectorAnimation_InverseGravity", kTurn + 0.4, 90},   // mid-turn, InOutSine
    {"EffectorAnimation_InverseGravity", kTurn + 1.0, 180},  // turned and kept
    {"EffectorAnimation_InverseGravity", kTurn + 2.5, 180},  // resting
    {"EffectorAnimation_InverseGravity", kTurn + 3.2, 270},  // the second turn, from 180
    {"EffectorAnimation_InverseGravity", kTurn + 4.0, 0},    // 360 wrapped to 0
    {"EffectorAnimation_GravityReverse", kFirst + 2.5, 0},   // still its first wait
    {"EffectorAnimation_GravityReverse", kFirst + 3.2, 90},  // mid-turn, InOutQuad
    {"EffectorAnimation_GravityReverse", kFirst + 3.7, 0},   // snapped back
    // Each turn starts on the frame after its timer passed: the second one two frames late.
    {"EffectorAnimation_GravityReverse", kFirst + 5.6 + 2.0 / 60.0 + 0.4, 90},
};

TEST_F(EffectorAnimationTest, GravityIconsTurnTheirContainerOnTheirOwnRoutine) {
  for (const TurnRow& row : kTurns) {
    SCOPED_TRACE(std::string(row.component) + " at " + std::to_string(row.time));
    engine::Engine::Reset();
    Restart();
    ASSERT_NO_FATAL_FAILURE(Boot());
    // The second design on the same template in place of the first; the container starts
    // turned, which the second design zeroes before it captures the rest poses.
    const std::string second = R"({"EffectorAnimation_InverseGravity": {"enabled": false}, "Body/Icon/arrowContainer": {"rotation": 45}})";
    engine::GameObject* effector =
        Build("InverseGravity", std::string(row.component) == "EffectorAnimation_InverseGravity" ? nullptr : second.c_str());
    ASSERT_NE(effector, nullptr);
    if (std::string(row.component) == "EffectorAnimation_GravityReverse") {
      auto* reverse = effector->AddComponent<game::EffectorAnimation_GravityReverse>();
      engine::Transform* icon = effector->transform()->Find("Body/Icon/arrowContainer");
      reverse->arrowContainer = icon;
      reverse->arrow1 = effector->transform()->Find("Body/Icon/arrowContainer/arrow1");
      reverse->arrow2 = effector->transform()->Find("Body/Icon/arrowContainer/arrow2");
    }
    StepTo(row.time);
    const float z = effector->transform()->Find("Body/Icon/arrowContainer")->localEulerAngles().z;
    // Within one frame of the turn's own start (about 6 degrees a frame at mid-turn).
    EXPECT_NEAR(AngleGap(z, row.angle), 0.0f, 8.0f);
  }
}

}  // namespace
}  // namespace efftest
