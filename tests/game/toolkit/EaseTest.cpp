/*
 * Checks the easing curves against one table that ties each enum value to its function, its name
 * and its value at one half. The same table drives the tests of the endpoints, of dispatch through
 * Lerp01 and Lerp, and of the names held by the type registry, so a curve missing from it goes
 * unchecked in all three. Two more tests probe what sampling at 0, 0.5 and 1 cannot show: the snap
 * near the ends of the expo and elastic curves, and the joints of OutBounce.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/reflect/TypeInfo.h"
#include "game/toolkit/Ease.h"

using game::Ease;
using game::Easing::EaseFunction;

namespace {

struct Curve {
  EaseFunction func;
  float (*f)(float);
  const char* name;
  float atHalf;  // reference values of the standard easing equations
};

// In each family the In and Out midpoints add up to 1 and the InOut one is 0.5, which gives a
// quick check on a new row: InBack -0.0876975 + OutBack 1.0876975 = 1.
const Curve kCurves[] = {
    {EaseFunction::Linear, Ease::Linear, "Linear", 0.5f},
    {EaseFunction::InSine, Ease::InSine, "InSine", 0.2928932f},
    {EaseFunction::OutSine, Ease::OutSine, "OutSine", 0.7071068f},
    {EaseFunction::InOutSine, Ease::InOutSine, "InOutSine", 0.5f},
    {EaseFunction::InQuad, Ease::InQuad, "InQuad", 0.25f},
    {EaseFunction::OutQuad, Ease::OutQuad, "OutQuad", 0.75f},
    {EaseFunction::InOutQuad, Ease::InOutQuad, "InOutQuad", 0.5f},
    {EaseFunction::InCubic, Ease::InCubic, "InCubic", 0.125f},
    {EaseFunction::OutCubic, Ease::OutCubic, "OutCubic", 0.875f},
    {EaseFunction::InOutCubic, Ease::InOutCubic, "InOutCubic", 0.5f},
    {EaseFunction::InQuart, Ease::InQuart, "InQuart", 0.0625f},
    {EaseFunction::OutQuart, Ease::OutQuart, "OutQuart", 0.9375f},
    {EaseFunction::InOutQuart, Ease::InOutQuart, "InOutQuart", 0.5f},
    {EaseFunction::InQuint, Ease::InQuint, "InQuint", 0.03125f},
    {EaseFunction::OutQuint, Ease::OutQuint, "OutQuint", 0.96875f},
    {EaseFunction::InOutQuint, Ease::InOutQuint, "InOutQuint", 0.5f},
    {EaseFunction::InExpo, Ease::InExpo, "InExpo", 0.03125f},
    {EaseFunction::OutExpo, Ease::OutExpo, "OutExpo", 0.96875f},
    {EaseFunction::InOutExpo, Ease::InOutExpo, "InOutExpo", 0.5f},
    {EaseFunction::InCirc, Ease::InCirc, "InCirc", 0.1339746f},
    {EaseFunction::OutCirc, Ease::OutCirc, "OutCirc", 0.8660254f},
    {EaseFunction::InOutCirc, Ease::InOutCirc, "InOutCirc", 0.5f},
    {EaseFunction::InBack, Ease::InBack, "InBack", -0.0876975f},
    {EaseFunction::OutBack, Ease::OutBack, "OutBack", 1.0876975f},
    {EaseFunction::InOutBack, Ease::InOutBack, "InOutBack", 0.5f},
    {EaseFunction::InElastic, Ease::InElastic, "InElastic", -0.015625f},
    {EaseFunction::OutElastic, Ease::OutElastic, "OutElastic", 1.015625f},
    {EaseFunction::InOutElastic, Ease::InOutElastic, "InOutElastic", 0.5f},
    {EaseFunction::InBounce, Ease::InBounce, "InBounce", 0.234375f},
    {EaseFunction::OutBounce, Ease::OutBounce, "OutBounce", 0.765625f},
    {EaseFunction::InOutBounce, Ease::InOutBounce, "InOutBounce", 0.5f},
};

}  // namespace

class EaseTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
};

TEST_F(EaseTest, EveryCurveRunsFromZeroToOneThroughItsReferenceMidpoint) {
  for (const Curve& c : kCurves) {
    // The tolerance is tight enough to need the expo snap: the bare formula 2^(10(x-1)) gives
    // about 0.00098 at 0.
    EXPECT_NEAR(c.f(0.0f), 0.0f, 1e-6f) << c.name;
    EXPECT_NEAR(c.f(0.5f), c.atHalf, 1e-5f) << c.name;
    EXPECT_NEAR(c.f(1.0f), 1.0f, 1e-6f) << c.name;
  }
}

TEST_F(EaseTest, LerpDispatchesEveryValueToItsCurveAndClamps) {
  // 0.2 and 0.77 are the samples that expose a swapped dispatch: all curves agree at 0 and 1, and
  // many tie at 0.5, such as Linear with every InOut curve.
  for (const Curve& c : kCurves)
    for (float x : {0.0f, 0.2f, 0.5f, 0.77f, 1.0f}) {
      EXPECT_FLOAT_EQ(Ease::Lerp01(c.func, x), c.f(x)) << c.name << " at " << x;
      EXPECT_FLOAT_EQ(Ease::Lerp(c.func, 10, 30, x), 10 + 20 * c.f(x)) << c.name << " at " << x;
    }
  // Without the clamp OutQuad(2) would be 0 and the result 10; clamped to 1 it is 20.
  EXPECT_EQ(Ease::Lerp(EaseFunction::OutQuad, 10, 20, 2), 20.0f);
  EXPECT_EQ(Ease::Lerp(EaseFunction::InQuad, 10, 20, -1), 10.0f);
  // Values that name no curve fall back to linear: 0.3 of the way from 0 to 10 is 3.
  for (int outside : {31, -1, 1000})
    EXPECT_FLOAT_EQ(Ease::Lerp(static_cast<EaseFunction>(outside), 0, 10, 0.3f), 3.0f) << outside;
  EXPECT_EQ(Ease::InQuad(2), 4.0f);  // the named curves do not clamp
}

TEST_F(EaseTest, ExpoAndElasticSnapExactlyAtTheirThresholds) {
  struct Case {
    const char* name;
    float (*f)(float);
    float x, expected;
  };
  // The inputs lie 0.00009 from an end, within the snap distance; the negative one shows that
  // InExpo snaps on both sides of 0.
  const Case cases[] = {
      {"InExpo", Ease::InExpo, 0.0f, 0.0f},          {"InExpo", Ease::InExpo, 0.00009f, 0.0f},
      {"InExpo", Ease::InExpo, -0.00009f, 0.0f},     {"OutExpo", Ease::OutExpo, 1.0f, 1.0f},
      {"OutExpo", Ease::OutExpo, 0.99991f, 1.0f},    {"InOutExpo", Ease::InOutExpo, 0.00009f, 0.0f},
      {"InOutExpo", Ease::InOutExpo, 0.99991f, 1.0f}, {"InElastic", Ease::InElastic, 0.00009f, 0.0f},
      {"InElastic", Ease::InElastic, 0.99991f, 1.0f}, {"OutElastic", Ease::OutElastic, 0.00009f, 0.0f},
      {"OutElastic", Ease::OutElastic, 0.99991f, 1.0f}, {"InOutElastic", Ease::InOutElastic, 0.00009f, 0.0f},
      {"InOutElastic", Ease::InOutElastic, 0.99991f, 1.0f},
  };
  // Compared exactly, since a snapped result is the constant itself and not a value close to it.
  for (const Case& c : cases) EXPECT_EQ(c.f(c.x), c.expected) << c.name << " at " << c.x;
  // Just inside the thresholds the formulas apply.
  EXPECT_GT(Ease::InExpo(0.0002f), 0.0f);
  EXPECT_LT(Ease::OutExpo(0.9998f), 1.0f);
  // Only inequality is asked here because OutElastic swings past 1, so near the end it may lie on
  // either side.
  EXPECT_NE(Ease::OutElastic(0.9998f), 1.0f);
}

TEST_F(EaseTest, OutBounceIsContinuousAtItsBreakpointsWithTheRightMinima) {
  const float D = 2.75f;
  // The curve touches 1 at each breakpoint. Its slope just before the first is about 5.5, so a
  // step of 1e-4 moves it by about 0.00055, inside the 2e-3 allowed; a jump between pieces would
  // exceed it.
  for (float b : {1.0f / D, 2.0f / D, 2.5f / D}) {
    EXPECT_NEAR(Ease::OutBounce(b - 1e-4f), Ease::OutBounce(b), 2e-3f) << b;
    EXPECT_NEAR(Ease::OutBounce(b), 1.0f, 1e-5f) << b;
  }
  // Each minimum lies halfway between two touches, 1.5 between 1 and 2, and the dips below 1
  // shrink fourfold: 1/4, 1/16, 1/64.
  EXPECT_FLOAT_EQ(Ease::OutBounce(1.5f / D), 0.75f);
  EXPECT_FLOAT_EQ(Ease::OutBounce(2.25f / D), 0.9375f);
  EXPECT_FLOAT_EQ(Ease::OutBounce(2.625f / D), 0.984375f);
}

TEST_F(EaseTest, ContentNamesTheCurves) {
  const engine::ValueType& type = engine::ValueTypeOf<EaseFunction>();
  // Fatal, because the loop below reads enumInfo, which is meaningful only for an enum type.
  ASSERT_EQ(type.kind, engine::ValueKind::Enum);
  for (const Curve& c : kCurves) EXPECT_STREQ(type.enumInfo->NameOf(static_cast<int64_t>(c.func)), c.name);
}
