/*
 * Checks the static Sys helpers: interpolation, number and angle functions, geometry, polyline
 * walks, pointer and camera conversions, UI hit tests, formatting, parsing and stored settings.
 * Most tests run a table of inputs through one helper and use the case's values as the failure
 * message. SysTest resets the engine for each test, and two derived fixtures call that set-up
 * first and then build a main camera or a small UI tree. Helpers that report bad input are run
 * under a LogCapture, so the neutral result and the logged text are checked together.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "game/toolkit/Sys.h"

using engine::Color;
using engine::LogCapture;
using engine::Vector2;
using engine::Vector3;
using game::Sys;

namespace {
// Compares each axis on its own, so eps bounds the error per component and not the distance
// between the points.
void ExpectNear(Vector2 actual, Vector2 expected, const std::string& where, float eps = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, eps) << where;
  EXPECT_NEAR(actual.y, expected.y, eps) << where;
}
}  // namespace

class SysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::Log::SetQuiet(true);
  }
  void TearDown() override { engine::Log::SetQuiet(false); }
};

// ---- interpolation ----

TEST_F(SysTest, WaveLerpPassesThroughItsThreeValues) {
  struct Case {
    float a, b, c, t, expected;
  };
  // The curve is the parabola through a at t = 0, b at 0.5 and c at 1, with t clamped to that
  // span. For 0, 1, 0 it is 4t(1 - t), so t = 0.25 gives 0.75. For 1, 2, 5 it is 1 + 4t², giving
  // 1.25 there.
  const Case cases[] = {
      {0, 1, 0, 0.0f, 0}, {0, 1, 0, 0.5f, 1}, {0, 1, 0, 1.0f, 0},   {0, 1, 0, -1.0f, 0}, {0, 1, 0, 3.0f, 0},
      {1, 2, 5, 0.5f, 2}, {1, 2, 5, 0.25f, 1.25f}, {1, 2, 5, 1.0f, 5}, {0, 1, 0, 0.25f, 0.75f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(Sys::WaveLerp(c.a, c.b, c.c, c.t), c.expected) << c.a << "," << c.b << "," << c.c << " t " << c.t;
  const Vector2 p0(0, 0), p1(1, 2), p2(4, 0);
  ExpectNear(Sys::Wave2DLerp(p0, p1, p2, 0.5f), p1, "Wave2DLerp middle");
  ExpectNear(Sys::GetCurvePoint(p0, p1, p2, 0.5f), p1, "GetCurvePoint middle");
  // The plain Bezier only heads towards its control point.
  ExpectNear(Sys::GetCurvePointSimple(p0, p1, p2, 0.5f), Vector2(1.5f, 1.0f), "Bezier middle");
  // t = 7 is clamped to 1, where the curve ends exactly on its last point.
  ExpectNear(Sys::GetCurvePointSimple(p0, p1, p2, 7.0f), p2, "Bezier clamped");
  const Vector3 w = Sys::Wave3DLerp({0, 0, 0}, {1, 1, 3}, {0, 2, 0}, 0.5f);
  EXPECT_FLOAT_EQ(w.z, 3.0f);
}

TEST_F(SysTest, SmoothEnvelopeFadesInHoldsAndFadesOut) {
  struct Case {
    float t, fade, expected;
  };
  // The rise is a smoothstep of t / fade and the fall mirrors it with 1 - t. At t = 0.05 and fade
  // 0.2 the ratio is 0.25, so the value is 3 * 0.0625 - 2 * 0.015625 = 0.15625. A fade of 0 must
  // give the full value in the middle without dividing by zero, and t outside 0 to 1 is clamped to
  // a silent end.
  const Case cases[] = {
      {0.0f, 0.2f, 0},  {1.0f, 0.2f, 0},     {0.0f, 0.8f, 0},   {1.0f, 0.8f, 0},  {0.5f, 0.2f, 1},
      {0.1f, 0.2f, 0.5f}, {0.9f, 0.2f, 0.5f}, {0.05f, 0.2f, 0.15625f},
      // A fade longer than half behaves as 0.5: rising over [0, 0.5], falling over [0.5, 1].
      {0.25f, 0.8f, 0.5f}, {0.5f, 0.8f, 1}, {0.75f, 0.8f, 0.5f},
      {0.5f, 0.0f, 1},  {-2.0f, 0.2f, 0},    {2.0f, 0.2f, 0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Sys::EvaluateSmoothEnvelope(c.t, c.fade), c.expected, 1e-5f) << "t " << c.t << " fade " << c.fade;
}

TEST_F(SysTest, MapClampsOnlyWhenAsked) {
  EXPECT_FLOAT_EQ(Sys::Map(5, 0, 10, 100, 200), 150);
  EXPECT_FLOAT_EQ(Sys::Map(20, 0, 10, 100, 200), 200);
  EXPECT_FLOAT_EQ(Sys::Map(-5, 0, 10, 100, 200), 100);
  // Without clamping the line is extended: 20 is twice the input span, so the result is 100 + 2 *
  // 100 = 300.
  EXPECT_FLOAT_EQ(Sys::Map(20, 0, 10, 100, 200, false), 300);
  EXPECT_FLOAT_EQ(Sys::Map(-5, 0, 10, 100, 200, false), 50);
  // The fraction is (2.5 - 10) / (0 - 10) = 0.75; the signs cancel, so a falling range needs no
  // swap.
  EXPECT_FLOAT_EQ(Sys::Map(2.5f, 10, 0, 0, 1), 0.75f);  // falling input range
  EXPECT_FLOAT_EQ(Sys::Map(3, 3, 3, 7, 9, false), 7);   // empty input range: no NaN
}

TEST_F(SysTest, SmoothLerpsAndInverseLerps) {
  struct Case {
    const char* name;
    // A plain function pointer lets one table drive all three curves, which share the signature
    // (from, to, t).
    float (*f)(float, float, float);
    float t, expected;  // between 10 and 20
  };
  // The IN curve starts slowly as 1 - cos(t * 90°), so half-way it has covered 0.292893 of the 10
  // units. The OUT curve uses sin(t * 90°) and has covered 0.707107. A t outside 0 to 1 is
  // clamped.
  const Case cases[] = {
      {"SmoothLerp", Sys::SmoothLerp, 0, 10},       {"SmoothLerp", Sys::SmoothLerp, 0.5f, 15},
      {"SmoothLerp", Sys::SmoothLerp, 2, 20},       {"SmoothLerpIN", Sys::SmoothLerpIN, 0.5f, 12.928932f},
      {"SmoothLerpIN", Sys::SmoothLerpIN, 1, 20},   {"SmoothLerpOUT", Sys::SmoothLerpOUT, 0.5f, 17.071068f},
      {"SmoothLerpOUT", Sys::SmoothLerpOUT, -1, 10},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.f(10, 20, c.t), c.expected, 1e-4f) << c.name << " " << c.t;
  ExpectNear(Sys::Vector2SLerp({0, 0}, {2, 4}, 0.5f), {1, 2}, "Vector2SLerp");
  // The point is projected onto the line: dot((3, 5), (2, 0)) / dot((2, 0), (2, 0)) = 6 / 4 = 1.5.
  // The sideways part, y = 5, has no influence.
  EXPECT_FLOAT_EQ(Sys::Vector2_InverseLerp({0, 0}, {2, 0}, {3, 5}), 1.5f);  // not clamped
  EXPECT_FLOAT_EQ(Sys::Vector3_InverseLerp({0, 0, 0}, {0, 0, 4}, {1, 1, 1}), 0.25f);
  // Equal ends give a squared length of 0, so the result is fixed at 0 instead of dividing by it.
  EXPECT_EQ(Sys::Vector2_InverseLerp({1, 1}, {1, 1}, {3, 5}), 0.0f);
  EXPECT_FLOAT_EQ(Sys::SmoothStep(0, 4, 1), 0.15625f);
  EXPECT_EQ(Sys::SmoothStep(2, 2, 2), 0.0f);
}

// ---- numbers ----

TEST_F(SysTest, RangeRepeatWrapsIntoTheInclusiveRange) {
  struct Case {
    int t, min, max, expected;
  };
  // Both ends belong to the range, so its period is max - min + 1. In [-2, 1] the period is 4: -9
  // lies -7 from the start, which wraps to 1 and gives -1. Ends in the wrong order are swapped, as
  // the case (-1, 2, 0) shows. The INT_MIN to INT_MAX case has a period of 2^32, which does not
  // fit in an int.
  const Case cases[] = {
      {-1, 0, 2, 2},  {3, 0, 2, 0},   {-4, 0, 2, 2},   {7, 0, 2, 1},   {1, 0, 2, 1},  {0, 0, 2, 0},
      {-3, -2, 1, 1}, {2, -2, 1, -2}, {-9, -2, 1, -1}, {5, 5, 5, 5},   {-7, 5, 5, 5}, {-1, 2, 0, 2},
      {INT_MAX, INT_MIN, INT_MAX, INT_MAX},            {INT_MIN, 0, 9, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Sys::RangeRepeat(c.t, c.min, c.max), c.expected) << c.t << " in [" << c.min << ", " << c.max << "]";
}

TEST_F(SysTest, StepAngleRoundsHalvesToEven) {
  struct Case {
    float angle, step, expected;
  };
  // The angle is divided by the step, rounded and multiplied back. 15 / 10 = 1.5 and 25 / 10 = 2.5
  // both round to 2, so both give 20, while 45 / 90 = 0.5 rounds to 0. A step of 0 returns the
  // angle unchanged instead of dividing by it.
  const Case cases[] = {{14, 10, 10}, {15, 10, 20}, {25, 10, 20}, {-15, 10, -20}, {44.9f, 90, 0},
                        {45, 90, 0},  {135, 90, 180}, {12, 0, 12}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(Sys::StepAngle(c.angle, c.step), c.expected) << c.angle << "/" << c.step;
  EXPECT_EQ(Sys::StepAngle(15.0f, 10), 20);
  EXPECT_EQ(Sys::StepAngle(25, 10), 20);
  EXPECT_EQ(Sys::StepAngle(37, 0), 37);
  EXPECT_EQ(Sys::StepAngle(3e30f, 7), INT_MAX);  // saturates instead of an undefined cast
}

TEST_F(SysTest, SmallNumberHelpers) {
  EXPECT_EQ(Sys::BoolToInt(true), 1);
  EXPECT_EQ(Sys::BoolToInt(false), 0);
  EXPECT_TRUE(Sys::IntToBool(2));
  EXPECT_FALSE(Sys::IntToBool(0));
  // Only numbers above zero count as true, unlike the C++ conversion, where -1 would be true.
  EXPECT_FALSE(Sys::IntToBool(-1));
  EXPECT_EQ(Sys::MathDist(5, 2), 3.0f);
  // The sign survives: magnitudes are compared, but the original value is returned.
  EXPECT_EQ(Sys::MaxAbs(-3, 2), -3.0f);
  EXPECT_EQ(Sys::MaxAbs(-2, 2), 2.0f);  // a tie gives b
}

TEST_F(SysTest, RandomSignAndRandomBoolMakeOneDrawEach) {
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    engine::Random::InitState(seed);
    const float u = engine::Random::value();
    // The generator is put back to the same seed before each call, so the helper sees the very
    // draw that was just taken by hand. An additional draw made first inside the helper would
    // shift its result for some of the 20 seeds.
    engine::Random::InitState(seed);
    EXPECT_EQ(Sys::RandomSign(), u < 0.5f ? -1 : 1);
    engine::Random::InitState(seed);
    const int n = engine::Random::Range(0, 1000000);
    engine::Random::InitState(seed);
    // Range(0, 1000000) yields 0 to 999999, so values above 499999 are exactly half of them.
    EXPECT_EQ(Sys::RandomBool(), n > 499999);
  }
}

// ---- geometry ----

TEST_F(SysTest, PointOnCircleStartsAtUpAndTurnsClockwise) {
  struct Case {
    Vector2 actual, expected;
    const char* what;
  };
  // The point is centre + radius * (sin, cos), which puts 0 degrees at up and 90 at right: (1, 1)
  // + 2 * (1, 0) = (3, 1). Vector2Rotate turns the other way, so angles cannot be passed between
  // the two without changing the sign.
  const Case cases[] = {
      {Sys::PointOnCircle(0, 1), {0, 1}, "0 deg"},
      {Sys::PointOnCircle(90, 1), {1, 0}, "90 deg"},
      {Sys::PointOnCircle(180, 2), {0, -2}, "180 deg r 2"},
      {Sys::PointOnCircle(270), {-1, 0}, "270 deg"},
      {Sys::PointOnCircle(90, 2, {1, 1}), {3, 1}, "around a centre"},
      {Sys::PointOnCircle(0, Vector2(5, 5)), {5, 6}, "unit radius around a centre"},
      {Sys::AngleToVector2(-90), {-1, 0}, "AngleToVector2"},
      {Sys::Vector2Rotate({1, 0}, 90), {0, 1}, "Vector2Rotate is counter-clockwise"},
  };
  for (const Case& c : cases) ExpectNear(c.actual, c.expected, c.what);
}

TEST_F(SysTest, AnglesAndAxes) {
  // The angle is the turn made at the middle point, not the corner enclosed there: going straight
  // on is 0 and doubling back is 180.
  EXPECT_NEAR(Sys::AnglePoints({0, 0}, {1, 0}, {2, 0}), 0.0f, 1e-3f);
  EXPECT_NEAR(Sys::AnglePoints({0, 0}, {1, 0}, {1, 1}), 90.0f, 1e-3f);
  EXPECT_NEAR(Sys::AnglePoints({0, 0}, {1, 0}, {0, 0}), 180.0f, 1e-3f);
  EXPECT_EQ(Sys::AnglePoints({1, 1}, {1, 1}, {3, 0}), 0.0f);  // a leg of length 0
  struct Case {
    Vector2 vec;
    bool abs;
    Vector2 expected;
  };
  // The longer axis wins and ties go to y. A zero vector gives up here, whereas
  // ExtensionMethod::ClampDirection gives down. With abs set the sign is dropped, so (-3, -1)
  // becomes (1, 0).
  const Case cases[] = {{{3, 1}, false, {1, 0}},   {{-3, 1}, false, {-1, 0}}, {{1, -3}, false, {0, -1}},
                        {{-3, -1}, true, {1, 0}},  {{2, 2}, false, {0, 1}},   {{0, 0}, false, {0, 1}}};
  for (const Case& c : cases) ExpectNear(Sys::Vector2Straight(c.vec, c.abs), c.expected, c.vec.ToString());
  ExpectNear(Sys::Vector2Straight({-1, -5}), {0, -1}, "one-argument form");
  ExpectNear(Sys::Vector2Center({0, 2}, {4, 6}), {2, 4}, "center");
  ExpectNear(Sys::Abs(Vector2(-1, 2)), {1, 2}, "Abs");
  EXPECT_EQ(Sys::Vector3Abs({-1, -2, -3}), Vector3(1, 2, 3));
}

TEST_F(SysTest, PointInTriangleForEitherWinding) {
  const Vector2 P(0, 0), Q(4, 0), R(0, 4);  // counter-clockwise
  struct Case {
    Vector2 p;
    bool ccw, cw;  // an edge counts as inside only for the counter-clockwise order
  };
  // (3, 3) lies beyond the slanted side, where x + y = 4. (2, 0) is on an edge and (0, 0) on a
  // corner, so their answer depends on the order of the corners.
  const Case cases[] = {{{1, 1}, true, true},    {{2, 0}, true, false},  {{0, 0}, true, false},
                        {{3, 3}, false, false},  {{-1, 1}, false, false}, {{1, -0.1f}, false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(Sys::PointInTriangle(c.p, P, Q, R), c.ccw) << c.p.ToString();
    EXPECT_EQ(Sys::PointInTriangle(c.p, P, R, Q), c.cw) << c.p.ToString() << " clockwise";
  }
}

TEST_F(SysTest, GetArrayDistanceSumsSegments) {
  const std::vector<Vector2> l{{0, 0}, {3, 4}, {3, 0}};
  // The path is open: 5 for the first segment plus 4 for the second, with no way back to the start
  // added.
  EXPECT_FLOAT_EQ(Sys::GetArrayDistance(l), 9.0f);
  const std::vector<Vector3> l3{{0, 0, 0}, {0, 0, 2}};
  EXPECT_FLOAT_EQ(Sys::GetArrayDistance(l3), 2.0f);
  EXPECT_EQ(Sys::GetArrayDistance(std::vector<Vector2>{{1, 1}}), 0.0f);
}

// ---- polylines ----

TEST_F(SysTest, Waypoints2DLerpWalksByDistance) {
  const std::vector<Vector2> corner{{0, 0}, {1, 0}, {1, 1}};
  const std::vector<Vector2> zeroFirst{{2, 2}, {2, 2}, {3, 2}};
  // The repeated point makes a segment of length 0. The walk has to pass over it without dividing
  // by that length and still reach (1.5, 0) at distance 1.5.
  const std::vector<Vector2> zeroMiddle{{0, 0}, {1, 0}, {1, 0}, {2, 0}};
  const std::vector<Vector2> tiny{{5, 5}, {5.0001f, 5}, {5, 5.0001f}};
  struct Case {
    const std::vector<Vector2>* points;
    float d;
    Vector2 expected;
  };
  // Distances are used up segment by segment: 1.5 on the corner path spends 1 on the first and
  // leaves 0.5 for the second, giving (1, 0.5). Distances before the start or past the end are
  // held at the end points.
  const Case cases[] = {
      {&corner, 0.5f, {0.5f, 0}},  {&corner, 1.5f, {1, 0.5f}}, {&corner, -3, {0, 0}}, {&corner, 10, {1, 1}},
      {&corner, 1.0f, {1, 0}},     {&zeroFirst, 0, {2, 2}},    {&zeroFirst, 0.5f, {2.5f, 2}},
      {&zeroMiddle, 1.0f, {1, 0}}, {&zeroMiddle, 1.5f, {1.5f, 0}},
  };
  LogCapture log;
  for (const Case& c : cases) ExpectNear(Sys::Waypoints2DLerp(*c.points, c.d), c.expected, "d " + std::to_string(c.d));
  ExpectNear(Sys::Waypoints2DLerp(std::vector<Vector2>{{7, 8}}, 3), {7, 8}, "one point");
  // Shorter than 0.001 in all: a vertex, never a division by the tiny length.
  for (float d : {0.0f, 1e-4f, 1.0f}) ExpectNear(Sys::Waypoints2DLerp(tiny, d), {5, 5}, "tiny", 2e-4f);
  // Clamping, repeated points, a tiny path and a single point are valid input, so none of them may
  // log a warning.
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(SysTest, Waypoints2DLerp01WalksByFraction) {
  const std::vector<Vector2> corner{{0, 0}, {1, 0}, {1, 1}};
  const std::vector<Vector2> zeroMiddle{{0, 0}, {1, 0}, {1, 0}, {2, 0}};
  const std::vector<Vector2> still{{4, 4}, {4, 4}};
  struct Case {
    const std::vector<Vector2>* points;
    float t;
    Vector2 expected;
  };
  // The fraction is scaled by the total length: 0.75 of 2 is 1.5, the point (1, 0.5). When the
  // points coincide the total is 0, and the shared position comes back.
  const Case cases[] = {
      {&corner, 0.25f, {0.5f, 0}}, {&corner, 0.75f, {1, 0.5f}}, {&corner, -1, {0, 0}},   {&corner, 2, {1, 1}},
      {&corner, 0.5f, {1, 0}},     {&zeroMiddle, 0.5f, {1, 0}}, {&zeroMiddle, 0.75f, {1.5f, 0}},
      {&still, 0.5f, {4, 4}},
  };
  for (const Case& c : cases) ExpectNear(Sys::Waypoints2DLerp01(*c.points, c.t), c.expected, "t " + std::to_string(c.t));
}

TEST_F(SysTest, PolylineWalksWarnOnNullAndEmptyArrays) {
  const std::vector<Vector2> empty;
  struct Case {
    Vector2 result;
    const char* warning;
  };
  // The capture must be opened before the table, because the calls run while the table is being
  // built. Braced initialisers are evaluated in order, so line i of the log belongs to case i.
  LogCapture log;
  const Case cases[] = {
      {Sys::Waypoints2DLerp(static_cast<const std::vector<Vector2>*>(nullptr), 1), "Waypoints2D | Points is Null"},
      {Sys::Waypoints2DLerp(empty, 1), "Waypoints2D | Points Length is 0"},
      {Sys::Waypoints2DLerp01(static_cast<const std::vector<Vector2>*>(nullptr), 1), "Waypoints2D | Points is Null"},
      {Sys::Waypoints2DLerp01(empty, 0.5f), "Waypoints2D | Points Length is 0"},
  };
  ASSERT_EQ(log.lines().size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(cases[i].result, Vector2::zero());
    EXPECT_EQ(log.lines()[i].level, engine::LogLevel::Warning);
    EXPECT_EQ(log.lines()[i].text, cases[i].warning);
  }
}

TEST_F(SysTest, Waypoints2DLerpOverTransformsUsesWorldPositions) {
  auto* parent = engine::GameObject::Create("Path");
  parent->transform()->SetPosition({10, 0, 0});
  std::vector<engine::Transform*> points;
  // The local z values differ on purpose. The walk must measure in x and y only; with z counted,
  // the first segment would be longer than 2 and the expected points would shift.
  for (Vector3 local : {Vector3(0, 0, 5), Vector3(2, 0, -1), Vector3(2, 2, 0)})
    points.push_back(engine::GameObject::Create("P", parent->transform())->transform()),
        points.back()->SetLocalPosition(local);
  // The parent moves the path to (10, 0), (12, 0), (12, 2). A distance of 3 spends 2 on the first
  // segment and 1 on the second, giving (12, 1).
  ExpectNear(Sys::Waypoints2DLerp(points, 3), {12, 1}, "by distance");
  ExpectNear(Sys::Waypoints2DLerp01(points, 0.25f), {11, 0}, "by fraction");
  std::vector<engine::Ref<engine::Transform>> refs(points.begin(), points.end());
  ExpectNear(Sys::Waypoints2DLerp(refs, 3), {12, 1}, "refs by distance");

  engine::Object::DestroyImmediate(points[1]->gameObject());
  LogCapture log;
  const float h = std::sqrt(0.5f);
  // Without the corner the path runs straight from (10, 0) to (12, 2), so one unit along the
  // diagonal adds sqrt(0.5) to each axis. The refs are used here because the raw pointer in
  // points[1] no longer leads to a live object.
  ExpectNear(Sys::Waypoints2DLerp(refs, 1), {10 + h, h}, "a destroyed point is skipped");
  EXPECT_TRUE(log.Contains("transform 1 of the array is null"));
}

// ---- pointer and camera ----

class CameraHelpersTest : public SysTest {
 protected:
  void SetUp() override {
    SysTest::SetUp();
    engine::Screen::SetSize(800, 600);
    auto* object = engine::GameObject::Create("Main Camera");
    object->tag = "MainCamera";
    object->transform()->SetPosition({3, 4, -10});
    camera = object->AddComponent<engine::Camera>();
    // The orthographic size is half the visible height, so 600 pixels cover 10 units.
    camera->orthographicSize = 5;  // 60 pixels per unit on a 600-pixel screen
    camera->SetAspect(800.0f / 600.0f);
  }
  static void PointerAt(Vector2 pixels) {
    engine::ScriptedInput script;
    script.PointerMove(0, pixels);
    // The script only supplies the event; BeginFrame then has to run so that the pointer position
    // is taken over before a helper reads it.
    engine::Input::SetScript(script);
    engine::Input::BeginFrame();
  }
  engine::Camera* camera = nullptr;
};

TEST_F(CameraHelpersTest, MouseWorldPosIsRelativeToTheScreenCentreAndSnapsHalvesToEven) {
  struct Case {
    Vector2 offset;  // world units from the centre
    Vector2 raw, snapped;
  };
  // On a grid of 0.25, the offsets 0.125, 0.375 and 0.625 are 0.5, 1.5 and 2.5 steps. They round
  // to the even counts 0, 2 and 2, which gives 0, 0.5 and 0.5. The camera stands at (3, 4), but
  // that position does not enter the result.
  const Case cases[] = {
      {{0.125f, 0.375f}, {0.125f, 0.375f}, {0, 0.5f}},
      {{0.625f, -0.125f}, {0.625f, -0.125f}, {0.5f, 0}},
      {{-2, 1.1f}, {-2, 1.1f}, {-2, 1}},
  };
  for (const Case& c : cases) {
    PointerAt({400 + c.offset.x * 60, 300 + c.offset.y * 60});
    ExpectNear(Sys::MouseWorldPos(false), c.raw, "raw " + c.offset.ToString(), 1e-4f);
    ExpectNear(Sys::MouseWorldPos(true), c.snapped, "snapped " + c.offset.ToString());
  }
}

TEST_F(CameraHelpersTest, MouseToWorldOrthographicUsesTheCameraPositionAndAspect) {
  const float aspect = 800.0f / 600.0f;
  ExpectNear(Sys::MouseToWorldOrthographic({400, 300}, 5), {3, 4}, "centre");
  // The corner lies half a view away from the camera: 5 units down gives 4 - 5 = -1, and aspect *
  // 5 units to the left is subtracted from 3. The Delta form leaves the camera position out.
  ExpectNear(Sys::MouseToWorldOrthographic({0, 0}, 5), {3 - aspect * 5, -1}, "bottom-left", 1e-4f);
  ExpectNear(Sys::MouseToWorldOrthographicDelta({800, 600}, 5), {aspect * 5, 5}, "delta top-right", 1e-4f);
}

TEST_F(CameraHelpersTest, CameraFadeVolumeFallsOverTenUnitsAfterFadeStart) {
  auto* source = engine::GameObject::Create("Impact")->transform();
  struct Case {
    float distance, fadeStart, expected;
  };
  // The volume is 1 - (distance - fadeStart) / 10, clamped to 0 and 1. At distance 25 with a start
  // of 20 this is 1 - 5 / 10 = 0.5.
  const Case cases[] = {{25, 20, 0.5f}, {20, 20, 1}, {15, 20, 1}, {30, 20, 0}, {40, 20, 0}, {10, 5, 0.5f}, {0, 0, 1}};
  for (const Case& c : cases) {
    source->SetPosition({3 + c.distance, 4, 55});  // z does not count
    EXPECT_NEAR(Sys::GetCameraFadeVolume(source, c.fadeStart), c.expected, 1e-5f) << c.distance << " / " << c.fadeStart;
  }
  source->SetPosition({3, 4 - 25, 0});
  // Leaving out the start gives the same 0.5 at distance 25 as a start of 20 does.
  EXPECT_NEAR(Sys::GetCameraFadeVolume(source), 0.5f, 1e-5f);
}

TEST_F(CameraHelpersTest, WithoutACameraTheHelpersReportOnceAndStayNeutral) {
  // Immediate destruction is needed, since no frame is stepped before the helpers are called.
  engine::Object::DestroyImmediate(camera->gameObject());
  LogCapture log;
  EXPECT_EQ(Sys::MouseWorldPos(true), Vector2::zero());
  // The repeated call checks that the message is logged once per helper and not once per call, as
  // pointer helpers may run every frame.
  EXPECT_EQ(Sys::MouseWorldPos(true), Vector2::zero());
  EXPECT_EQ(Sys::GetCameraFadeVolume(nullptr), 1.0f);
  EXPECT_EQ(Sys::MouseToWorldOrthographic({1, 1}, 5), Vector2::zero());
  EXPECT_EQ(log.Count("Sys.MouseWorldPos: no main camera"), 1);
  EXPECT_EQ(log.Count("Sys.GetCameraFadeVolume: no main camera"), 1);
  EXPECT_EQ(log.Count("Sys.MouseToWorldOrthographic: no main camera"), 1);
}

// ---- UI ----

class UIIntersectsTest : public SysTest {
 protected:
  void SetUp() override {
    SysTest::SetUp();
    root = engine::GameObject::Create("Root");
    panel = engine::GameObject::Create("Panel", root->transform());
    auto* panelRt = panel->AddComponent<engine::RectTransform>();
    // Only the panel is moved; the button gets its place at (100, 100) through its parent.
    panelRt->SetAnchoredPosition({100, 100});
    auto* buttonObject = engine::GameObject::Create("Button", panel->transform());
    button = buttonObject->AddComponent<engine::RectTransform>();
    button->SetSizeDelta({40, 20});  // pivot at the centre: world x in [80, 120), y in [90, 110)
  }
  engine::GameObject* root = nullptr;
  engine::GameObject* panel = nullptr;
  engine::RectTransform* button = nullptr;
};

TEST_F(UIIntersectsTest, LeftAndBottomEdgesAreInsideRightAndTopOutside) {
  // The cases below rely on this centre, so a layout error stops the test here instead of
  // appearing as wrong hits.
  ASSERT_NEAR(button->position().x, 100.0f, 1e-4f);
  struct Case {
    Vector2 point;
    bool inside;
  };
  // With half-open edges, two rectangles that share a border never both claim a point on it.
  const Case cases[] = {{{100, 100}, true}, {{80, 90}, true},   {{119.9f, 109.9f}, true}, {{120, 100}, false},
                        {{100, 110}, false}, {{79.9f, 100}, false}, {{100, 89.9f}, false}};
  for (const Case& c : cases) EXPECT_EQ(Sys::UIIntersects(button, c.point), c.inside) << c.point.ToString();
}

TEST_F(UIIntersectsTest, InactiveObjectsBelowTheRootAreSkipped) {
  const Vector2 inside(100, 100);
  root->SetActive(false);
  EXPECT_TRUE(Sys::UIIntersects(button, inside)) << "the topmost root's flag does not count";
  // Each flag is restored before the next is cleared, so a miss can be traced to one inactive
  // object.
  root->SetActive(true);
  panel->SetActive(false);
  EXPECT_FALSE(Sys::UIIntersects(button, inside));
  panel->SetActive(true);
  button->gameObject()->SetActive(false);
  EXPECT_FALSE(Sys::UIIntersects(button, inside, nullptr));
}

TEST_F(UIIntersectsTest, ArraysReturnTheFirstHitAndSkipNulls) {
  auto* other = engine::GameObject::Create("Other", root->transform())->AddComponent<engine::RectTransform>();
  other->SetSizeDelta({10, 10});  // around (0, 0)
  // The leading null must be stepped over rather than end the search, or the button behind it
  // would not be found.
  std::vector<engine::RectTransform*> rects{nullptr, button, other};
  EXPECT_TRUE(Sys::UIIntersects(rects, {100, 100}));
  EXPECT_TRUE(Sys::UIIntersects(rects, {1, 1}));
  EXPECT_FALSE(Sys::UIIntersects(rects, {50, 50}));
  EXPECT_FALSE(Sys::UIIntersects(std::vector<engine::RectTransform*>{}, {100, 100}));
  std::vector<engine::Ref<engine::RectTransform>> refs{button};
  EXPECT_TRUE(Sys::UIIntersects(refs, {100, 100}));
  engine::Object::DestroyImmediate(button->gameObject());
  // Only the refs are queried after the destruction: they read as null and are skipped, while the
  // raw pointers in rects would dangle.
  EXPECT_FALSE(Sys::UIIntersects(refs, {100, 100}));
}

// ---- colours, text ----

TEST_F(SysTest, ColoursFromBytesAndMoveTowards) {
  // Channels are divided by 255 and clamped: 51 gives 0.2, 300 gives 1 and -5 gives 0.
  EXPECT_EQ(Sys::RGB(255, 0, 51), Color(1, 0, 0.2f, 1));
  EXPECT_EQ(Sys::RGBA(300, -5, 127.5f, 0), Color(1, 0, 0.5f, 0));
  const Color from(0, 0, 0, 0), to(1, 1, 1, 1);  // distance 2
  // The distance covers all four channels, sqrt(4) = 2, so a step of 1 goes half-way, alpha
  // included.
  EXPECT_EQ(Sys::Color_MoveTowards(from, to, 1), Color(0.5f, 0.5f, 0.5f, 0.5f));
  EXPECT_EQ(Sys::Color_MoveTowards(from, to, 2), to);
  EXPECT_EQ(Sys::Color_MoveTowards(to, to, 0), to);
}

TEST_F(SysTest, NumberAndTimeFormats) {
  const std::pair<const char*, const char*> numbers[] = {
      {"1234567", "1 234 567"}, {"123456", "123 456"}, {"1234", "1 234"}, {"123", "123"}, {"7", "7"}, {"", ""}};
  for (auto [in, out] : numbers) EXPECT_EQ(Sys::NumberFormat(in), out) << in;
  // The parts are minutes, seconds and hundredths: 65.5 is 1 minute, 5 seconds and 50 hundredths.
  // The float 3599.99f is stored slightly below its written value, so cutting the exact fraction
  // would show 98 instead of the expected 99. NaN is shown as zero time.
  const std::pair<float, const char*> times[] = {
      {65.5f, "01:05:50"}, {0.0f, "00:00:00"}, {9.07f, "00:09:07"}, {600.25f, "10:00:25"}, {3599.99f, "59:59:99"}, {NAN, "00:00:00"}};
  for (auto [in, out] : times) EXPECT_EQ(Sys::TimeFormat(in), out) << in;
}

TEST_F(SysTest, ParseVector3TakesExactlyThreeNumbers) {
  const std::pair<const char*, Vector3> good[] = {
      {"1,2.5,-3", {1, 2.5f, -3}}, {" 1 , 2 ,3 ", {1, 2, 3}}, {"+1,1e2,-0.5", {1, 100, -0.5f}}};
  for (auto [text, v] : good) {
    LogCapture log;
    EXPECT_EQ(Sys::ParseVector3(text), v) << text;
    EXPECT_TRUE(log.lines().empty()) << text;
  }
  // Too few or too many parts, an empty part, another separator and trailing characters all fail
  // as a whole. No partly read vector comes back, just zero and a single error line.
  for (const char* bad : {"1,2", "1,2,3,4", "a,b,c", "", "1,,3", "1;2;3", "1,2,3x", "1.5.2,0,0"}) {
    LogCapture log;
    EXPECT_EQ(Sys::ParseVector3(bad), Vector3::zero()) << bad;
    ASSERT_EQ(log.lines().size(), 1u) << bad;
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(log.lines()[0].text, "Vector3 Parse Error");
  }
}

TEST_F(SysTest, Md5AndUniqueIds) {
  EXPECT_EQ(Sys::MD5(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Sys::MD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
  const std::string a = Sys::GenerateUniqueID(), b = Sys::GenerateUniqueID();
  // An ID is 32 lowercase hex digits without dashes or braces.
  EXPECT_TRUE(std::regex_match(a, std::regex("[0-9a-f]{32}"))) << a;
  EXPECT_NE(a, b);
}

// ---- files and settings ----

TEST_F(SysTest, SettingsHelpersRoundTripThroughTheStore) {
  Sys::SaveBool("b", true);
  Sys::SaveInt("i", -4);
  Sys::SaveFloat("f", 2.5f);
  Sys::SaveVector2("v", {1.5f, -2});
  Sys::SaveColor("c", {0.1f, 0.2f, 0.3f, 0.4f});
  Sys::SaveBoolArray("a", {true, false, false, true});
  EXPECT_TRUE(Sys::LoadBool("b"));
  EXPECT_EQ(Sys::LoadInt("i"), -4);
  // Floats are compared exactly here and below, so the stored form must keep full precision.
  EXPECT_EQ(Sys::LoadFloat("f"), 2.5f);
  EXPECT_EQ(Sys::LoadVector2("v"), Vector2(1.5f, -2));
  EXPECT_EQ(Sys::LoadColor("c"), Color(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(Sys::LoadBoolArray("a"), (std::vector<bool>{true, false, false, true}));
  // Missing keys: zeros, an opaque black colour, no flags.
  EXPECT_FALSE(Sys::LoadBool("none"));
  EXPECT_EQ(Sys::LoadVector2("none"), Vector2::zero());
  EXPECT_EQ(Sys::LoadColor("none"), Color(0, 0, 0, 1));
  EXPECT_TRUE(Sys::LoadBoolArray("none").empty());
}

TEST_F(SysTest, SaveTextureAsPngWritesTheFileAndLogsItsSize) {
  // mkdtemp needs the six trailing X characters and overwrites them in place. The name is
  // therefore a mutable string, and the file path is built only after the call.
  std::string dir = (std::filesystem::temp_directory_path() / "wobble-sys-XXXXXX").string();
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  const std::string path = dir + "/shot.png";
  engine::Texture texture(64, 64);
  LogCapture log;
  Sys::SaveTextureAsPNG(&texture, path);
  EXPECT_TRUE(std::filesystem::exists(path));
  // Integer division drops the remainder, so a file under 1024 bytes must be logged as 0Kb.
  const auto kib = std::filesystem::file_size(path) / 1024;
  EXPECT_TRUE(log.Contains(std::to_string(kib) + "Kb was saved as: " + path));
  Sys::SaveTextureAsPNG(nullptr, path);
  EXPECT_EQ(log.Count("no texture"), 1);
  std::filesystem::remove_all(dir);
}
