// Turning a placed effector with its ring, through the game screen and scripted pointer input:
// only a press strictly inside the ring of the selected effector grabs it, the effector then
// keeps its angle to the pointer (no jump at the grab, a full turn of the pointer is a full turn
// of the effector), and the ring shows brighter while held.

#include <cmath>
#include <ostream>

#include "EffectorWorld.h"
#include "engine/render/VectorShape.h"
#include "game/effectors/RotationHandle.h"

namespace efftest {
namespace {

using game::Effector;
using game::RotationHandle;

class RotationHandleTest : public EffectorGame {
 protected:
  /// The impulse from the bar, dropped at the world origin (the screen's centre), selected.
  Effector& PlaceImpulse() {
    DragFromBar(1, {0, 0});
    Effector& impulse = AddedAt(0);
    EXPECT_TRUE(impulse.selected);
    return impulse;
  }
  static float Angle(const Effector& e) { return e.transform()->eulerAngles().z; }
  /// The pointer on the circle of `radius` round the origin at `degrees` (anticlockwise from +x).
  static Vector2 OnRing(float radius, float degrees) {
    const float a = degrees * engine::Mathf::Deg2Rad;
    return ScreenOf({radius * std::cos(a), radius * std::sin(a)});
  }
};

// Screen rows are exact multiples here: at 720 pixels for 10 units, 45 pixels are 0.625 units.
struct PressCase {
  float distance;
  bool grabs;
};
void PrintTo(const PressCase& c, std::ostream* os) { *os << "press at " << c.distance; }

class RingEdgeTest : public RotationHandleTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(RingEdgeTest, OnlyAPressStrictlyInsideTheRingGrabs) {
  const PressCase c = GetParam();
  Boot();
  Load(1);
  Effector& impulse = PlaceImpulse();
  RotationHandle& ring = *impulse.rotationHandle;
  ring.radiusInner = 0.625f;
  ring.radiusOuter = 1.25f;
  impulse.radiusInner = 0.5f;
  engine::ScriptedInput script;
  script.PointerDown(0, {640, 360 + c.distance * 72}).PointerMove(1, {640 + c.distance * 72, 360});
  engine::Input::SetScript(script);
  Step(3);
  EXPECT_EQ(ring.held(), c.grabs);
  EXPECT_NEAR(Angle(impulse), c.grabs ? 270.0f : 0.0f, 0.01f);
  EXPECT_FALSE(impulse.held()) << "the ring never picks the effector up";
}

INSTANTIATE_TEST_SUITE_P(Edges, RingEdgeTest,
                         ::testing::Values(PressCase{0.625f, false}, PressCase{0.625f + 1 / 72.0f, true},
                                           PressCase{1.25f - 1 / 72.0f, true}, PressCase{1.25f, false}));

TEST_F(RotationHandleTest, AFullTurnOfThePointerIsAFullTurnOfTheEffectorWithoutAJump) {
  Boot();
  Load(1);
  Effector& impulse = PlaceImpulse();
  // Turned by 30 degrees first, grabbed at 200 degrees round the ring.
  impulse.transform()->SetEulerAngles({0, 0, 30});
  RotationHandle& ring = *impulse.rotationHandle;
  const engine::Color arrows = ring.sprRen_ControlsArrows->color;
  const engine::Color background = ring.sprRen_ControlsBackground->color;

  constexpr int kSteps = 72;
  engine::ScriptedInput script;
  script.PointerDown(0, OnRing(1.0f, 200));
  for (int i = 1; i <= kSteps; ++i) script.PointerMove(i, OnRing(1.0f, 200.0f + 360.0f * i / kSteps));
  script.PointerUp(kSteps + 1, OnRing(1.0f, 200.0f + 360.0f));
  engine::Input::SetScript(script);

  Step();
  ASSERT_TRUE(ring.held());
  EXPECT_NEAR(Angle(impulse), 30.0f, 0.05f) << "no jump at the grab";
  EXPECT_NEAR(ring.sprRen_ControlsArrows->color.a, 2 * arrows.a, 1e-4f);
  EXPECT_NEAR(ring.sprRen_ControlsBackground->color.a, 2 * background.a, 1e-4f);
  float turned = 0, previous = Angle(impulse);
  for (int i = 1; i <= kSteps; ++i) {
    Step();
    const float step = engine::Mathf::DeltaAngle(previous, Angle(impulse));
    EXPECT_NEAR(step, 5.0f, 0.05f) << "step " << i;
    turned += step;
    previous = Angle(impulse);
  }
  EXPECT_NEAR(turned, 360.0f, 0.5f);
  EXPECT_NEAR(engine::Mathf::DeltaAngle(30.0f, Angle(impulse)), 0.0f, 0.1f);
  Step(2);
  EXPECT_FALSE(ring.held());
  EXPECT_EQ(ring.sprRen_ControlsArrows->color, arrows);
  EXPECT_EQ(ring.sprRen_ControlsBackground->color, background);
  EXPECT_NEAR(Vector2(impulse.transform()->position()).magnitude(), 0.0f, 1e-4f) << "turned, not moved";
}

TEST_F(RotationHandleTest, SignedAngleIsAnticlockwisePositiveAndZeroForNoDirection) {
  EXPECT_NEAR(RotationHandle::SignedAngle({0, 1}, {-1, 0}), 90.0f, 1e-4f);
  EXPECT_NEAR(RotationHandle::SignedAngle({0, 1}, {1, 0}), -90.0f, 1e-4f);
  EXPECT_NEAR(std::fabs(RotationHandle::SignedAngle({0, 1}, {0, -3})), 180.0f, 1e-3f);
  EXPECT_EQ(RotationHandle::SignedAngle({0, 1}, {0, 0}), 0.0f);
  EXPECT_EQ(RotationHandle::SignedAngle({0, 0}, {1, 0}), 0.0f);
}

}  // namespace
}  // namespace efftest
