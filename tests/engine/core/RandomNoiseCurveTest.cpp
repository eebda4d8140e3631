/*
 * Checks random draws, Perlin noise and animation curves, partly against values worked out by hand
 * and partly through properties such as ranges, averages and periods. The random generator is
 * static state shared by the whole process, so its tests use a fixture that resets the engine
 * first. This also makes the statistical loops draw the same numbers on each run. The noise and
 * curve tests need no such setup: noise depends on its two coordinates alone, and each curve test
 * builds its own keys.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Engine.h"
#include "engine/core/Noise.h"
#include "engine/core/Random.h"

using namespace engine;

class RandomTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Reset(); }
};

TEST_F(RandomTest, MatchesTheReferenceXoshiro128StarStarSequence) {
  // First outputs of xoshiro128** from the state {1, 2, 3, 4}, worked by hand from the algorithm.
  Random::State st;
  st.s[0] = 1, st.s[1] = 2, st.s[2] = 3, st.s[3] = 4;
  Random::SetState(st);
  // An output is the second word times 5, rotated left by 7, times 9: 2 gives 10, 1280, 11520. The
  // state step then leaves 0 in that word, hence the 0, and after it 1029, which gives 5145,
  // 658560, 5927040.
  EXPECT_EQ(Random::NextUInt(), 11520u);
  EXPECT_EQ(Random::NextUInt(), 0u);
  EXPECT_EQ(Random::NextUInt(), 5927040u);
  EXPECT_EQ(Random::NextUInt(), 70819200u);
}

TEST_F(RandomTest, SeedAndSavedStateReplayTheSameDraws) {
  Random::InitState(42);
  const Random::State saved = Random::state();
  std::vector<uint32_t> first;
  for (int i = 0; i < 8; ++i) first.push_back(Random::NextUInt());

  Random::SetState(saved);
  for (uint32_t v : first) EXPECT_EQ(Random::NextUInt(), v);

  Random::InitState(42);
  EXPECT_EQ(Random::NextUInt(), first[0]);
  Random::InitState(43);
  EXPECT_NE(Random::NextUInt(), first[0]);
}

TEST_F(RandomTest, EngineResetRestartsTheDefaultSequence) {
  Random::InitState(Random::kDefaultSeed);
  const uint32_t expected = Random::NextUInt();
  // Moves the generator away from the default first; the fixture has just reset it, so a Reset
  // that left the seed alone would otherwise go unnoticed.
  Random::InitState(7);
  Random::NextUInt();
  Engine::Reset();
  EXPECT_EQ(Random::NextUInt(), expected);
}

TEST_F(RandomTest, AllZeroStateFallsBackToTheDefaultSeed) {
  // This generator only shifts, rotates and xors its state, so from all zeros it would stay there
  // and return 0 for ever.
  Random::SetState(Random::State{});
  EXPECT_NE(Random::state(), Random::State{});
  Random::State fresh = Random::state();
  Random::InitState(Random::kDefaultSeed);
  EXPECT_EQ(Random::state(), fresh);
}

TEST_F(RandomTest, IntegerRangeExcludesTheUpperEnd) {
  struct Case {
    int a, b, lo, hi;  // every draw in [lo, hi], and both lo and hi seen
  };
  // The first argument is included and the second is not, in either order: (3, 0) draws 1, 2 or 3.
  // Equal ends return that number.
  const Case cases[] = {{0, 3, 0, 2}, {-2, 2, -2, 1}, {5, 6, 5, 5}, {4, 4, 4, 4}, {3, 0, 1, 3}};
  for (const Case& c : cases) {
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
      const int v = Random::Range(c.a, c.b);
      ASSERT_GE(v, c.lo) << c.a << ".." << c.b;
      ASSERT_LE(v, c.hi) << c.a << ".." << c.b;
      seen.insert(v);
    }
    // The draws are already known to lie in [lo, hi], so this count proves that each number in it
    // came up.
    EXPECT_EQ(static_cast<int>(seen.size()), c.hi - c.lo + 1) << c.a << ".." << c.b;
  }
}

TEST_F(RandomTest, IntegerRangeSpanningEveryIntDoesNotOverflow) {
  for (int i = 0; i < 100; ++i) {
    // The span is 4294967295, more than an int can hold, so a plain b - a would overflow.
    const int v = Random::Range(INT_MIN, INT_MAX);
    EXPECT_LT(v, INT_MAX);
  }
}

TEST_F(RandomTest, FloatDrawsStayInsideTheirClosedRange) {
  // Both start at the wrong end, so the first draws replace them.
  float lo = 1, hi = 0;
  for (int i = 0; i < 2000; ++i) {
    const float v = Random::value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lo = std::min(lo, v), hi = std::max(hi, v);
    const float r = Random::Range(2.0f, -1.0f);  // either order
    ASSERT_GE(r, -1.0f);
    ASSERT_LE(r, 2.0f);
  }
  // With 2000 even draws, the chance that none falls below 0.01 is 0.99 to the power 2000, about 2
  // in a billion.
  EXPECT_LT(lo, 0.01f);
  EXPECT_GT(hi, 0.99f);
  EXPECT_EQ(Random::Range(3.5f, 3.5f), 3.5f);
}

TEST_F(RandomTest, InsideUnitCircleFillsTheDisc) {
  Vector2 sum;
  // A radius drawn evenly would crowd the centre: only about 29 percent of the points would lie
  // beyond 0.707, far outside the tolerance below.
  int outerHalf = 0;
  const int n = 4000;
  for (int i = 0; i < n; ++i) {
    const Vector2 p = Random::insideUnitCircle();
    ASSERT_LE(p.magnitude(), 1.0f + 1e-6f);
    sum += p;
    if (p.magnitude() > std::sqrt(0.5f)) ++outerHalf;  // the outer ring holds half the area
  }
  EXPECT_LT((sum / static_cast<float>(n)).magnitude(), 0.05f);
  EXPECT_NEAR(outerHalf / static_cast<float>(n), 0.5f, 0.04f);
}

// ---- Noise ----

TEST(NoiseTest, IsOneHalfAtLatticePoints) {
  // At whole coordinates the gradients contribute nothing, and 0.5 is that zero moved into the 0
  // to 1 range. Negative and large inputs must follow the same rule.
  for (float x : {0.0f, 1.0f, -3.0f, 17.0f, 255.0f, 1000.0f})
    for (float y : {0.0f, -1.0f, 4.0f, 300.0f}) EXPECT_FLOAT_EQ(Noise::Perlin(x, y), 0.5f) << x << "," << y;
}

TEST(NoiseTest, StaysNearTheUnitRangeAndUsesIt) {
  float lo = 1, hi = 0;
  for (int i = 0; i < 200; ++i)
    for (int j = 0; j < 200; ++j) {
      // Steps that are no simple fraction of a cell place the samples at many different spots
      // inside the cells.
      const float v = Noise::Perlin(i * 0.137f - 13.0f, j * 0.071f + 2.5f);
      lo = std::min(lo, v), hi = std::max(hi, v);
    }
  EXPECT_GE(lo, 0.0f);
  EXPECT_LE(hi, 1.0f);
  EXPECT_LT(lo, 0.25f);
  EXPECT_GT(hi, 0.75f);
}

TEST(NoiseTest, IsSmoothRepeatableAndPeriodic) {
  for (float x = -5.0f; x < 5.0f; x += 0.37f) {
    const float y = x * 0.6f + 0.2f;
    const float v = Noise::Perlin(x, y);
    EXPECT_EQ(v, Noise::Perlin(x, y));
    EXPECT_LT(std::fabs(Noise::Perlin(x + 1e-3f, y) - v), 0.01f);
    // The pattern repeats every 256 units on both axes. The tolerance is needed because floats
    // near 256 are about 0.00003 apart, so the shifted point is slightly off.
    EXPECT_NEAR(Noise::Perlin(x + 256.0f, y - 256.0f), v, 1e-3f);
  }
}

TEST(NoiseTest, OddInputDoesNotCrash) {
  EXPECT_EQ(Noise::Perlin(NAN, 1.0f), 0.5f);
  EXPECT_EQ(Noise::Perlin(0.0f, INFINITY), 0.5f);
  // Far beyond the range of int, where a direct cast would be undefined behaviour.
  const float far = Noise::Perlin(3e30f, -3e30f);
  EXPECT_TRUE(far >= 0.0f && far <= 1.0f);
}

// ---- AnimationCurve ----

TEST(AnimationCurveTest, AddKeyInsertsByTimeAndRejectsDuplicates) {
  AnimationCurve c;
  struct Step {
    float time;
    int expected;
  };
  // AddKey returns the index the key lands on, or -1 when it is refused: 2 goes between 1 and 3 at
  // index 1, and its second time is refused. NaN has no place in a sorted list.
  const Step steps[] = {{1.0f, 0}, {3.0f, 1}, {2.0f, 1}, {0.0f, 0}, {2.0f, -1}, {5.0f, 4}, {NAN, -1}};
  for (const Step& s : steps) EXPECT_EQ(c.AddKey(s.time, s.time * 10), s.expected) << s.time;
  ASSERT_EQ(c.length(), 5);
  for (int i = 1; i < c.length(); ++i) EXPECT_LT(c[i - 1].time, c[i].time);
  EXPECT_EQ(c[2].value, 20.0f);  // the rejected duplicate left the first key alone
}

TEST(AnimationCurveTest, EvaluatesHermiteBetweenKeysAndClampsOutside) {
  AnimationCurve flat({Keyframe(0, 0), Keyframe(1, 1)});
  AnimationCurve sloped({Keyframe(0, 0, 0, 2), Keyframe(2, 1, -1, 0)});
  struct Case {
    const AnimationCurve* curve;
    float t, expected;
  };
  // With zero tangents the curve is 3s^2 - 2s^3, so at 0.25 it gives 0.1875 - 0.03125 = 0.15625.
  const Case cases[] = {
      {&flat, -1.0f, 0.0f},  {&flat, 0.0f, 0.0f},      {&flat, 0.25f, 0.15625f},  // smoothstep
      {&flat, 0.5f, 0.5f},   {&flat, 1.0f, 1.0f},      {&flat, 9.0f, 1.0f},
      // s = 0.5 over dt = 2: 0.5 * (0 + 1) + 0.125 * 2 * 2 - 0.125 * 2 * (-1)
      {&sloped, 1.0f, 1.25f}, {&sloped, 2.0f, 1.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.t), c.expected, 1e-5f) << c.t;
  EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
  EXPECT_EQ(AnimationCurve({Keyframe(4, 7)}).Evaluate(-2.0f), 7.0f);
}

TEST(AnimationCurveTest, TangentsScaleWithTheIntervalSoLinearKeysGiveALine) {
  // The slope is (-2 - 10) / (5 - 1) = -3 per unit of time. Evaluation has to multiply it by the
  // interval of 4, or the line would bend between the keys.
  const AnimationCurve line = AnimationCurve::Linear(1, 10, 5, -2);
  for (float t = 1.0f; t <= 5.0f; t += 0.5f) EXPECT_NEAR(line.Evaluate(t), 10.0f - 3.0f * (t - 1.0f), 1e-4f) << t;
  const AnimationCurve flat = AnimationCurve::Constant(0, 3, 4.5f);
  EXPECT_FLOAT_EQ(flat.Evaluate(1.7f), 4.5f);
  const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
  EXPECT_LT(ease.Evaluate(0.05f), 0.05f);  // flat start
}

TEST(AnimationCurveTest, InfiniteTangentMakesAStep) {
  // Put into the Hermite formula, an infinite tangent would not give a finite value, so the left
  // key's value is held until the next key's time.
  AnimationCurve c({Keyframe(0, 1, 0, INFINITY), Keyframe(1, 5)});
  EXPECT_EQ(c.Evaluate(0.99f), 1.0f);
  EXPECT_EQ(c.Evaluate(1.0f), 5.0f);
}

TEST(AnimationCurveTest, MoveAndRemoveKeys) {
  AnimationCurve c({Keyframe(0, 0), Keyframe(1, 1), Keyframe(2, 2)});
  // MoveKey returns the key's new index: the times become 1, 1.5, 2.
  EXPECT_EQ(c.MoveKey(0, Keyframe(1.5f, 9)), 1);  // past its neighbour
  EXPECT_EQ(c[1], Keyframe(1.5f, 9));
  EXPECT_EQ(c.MoveKey(1, Keyframe(2, 8, 1, 1)), 1);  // time taken: keeps 1.5, takes the rest
  EXPECT_EQ(c[1], Keyframe(1.5f, 8, 1, 1));
  EXPECT_EQ(c.MoveKey(3, Keyframe(0, 0)), -1);
  EXPECT_FALSE(c.RemoveKey(-1));
  EXPECT_TRUE(c.RemoveKey(0));
  ASSERT_EQ(c.length(), 2);
  EXPECT_EQ(c[0].time, 1.5f);
}

TEST(AnimationCurveTest, ConstructorSortsAndDropsRepeatedTimes) {
  // Of two keys at the same time the one given first stays, so time 2 keeps the value 1 and not 3.
  AnimationCurve c({Keyframe(2, 1), Keyframe(0, 5), Keyframe(2, 3)});
  ASSERT_EQ(c.length(), 2);
  EXPECT_EQ(c[0].time, 0.0f);
  EXPECT_EQ(c[1].value, 1.0f);
}

TEST(AnimationCurveTest, SmoothTangentsWeighsTheNeighbourSlopes) {
  // Slopes: 2 on the left segment, -1 on the right one.
  const AnimationCurve base({Keyframe(0, 0), Keyframe(1, 2), Keyframe(3, 0)});
  struct Case {
    int index;
    float weight, expected;
  };
  // Weight 0 averages the slopes, (2 - 1) / 2 = 0.5; -1 takes only the left, 1 only the right, and
  // 5 counts as 1. An end key has just one segment to take its slope from.
  const Case cases[] = {{1, 0.0f, 0.5f}, {1, -1.0f, 2.0f}, {1, 1.0f, -1.0f}, {1, 5.0f, -1.0f},
                        {0, 0.0f, 2.0f}, {2, 0.0f, -1.0f}};
  for (const Case& c : cases) {
    AnimationCurve curve = base;
    curve.SmoothTangents(c.index, c.weight);
    EXPECT_FLOAT_EQ(curve[c.index].inTangent, c.expected) << c.index << " w " << c.weight;
    EXPECT_FLOAT_EQ(curve[c.index].outTangent, c.expected) << c.index << " w " << c.weight;
  }
  // A lone key has no neighbours and index 4 does not exist; both calls leave the tangents as they
  // were.
  AnimationCurve single({Keyframe(0, 1, 3, 3)});
  single.SmoothTangents(0, 0);
  single.SmoothTangents(4, 0);
  EXPECT_EQ(single[0].inTangent, 3.0f);
}
