// Water on a real Box2D world: fitting between walls and onto the ground, the meshes and the
// trigger outline, the surface springs and splashes, bodies entering and leaving, and the flow
// sound's fade.

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Mesh.h"
#include "game/ball/Player.h"
#include "game/toolkit/Ease.h"
#include "tests/game/world/WorldFixture.h"

namespace worldtest {
namespace {

using game::Water;

class WaterTest : public WorldTest {};

// One gap to fill. Walls and authored box are in world units, and the box may start off centre or
// narrower than the gap. The expected column count follows from the width between the walls, not
// from the authored width.
struct FitCase {
  float left, right;  // the walls' faces
  Vector2 at, size;   // the authored box
  float spacing;
  int columns;
};

class WaterFitTest : public WorldTest, public ::testing::WithParamInterface<FitCase> {};

// Side walls change the position and scale in x; y and the height stay as authored, so the top
// edge never shifts. The bottom reaches the ground through the mesh vertices, not through the
// transform, which is why the checks below mix world values with local ones.
TEST_P(WaterFitTest, FillsTheGapAtItsTopEdgeAndDropsItsBottomOntoTheGround) {
  const FitCase& c = GetParam();
  const float groundY = -1.5f;
  Basin(c.left, c.right, groundY);
  Water* water = MakeWater(c.at, c.size, true, c.spacing);
  const engine::Transform* t = water->transform();
  EXPECT_NEAR(t->position().x, (c.left + c.right) * 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(t->position().y, c.at.y);
  EXPECT_NEAR(t->localScale().x, c.right - c.left, 1e-5f);
  EXPECT_FLOAT_EQ(t->localScale().y, c.size.y);
  const int n = c.columns;
  ASSERT_EQ(water->GetPointCount(), n + 1);

  // Front mesh: top row, bottom row on the ground, edge row 0.1 below it; body and edge strips.
  const engine::Mesh& front = *water->GetMesh();
  // Three rows of n + 1 vertices, and two strips of n quads at 6 indices per quad. With 40 columns
  // that is 123 vertices and 480 indices.
  ASSERT_EQ(front.vertexCount(), 3 * n + 3);
  EXPECT_EQ(front.triangles().size(), static_cast<size_t>(12 * n));
  // Ground height in the water's local space, where the top is 0.5 and the authored bottom -0.5.
  // In the first case (-1.5 - 0) / 2 = -0.75, so the mesh reaches below its own box. World lengths
  // such as the 0.1 edge are divided by the height for the same reason.
  const float bottom = (groundY - c.at.y) / c.size.y;
  for (int i = 0; i <= n; ++i) {
    const float x = static_cast<float>(i) / static_cast<float>(n) - 0.5f;
    EXPECT_NEAR(front.vertices()[i].x, x, 1e-6f);
    EXPECT_FLOAT_EQ(front.vertices()[i].y, 0.5f);
    EXPECT_NEAR(front.vertices()[n + 1 + i].y, bottom, 1e-4f) << "bottom vertex " << i;
    EXPECT_NEAR(front.vertices()[2 * n + 2 + i].y, bottom - 0.1f / c.size.y, 1e-4f) << "edge vertex " << i;
    EXPECT_FLOAT_EQ(front.uv()[i].y, 1.0f);
    EXPECT_FLOAT_EQ(front.uv()[n + 1 + i].y, 0.5f);
    EXPECT_FLOAT_EQ(front.uv()[2 * n + 2 + i].y, 0.0f);
    // The tangents carry a position within the water: y is the local depth below the top edge and
    // x runs from 0 at the left end to 1 at the right. At a bottom of -0.75 the depth is 1.25.
    EXPECT_NEAR(front.tangents()[n + 1 + i].y, 0.5f - bottom, 1e-4f);
    EXPECT_NEAR(front.tangents()[i].x, x + 0.5f, 1e-6f);
  }
  // Back plane: the plain box, taken before the bottom moved.
  const engine::Mesh& back = *water->GetMeshBackPlane();
  // A single strip between two rows: 40 columns give 82 vertices and 240 indices. Its bottom stays
  // at -0.5 however deep the ground lies.
  ASSERT_EQ(back.vertexCount(), 2 * n + 2);
  EXPECT_EQ(back.triangles().size(), static_cast<size_t>(6 * n));
  EXPECT_FLOAT_EQ(back.vertices()[n + 1].y, -0.5f);
  // Trigger: the box with the top row for its top, in strips of a few columns (a path each: its
  // top points, then its two bottom corners) that meet without a gap from one end to the other.
  const auto* trigger = water->GetComponent<engine::PolygonCollider2D>();
  const int k = Water::kOutlineStripColumns;
  // Rounds up, so a remainder of columns still gets a strip of its own, narrower than the others.
  ASSERT_EQ(trigger->pathCount(), (n + k - 1) / k);
  for (int s = 0; s < trigger->pathCount(); ++s) {
    const std::vector<Vector2>& strip = trigger->GetPath(s);
    // Point `last` of one strip is point `first` of the next, and this shared point closes the
    // seam. A strip of m columns has m + 1 top points and two bottom corners, hence m + 3. The
    // corners run right then left, keeping the path in one direction around the outline.
    const int first = s * k, last = std::min(first + k, n);
    ASSERT_EQ(strip.size(), static_cast<size_t>(last - first + 3)) << "strip " << s;
    for (int j = first; j <= last; ++j) EXPECT_EQ(strip[j - first], Vector2(front.vertices()[j])) << "strip " << s;
    EXPECT_EQ(strip[last - first + 1], Vector2(front.vertices()[last].x, -0.5f));
    EXPECT_EQ(strip[last - first + 2], Vector2(front.vertices()[first].x, -0.5f));
  }
  // The last top point must be exactly 0.5, with no tolerance: a sum of rounded column widths that
  // fell short would leave a sliver of water without a trigger at the right wall.
  EXPECT_EQ(trigger->GetPath(trigger->pathCount() - 1)[static_cast<size_t>(n - (trigger->pathCount() - 1) * k)].x, 0.5f);
}

// Widths over spacing: 4 / 0.1 = 40, 3.35 / 0.1 = 33.5 which becomes 34 whole columns, and 4 /
// 0.25 = 16. The third box is authored from -2 to -1 and has to grow to the walls at -3 and 1.
INSTANTIATE_TEST_SUITE_P(Gaps, WaterFitTest,
                         ::testing::Values(FitCase{-2.0f, 2.0f, {0.7f, 0.0f}, {2.5f, 2.0f}, 0.1f, 40},
                                           FitCase{-1.3f, 2.05f, {0.0f, 0.0f}, {1.0f, 1.0f}, 0.1f, 34},
                                           FitCase{-3.0f, 1.0f, {-1.5f, 0.5f}, {1.0f, 1.0f}, 0.25f, 16}),
                         [](const auto& info) { return std::to_string(info.param.columns) + "Columns"; });

TEST_F(WaterTest, SlopedGroundMovesEachBottomVertexAndTheEdgeRowStaysOutsideIt) {
  Wall({-3.0f, -3.0f}, {-2.0f, 3.0f});
  Wall({2.0f, -3.0f}, {3.0f, 3.0f});
  // Ground falling from y = -1 at x = -2 to y = -2 at x = 2.
  engine::GameObject* ground = engine::GameObject::Create("Ground");
  ground->layer = Water::kWallLayer;
  // The top edge runs from (-2.5, -1) to (2.5, -2.25), a slope of -0.25, and passes under both
  // walls. A bottom vertex at x = 0 is therefore expected at -1 - 2.5 * 0.25 = -1.625.
  ground->AddComponent<engine::PolygonCollider2D>()->SetPoints({{-2.5f, -1.0f}, {-2.5f, -3.0f}, {2.5f, -3.0f}, {2.5f, -2.25f}});
  Water* water = MakeWater({0, 0}, {4, 2});
  const int n = water->GetPointCount() - 1;
  const engine::Mesh& front = *water->GetMesh();
  const engine::Transform* t = water->transform();
  for (int i = 0; i <= n; i += 10) {
    const Vector3 b = t->TransformPoint(front.vertices()[n + 1 + i]);
    EXPECT_NEAR(b.y, -1.0f - (b.x + 2.5f) * 0.25f, 1e-3f) << "bottom vertex " << i;
    const Vector3 e = t->TransformPoint(front.vertices()[2 * n + 2 + i]);
    // Measured as a distance between world points, because on a slope the edge vertex need not lie
    // straight below its bottom vertex. The next check fixes which side it lies on.
    EXPECT_NEAR(Vector2::Distance(Vector2(e), Vector2(b)), 0.1f, 1e-3f);
    EXPECT_LT(e.y, b.y);
  }
}

TEST_F(WaterTest, AMissingWallOrGroundKeepsTheAuthoredBoxOnThatSideAndSaysSoOnce) {
  Wall({2.0f, -3.0f}, {3.0f, 3.0f});  // a right wall only, no ground
  engine::LogCapture log;
  // The authored box spans -1 to 1. Its left side stays at -1 while the right one moves to the
  // wall at 2, giving a width of 3 centred at 0.5.
  Water* water = MakeWater({0, 0}, {2, 2});
  EXPECT_NEAR(water->transform()->position().x, 0.5f, 1e-5f);  // from the authored -1 to the wall at 2
  EXPECT_NEAR(water->transform()->localScale().x, 3.0f, 1e-5f);
  EXPECT_EQ(log.Count("Water: Water: no wall on layer 8 to the left"), 1);
  EXPECT_EQ(log.Count("Water: Water: no ground on layer 8"), 1);
  const int n = water->GetPointCount() - 1;
  for (int i = 0; i <= n; ++i) EXPECT_FLOAT_EQ(water->GetMesh()->vertices()[n + 1 + i].y, -0.5f);
  Step(10);
  // Still two messages in total after ten more frames: they belong to the fitting and must not
  // repeat while the water runs.
  EXPECT_EQ(log.Count("Water: "), 2);
}

TEST_F(WaterTest, AFlatBoxOrABadSpacingIsAContentErrorAndNothingBreaks) {
  Basin(-1.0f, 1.0f, -1.0f);
  engine::LogCapture log;
  // With no height there is nothing to build, so the water ends up with no points. The calls on it
  // at the end of the test must then do nothing, and a waterline query must answer zero instead of
  // indexing an empty surface.
  Water* flat = MakeWater({0, 0}, {2, 0});
  EXPECT_EQ(log.Count("Water: Water: scale: the height must be a positive number"), 1);
  EXPECT_EQ(flat->GetPointCount(), 0);
  Water* coarse = MakeWater({0, 0}, {2, 1}, true, -1.0f);
  EXPECT_EQ(log.Count("Water.spacing: must be a positive number"), 1);
  // The gap is 2 wide: at the replacement spacing of 0.1 it takes 20 columns, so 21 points.
  EXPECT_EQ(coarse->GetPointCount(), 21);  // 0.1 instead
  // 2 / 0.0001 asks for 20000 columns. The water is still built, with the count held at
  // kMaxColumns.
  Water* fine = MakeWater({0, 0}, {2, 1}, true, 0.0001f);
  EXPECT_EQ(log.Count("Water: Water: scale: the width needs more than 10000 columns"), 1);
  EXPECT_EQ(fine->GetPointCount(), Water::kMaxColumns + 1);
  flat->Splash(0, 1.0f);
  flat->AddRipple();
  Step(5);
  EXPECT_EQ(flat->GetWaterlinePoint(0.0f), Vector2::zero());
}

TEST_F(WaterTest, WallsOnOtherLayersAreNotWalls) {
  Wall({-3.0f, -3.0f}, {-1.0f, 3.0f}, 0);
  Wall({1.0f, -3.0f}, {3.0f, 3.0f}, 0);
  // Authored from -1 to 2. Had the layer 0 walls counted, the result would be 2 wide and centred
  // at 0, so both checks below would fail.
  Water* water = MakeWater({0.5f, 0}, {3, 2});
  EXPECT_NEAR(water->transform()->localScale().x, 3.0f, 1e-5f);
  EXPECT_NEAR(water->transform()->position().x, 0.5f, 1e-5f);
}

// An index outside the surface is written with first above last (1, 0). The test then finds every
// point outside the moving range and expects zero velocity throughout.
struct SplashCase {
  int index;
  int first, last;  // the points that move, inclusive
};

class WaterSplashTest : public WorldTest, public ::testing::WithParamInterface<SplashCase> {};

TEST_P(WaterSplashTest, KicksTheTenPointsOnEachSideWithABell) {
  const SplashCase& c = GetParam();
  Basin(-2.5f, 2.5f, -1.0f);
  Water* water = MakeWater({0, 0}, {5, 2});  // 50 columns, 51 points
  ASSERT_EQ(water->GetPointCount(), 51);
  water->Splash(c.index, -2.0f);
  const std::vector<float>& v = water->GetVelocities();
  for (int k = 0; k < 51; ++k) {
    if (k < c.first || k > c.last) {
      EXPECT_EQ(v[k], 0.0f) << "point " << k;
      continue;
    }
    // The weight falls with the distance in points: 5 away feeds 0.5 to the ease and 10 away feeds
    // 0, so the tenth point gets nothing. That is why a splash at 25 moves 16 to 34, nine on
    // either side. At the ends the bell is cut off, not shifted inwards.
    const float w = game::Ease::InOutSine(1.0f - std::min(std::abs(c.index - k) / 10.0f, 1.0f));
    EXPECT_FLOAT_EQ(v[k], -2.0f * w) << "point " << k;
    EXPECT_LT(v[k], 0.0f) << "point " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Ends, WaterSplashTest,
                         ::testing::Values(SplashCase{0, 0, 9}, SplashCase{50, 41, 50}, SplashCase{25, 16, 34},
                                           SplashCase{-1, 1, 0}, SplashCase{51, 1, 0}),
                         [](const auto& info) {
                           // Test names may not hold a minus sign, so the negative index gets a
                           // word.
                           const int i = info.param.index;
                           return i < 0 ? std::string("BeforeTheFirst") : "Point" + std::to_string(i);
                         });

TEST_F(WaterTest, TheSurfaceEndsNeverMoveWhileTheMiddleRisesAndFallsWithTheWaves) {
  Basin(-2.5f, 2.5f, -1.0f);
  Water* water = MakeWater({0, 0}, {5, 2});
  const int n = water->GetPointCount() - 1;
  // Both ends are kicked directly, so their stillness must come from the way heights are drawn and
  // not from a lack of motion in the springs.
  water->Splash(0, -3.0f);
  water->Splash(n, -3.0f);
  water->Splash(n / 2, 3.0f);
  float middleLow = 0.5f, middleHigh = 0.5f;
  for (int frame = 0; frame < 120; ++frame) {
    Step();
    for (const engine::Mesh* m : {water->GetMesh().get(), water->GetMeshBackPlane().get()}) {
      EXPECT_FLOAT_EQ(m->vertices()[0].y, 0.5f);
      EXPECT_FLOAT_EQ(m->vertices()[n].y, 0.5f);
    }
    EXPECT_FLOAT_EQ(TriggerTop(*water, 0).y, 0.5f);
    EXPECT_FLOAT_EQ(TriggerTop(*water, n).y, 0.5f);
    const float y = water->GetMesh()->vertices()[n / 2].y;
    EXPECT_FLOAT_EQ(water->GetMeshBackPlane()->vertices()[n / 2].y, y);
    // The 0.02 is in world units and the vertices are local, so it is divided by the water's
    // height of 2.
    EXPECT_NEAR(TriggerTop(*water, n / 2).y, y, 0.02f / 2.0f + 1e-6f);  // follows the waves to 0.02 units
    middleLow = std::min(middleLow, y);
    middleHigh = std::max(middleHigh, y);
  }
  EXPECT_GT(middleHigh, 0.5f + 1e-4f);
  EXPECT_LT(middleLow, 0.5f - 1e-4f);
  // World displacement = taper · waveScale · height, the taper 0.5 in the middle.
  const float h = water->GetWaterPoints()[n / 2];
  // The factor 2 turns the local offset into world units. A height h of 1 shows as 0.05 units in
  // the world, which is 0.025 in the mesh.
  EXPECT_NEAR((water->GetMesh()->vertices()[n / 2].y - 0.5f) * 2.0f, 0.5f * 0.1f * h, 1e-6f);
}

// What the trigger holds is what the player sees as water: a point just under the drawn surface
// is inside it and a point just above is outside, along the whole surface while the waves run;
// the strips the waves have not reached keep the shapes they had.
TEST_F(WaterTest, TheTriggerHoldsWhatIsDrawnAsWaterWhileTheWavesRun) {
  Basin(-2.5f, 2.5f, -1.0f);
  Water* water = MakeWater({0, 0}, {5, 2});
  water->waveScale = 3.0f;  // as the prefab has it: waves well above the trigger's tolerance
  const int n = water->GetPointCount() - 1;
  const auto* trigger = water->GetComponent<engine::PolygonCollider2D>();
  const int k = Water::kOutlineStripColumns;
  water->Splash(10, -6.0f);
  Step();
  // The kick at point 10 reaches up to point 19, and one frame of spreading cannot carry it to 30.
  // The comparison is exact because strips without waves must be left untouched, not rebuilt to
  // nearly the same shape.
  for (int j = 30; j <= n; ++j) EXPECT_EQ(TriggerTop(*water, j).y, 0.5f) << "point " << j << ", out of the waves' reach";
  EXPECT_EQ(trigger->GetPath(40 / k)[0].y, 0.5f);
  const engine::Transform* t = water->transform();
  const float band = 0.02f + 0.015f;  // the tolerance, and Box2D's polygon skin
  bool rippled = false;
  for (int frame = 0; frame < 90; ++frame) {
    // A second kick near the right end, at point 38 of 50, so that the strips left alone at first
    // have to follow as well.
    if (frame == 30) water->Splash(n - 12, 6.0f);
    Step();
    const std::vector<Vector3>& top = water->GetMesh()->vertices();
    for (int j = 0; j < n; ++j)
      for (float u : {0.0f, 0.5f}) {
        const Vector3 surface = t->TransformPoint(Vector3::Lerp(top[j], top[j + 1], u));
        // The surface rests at y = 1. At least one sample has to leave it by more than 0.07,
        // otherwise a trigger that never moved could pass the two checks below.
        rippled |= std::fabs(surface.y - 1.0f) > 2.0f * band;
        EXPECT_TRUE(trigger->OverlapPoint(Vector2(surface.x, surface.y - band))) << "frame " << frame << ", column " << j;
        EXPECT_FALSE(trigger->OverlapPoint(Vector2(surface.x, surface.y + band))) << "frame " << frame << ", column " << j;
      }
  }
  EXPECT_TRUE(rippled);
}

// Repeats one step in double precision beside the water's own. The start velocities are read back
// after the splash, so only the step itself is compared here and not the bell.
TEST_F(WaterTest, TheSpringsStepOneSixtiethOfASecondAndSpreadToNeighbours) {
  Basin(-0.15f, 0.15f, -1.0f);
  Water* water = MakeWater({0, 0}, {1, 2});  // 3 columns, 4 points
  ASSERT_EQ(water->GetPointCount(), 4);
  water->Splash(1, 6.0f);  // reaches points 0..3: weights of 1 - d/10
  std::vector<double> h(4, 0.0), v(water->GetVelocities().begin(), water->GetVelocities().end());
  water->Simulate();
  const double dt = 1.0 / 60.0;
  // Each height moves by the velocity just updated, not the old one. Point 1 starts at height 0
  // with a kick of 6: its velocity becomes 6 * 0.994 = 5.964 and its height 0.0994.
  for (int i = 0; i < 4; ++i) {
    v[i] = (v[i] + -50.0 * h[i] * dt) * 0.994;
    h[i] += v[i] * dt;
  }
  // A second pass, because spreading must see the heights of all points after they moved. What a
  // point gains from a neighbour the neighbour loses, so this pass keeps the sum of the
  // velocities.
  for (int i = 0; i < 4; ++i) {
    if (i > 0) v[i - 1] += 500.0 * (h[i] - h[i - 1]) * dt;
    if (i < 3) v[i + 1] += 500.0 * (h[i] - h[i + 1]) * dt;
  }
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(water->GetWaterPoints()[i], h[i], 1e-5) << i;
    EXPECT_NEAR(water->GetVelocities()[i], v[i], 1e-4) << i;
  }
}

// ---- bodies ----

class WaterBodyTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Without gravity a body keeps its speed until the water acts on it, so any change the tests
    // see is the brake, the drag or the push.
    engine::Physics2D::SetGravity({0, 0});
    Basin(-3.0f, 3.0f, -2.0f);
    water = MakeWater({0, -0.5f}, {6, 3});  // top edge at y = 1
  }
  Water* water = nullptr;
};

TEST_F(WaterBodyTest, ASlowSinkerMakesNoSplashGetsNoDragAndNoBrakeButIsBuoyed) {
  // At 0.4 the body is under the speed at which the water brakes, drags and splashes; the slowest
  // plunge below, 0.6, is over it. Keep the two on either side of that limit when changing either.
  engine::Rigidbody2D* body = Body({0.32f, 1.105f}, {0, -0.4f});
  auto* box = body->GetComponent<engine::BoxCollider2D>();
  const auto* trigger = water->GetComponent<engine::PolygonCollider2D>();
  ASSERT_GE(StepUntil([&] { return box->IsTouching(trigger); }, 30), 0);
  const float entered = body->velocity().y;
  EXPECT_NEAR(entered, -0.4f, 1e-4f);  // no brake
  Step(20);
  for (float v : water->GetVelocities()) EXPECT_EQ(v, 0.0f);
  EXPECT_EQ(body->drag(), 0.0f);
  EXPECT_GT(body->velocity().y, entered + 0.5f);  // buoyed up
}

struct PlungeCase {
  float speed;   // downward entry speed
  bool splash;   // a kick worth seeing (the box is small, so slow plunges barely ripple)
};

class WaterPlungeTest : public WaterBodyTest, public ::testing::WithParamInterface<PlungeCase> {};

TEST_P(WaterPlungeTest, APlungingBodyIsBrakedByFourFifthsSlowedByDragAndKicksTheSurfaceDown) {
  // Buoyancy would add to the upward change and blur the brake's exact factor.
  water->pressureFactor = 0.0f;  // the brake alone
  const float speed = GetParam().speed;
  // Starts half a step's travel above y = 1.1, so that the first step carries it as far below. At
  // speed 3 a step is 0.05, from 1.125 to 1.075, which keeps the crossing away from a rounding
  // limit.
  engine::Rigidbody2D* body = Body({0.32f, 1.0f + 0.1f + speed / 60.0f * 0.5f}, {0, -speed});
  float before = 0.0f;
  const int frames = StepUntil(
      [&] {
        // Drag appears in the same step as the brake, so the last velocity seen without drag is
        // the entry velocity. From -3 the brake leaves -0.6.
        if (body->drag() == 0.0f) before = body->velocity().y;
        return body->drag() > 0.0f;
      },
      60);
  ASSERT_GE(frames, 0);
  EXPECT_FLOAT_EQ(body->drag(), 0.6f);
  EXPECT_NEAR(body->velocity().y, before * 0.2f, 1e-4f);
  // The x of the answer counts along the surface and is not a world position: (0.32 + 3) / 0.1 =
  // 33.2, cut to 33.
  const int index = static_cast<int>(water->GetWaterlinePoint(0.32f).x);
  EXPECT_EQ(index, 33);  // x 0.32 lies in column 33 of 60 across [-3, 3]
  const float kick = water->GetVelocities()[index];
  const engine::Rect box = body->GetComponent<engine::BoxCollider2D>()->bounds();  // with Box2D's skin
  // The strength is area times entry speed times 10, using the speed before the brake, and it is
  // capped at 1 before the ease. An area of 0.05 at speed 3 would give 1.5, hence the full kick.
  const float s = 1.0f * (box.width * box.height * std::fabs(before)) * 10.0f;
  EXPECT_NEAR(kick, -game::Ease::InQuint(std::min(s, 1.0f)), 1e-5f);
  if (GetParam().splash) {
    EXPECT_LT(kick, -0.1f);
  }
  // Ten points away the weight is 0. Both velocity checks rely on being made before the next
  // spring step, which would damp the kick and pass it on to the neighbours.
  EXPECT_EQ(water->GetVelocities()[index + 10], 0.0f);
  // Drag then slows it further on every step.
  const float v0 = body->velocity().y;
  Step();
  EXPECT_GT(body->velocity().y, v0);
}

INSTANTIATE_TEST_SUITE_P(Speeds, WaterPlungeTest,
                         ::testing::Values(PlungeCase{0.6f, false}, PlungeCase{3.0f, true}, PlungeCase{8.0f, true}),
                         [](const auto& info) { return "Tenths" + std::to_string(static_cast<int>(info.param.speed * 10.0f + 0.5f)); });

TEST_F(WaterBodyTest, ABodyLeavingUpwardIsBrakedByHalfAndLosesItsDrag) {
  water->pressureFactor = 0.0f;
  engine::Rigidbody2D* body = Body({0.32f, 1.2f}, {0, -3.0f});
  ASSERT_GE(StepUntil([&] { return body->drag() > 0.0f; }, 30), 0);
  Step(5);
  body->SetVelocity({0, 3.0f});
  auto* box = body->GetComponent<engine::BoxCollider2D>();
  const auto* trigger = water->GetComponent<engine::PolygonCollider2D>();
  float before = 0.0f;
  ASSERT_GE(StepUntil(
                [&] {
                  // Contact is tested first, so `before` keeps the last velocity measured inside
                  // and is not overwritten by the braked one.
                  if (!box->IsTouching(trigger)) return true;
                  before = body->velocity().y;
                  return false;
                },
                60),
            0);
  EXPECT_EQ(body->drag(), 0.0f);
  // Also catches a body that never touched the water during the wait, for which `before` would
  // still be 0.
  EXPECT_GT(before, 2.0f);
  // One step of drag 0.6 inside, then the brake of half.
  EXPECT_NEAR(body->velocity().y, before / (1.0f + 0.6f / 60.0f) * 0.5f, 2e-3f);
}

// Worked through for a height of 1, whose top is at 0.5: a body at 0.25 has depth 0.5 + 0.25 -
// 0.25 = 0.5, and one at -0.3 has 1.05, clamped to 1. The body sits inside the water from the
// start.
struct BuoyancyCase {
  float height;  // the water's, world units; its top edge is at y = height / 2
  float y;       // the body's
  float share;   // of pressureFactor
};

class WaterBuoyancyTest : public WorldTest, public ::testing::WithParamInterface<BuoyancyCase> {};

TEST_P(WaterBuoyancyTest, PushesUpFullyInTheDepthAndLessNearTheTop) {
  const BuoyancyCase& c = GetParam();
  engine::Physics2D::SetGravity({0, 0});
  Basin(-1.0f, 1.0f, -c.height * 0.5f);
  Water* water = MakeWater({0, 0}, {2, c.height});
  water->pressureFactor = 3.0f;
  engine::Rigidbody2D* body = Body({0.0f, c.y}, {0, 0}, 0.1f);
  // Two frames let the contact begin before the measurement starts. The push is then the gain in
  // velocity over 6 / 60 = 0.1 seconds, so a full share of 3 adds about 0.3.
  Step(2);
  const float y0 = body->position().y, v0 = body->velocity().y;
  Step(6);
  // The share depends on depth, so a body that had risen far would be measured against the wrong
  // expected value.
  ASSERT_LT(body->position().y - y0, 0.02f);  // still at about the depth measured
  EXPECT_NEAR((body->velocity().y - v0) / (6.0f / 60.0f), 3.0f * c.share, 0.05f);
}

// depth = top + 0.25 height - y, clamped to [0, 1].
INSTANTIATE_TEST_SUITE_P(Depths, WaterBuoyancyTest,
                         ::testing::Values(BuoyancyCase{3.0f, -1.0f, 1.0f}, BuoyancyCase{1.0f, -0.3f, 1.0f},
                                           BuoyancyCase{1.0f, 0.25f, 0.5f}, BuoyancyCase{1.0f, 0.05f, 0.7f}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(WaterBodyTest, ABallNodeGetsWaterFrictionAndDragOnEntryAndLosesThemOnExit) {
  engine::GameObject* go = engine::GameObject::Create("Player");
  go->transform()->SetPosition({0, 2.0f, 0});
  game::Player* ball = go->AddComponent<game::Player>();
  Step();
  ball->Activate();
  for (auto& node : ball->list_FrameElements) node->rigidBody2D->SetVelocity({0, -4.0f});
  water->pressureFactor = 0.0f;
  ASSERT_GE(StepUntil([&] { return ball->inWater; }, 120), 0);
  Step(10);
  int entered = 0;
  for (auto& node : ball->list_FrameElements) {
    // Drag marks the nodes the water has taken in; others may still be above it or have come in
    // too slowly. The count after the loop makes sure the friction check ran on at least three.
    if (node->rigidBody2D->drag() != 0.6f) continue;
    ++entered;
    EXPECT_FLOAT_EQ(node->circleCollider2D->friction(), 1.0f);
  }
  EXPECT_GE(entered, 3);
  for (auto& node : ball->list_FrameElements) node->rigidBody2D->SetVelocity({0, 8.0f});
  const auto* trigger = water->GetComponent<engine::PolygonCollider2D>();
  ASSERT_GE(StepUntil(
                [&] {
                  for (auto& node : ball->list_FrameElements)
                    if (node->circleCollider2D->IsTouching(trigger)) return false;
                  return true;
                },
                240),
            0);
  for (auto& node : ball->list_FrameElements) {
    // This 0.6 is the friction outside the water and has nothing to do with the equal drag value
    // inside it.
    EXPECT_FLOAT_EQ(node->circleCollider2D->friction(), 0.6f);
    EXPECT_FLOAT_EQ(node->rigidBody2D->drag(), 0.0f);
  }
}

TEST_F(WaterBodyTest, TheFlowSoundRisesWhileASpinningBallIsInWaterAndFadesOverOneSecond) {
  auto* source = water->gameObject()->AddComponent<engine::AudioSource>();
  water->aSrc_WaterFlow = source;
  water->pressureFactor = 0.0f;  // the ball stays where it is put
  source->SetVolume(0.0f);
  engine::GameObject* go = engine::GameObject::Create("Player");
  go->transform()->SetPosition({0, -0.5f, 0});
  game::Player* ball = go->AddComponent<game::Player>();
  Step();
  ball->Activate();
  ball->SetEffect_RightRotation(100.0f);
  ASSERT_GE(StepUntil([&] { return ball->inWater; }, 30), 0);
  Step(30);
  // The volume rises by 1 / 60 a frame, so 30 frames give 0.5. The wider tolerance allows for a
  // frame or two around the moment the ball counts as in the water.
  EXPECT_NEAR(source->volume(), 0.5f, 0.04f);
  Step(40);
  // Seventy frames would add up to more than 1, so this also shows the rise stopping at full
  // volume.
  EXPECT_FLOAT_EQ(source->volume(), 1.0f);
  // The ball stays in the water, so the end of the spin alone has to start the fade. It begins
  // from exactly 1, which allows the tight tolerance below.
  ball->isRightRotation = false;
  Step(30);
  EXPECT_NEAR(source->volume(), 0.5f, 1e-4f);
  Step(30);
  EXPECT_NEAR(source->volume(), 0.0f, 1e-4f);
}

TEST_F(WaterTest, AddRippleKicksOneInnerPointByAtMostItsStrength) {
  Basin(-0.2f, 0.2f, -1.0f);
  Water* water = MakeWater({0, 0}, {1, 2});  // 4 columns, 5 points
  for (int i = 0; i < 40; ++i) water->AddRipple();
  const std::vector<float>& v = water->GetVelocities();
  EXPECT_EQ(v.front(), 0.0f);
  EXPECT_EQ(v.back(), 0.0f);
  float total = 0.0f;
  for (float x : v) total += std::fabs(x);
  EXPECT_GT(total, 0.0f);
  // One ripple adds at most 38 / 60, about 0.633, so forty add at most about 25.3 whichever points
  // they hit. Absolute values are summed so that kicks of opposite sign on different points cannot
  // hide each other.
  EXPECT_LE(total, 40.0f * 38.0f / 60.0f);
}

}  // namespace
}  // namespace worldtest
