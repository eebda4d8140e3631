/*
 * Checks the Range value type: interpolation in both directions, random draws, text form and its
 * reflected fields. The cases include reversed and empty ranges, because min may lie above max.
 */
#include <gtest/gtest.h>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/reflect/TypeInfo.h"
#include "game/toolkit/Range.h"

using game::Range;

class RangeTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
};

TEST_F(RangeTest, InterpolatesForwardBackwardAndInverse) {
  struct Case {
    Range r;
    float val, lerp, backLerp, inverse;
  };
  // One val feeds three calls: as a fraction for Lerp and BackLerp, and as a value for
  // InverseLerp, with results clamped. In {2, 6}, val 5 clamps both lerps to an end, while the
  // inverse is (5 - 2) / 4 = 0.75. In {3, 1}, val 0.5 gives (0.5 - 3) / (1 - 3) = 1.25, clamped to
  // 1.
  const Case cases[] = {
      {{2, 6}, 0.0f, 2, 6, 0},      {{2, 6}, 0.25f, 3, 5, 0},   {{2, 6}, 1.0f, 6, 2, 0},
      {{2, 6}, -1.0f, 2, 6, 0},     {{2, 6}, 5.0f, 6, 2, 0.75f}, {{2, 6}, 9.0f, 6, 2, 1},    {{2, 6}, 4.0f, 6, 2, 0.5f},
      {{3, 1}, 0.5f, 2, 2, 1},      // reversed: still from min towards max
      {{4, 4}, 4.0f, 4, 4, 0},      // empty range: no division by zero
  };
  for (const Case& c : cases) {
    const std::string where = c.r.ToString() + " at " + std::to_string(c.val);
    EXPECT_FLOAT_EQ(c.r.Lerp(c.val), c.lerp) << where;
    EXPECT_FLOAT_EQ(c.r.BackLerp(c.val), c.backLerp) << where;
    EXPECT_FLOAT_EQ(c.r.InverseLerp(c.val), c.inverse) << where;
  }
  EXPECT_EQ(Range(3, 1).GetSize(), 2.0f);
  EXPECT_EQ(Range(-1, 3).Center(), 1.0f);
}

TEST_F(RangeTest, GetRandomDrawsInsideBothEnds) {
  // The ends are given in falling order on purpose; draws must still land between -2 and 5.
  const Range r(5, -2);
  for (int i = 0; i < 500; ++i) {
    const float v = r.GetRandom();
    ASSERT_GE(v, -2.0f);
    ASSERT_LE(v, 5.0f);
  }
  engine::Random::InitState(9);
  const float first = r.GetRandom();
  engine::Random::InitState(9);
  EXPECT_EQ(r.GetRandom(), first);
}

TEST_F(RangeTest, ToStringUsesShortestCultureFreeNumbers) {
  struct Case {
    Range r;
    const char* text;
  };
  // 0.0001 is still written out, while 0.00001 switches to an exponent of at least two digits.
  const Case cases[] = {
      {{0.5f, 2}, "(0.5, 2)"},          {{0.1f, -3}, "(0.1, -3)"},
      {{0, 123456.7f}, "(0, 123456.7)"}, {{0.0001f, 1e10f}, "(0.0001, 1E+10)"},
      {{1e-5f, -2.5e-7f}, "(1E-05, -2.5E-07)"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.r.ToString(), c.text);
}

TEST_F(RangeTest, RecordsAreReflectedForContent) {
  struct Case {
    const engine::TypeInfo& type;
    std::vector<std::string> fields;
  };
  const Case cases[] = {
      {engine::RecordTypeInfo<Range>(), {"min", "max"}},
      {engine::RecordTypeInfo<engine::Keyframe>(), {"time", "value", "inTangent", "outTangent"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> names;
    for (const engine::FieldInfo* f : c.type.fields()) names.push_back(f->name());
    EXPECT_EQ(names, c.fields) << c.type.name();
  }
  Range r(1, 2);
  // Edit hands the callback the address of the field inside r, so the cast must match the field's
  // float type.
  engine::RecordTypeInfo<Range>().FindField("max")->Edit(&r, [](void* v) { *static_cast<float*>(v) = 7; });
  EXPECT_EQ(r.max, 7.0f);
}
