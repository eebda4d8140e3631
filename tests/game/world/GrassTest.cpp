// Procedural grass on a real edge collider: blade counts by density, roots on vertices at spread
// 0, the straight blade's rows, the same field for the same polyline (and the shared Random left
// on the seeded sequence), the push ahead of a ball moving right, and the relaxation.

#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/scenery/GrassProcedural.h"
#include "tests/game/world/PropsFixture.h"

namespace worldtest {
namespace {

using game::GrassProcedural;

// Builds grass on edge colliders and checks the generated blades, their mesh and the way they
// bend. The helper sets up the object and steps the world once, and that frame generates the
// blades, so a test gets a finished field back. Blades are described by stems, each naming the
// range of vertices it owns, while bends holds one entry per vertex. The bending tests put a ball
// into the field, step the world and read the bends through those ranges.
class GrassTest : public PropsWorldTest {
 protected:
  /// A grass object on `points`, built by its first frame.
  static GrassProcedural* Grass(const std::vector<Vector2>& points, float density = 1, float spread = 1,
                                Vector2 at = {}) {
    engine::GameObject* go = engine::GameObject::Create("Grass");
    go->transform()->SetPosition({at.x, at.y, 0});
    auto* edge = go->AddComponent<engine::EdgeCollider2D>();
    edge->SetPoints(points);
    // A trigger reports contact without blocking, so a ball can travel through the grass.
    edge->SetIsTrigger(true);
    go->AddComponent<engine::MeshFilter>();
    go->AddComponent<engine::MeshRenderer>();
    auto* grass = go->AddComponent<GrassProcedural>();
    grass->density = density;
    grass->spread = spread;
    // Density and spread must be set before this step, since the blades are generated during it.
    Step();
    return grass;
  }
  // Looks at the sideways part alone and ignores its sign; a field without bends gives 0.
  static float MaxBend(const GrassProcedural* g) {
    float most = 0;
    for (Vector2 b : g->bends()) most = std::max(most, std::fabs(b.x));
    return most;
  }
};

TEST_F(GrassTest, BladeCountFollowsTheDensity) {
  const struct {
    float density;
    size_t blades;
  } cases[] = {{1, 100}, {0, 10}, {-1, 10}, {2, 100}, {0.5f, 18}};
  // The path is one unit long, so the counts are blades per unit, and densities outside 0 to 1
  // count as the nearer end. The 18 at one half is no midpoint between 10 and 100: it fits a
  // spacing half-way between 0.1 and 0.01, as 1 / 0.055 is about 18.2.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.density);
    GrassProcedural* g = Grass({{0, 0}, {1, 0}}, c.density);
    EXPECT_EQ(g->stems().size(), c.blades);
    const engine::Mesh& mesh = *g->GetComponent<engine::MeshFilter>()->drawMesh();
    EXPECT_EQ(mesh.vertexCount(), static_cast<int>(g->bends().size()));
    EXPECT_EQ(mesh.tangents().size(), mesh.vertices().size());
    EXPECT_TRUE(mesh.TriangleError().empty()) << mesh.TriangleError();
    engine::Object::DestroyImmediate(g->gameObject());
  }
}

TEST_F(GrassTest, SamePolylineSameFieldAndTheRandomSequenceMovesOn) {
  const std::vector<Vector2> path{{-2, 0}, {0, 0.5f}, {2, 0}};
  engine::Random::InitState(777);
  const float untouched = engine::Random::value();
  // Rewinds the generator, so that without any draws during generation the next value would equal
  // the one just read.
  engine::Random::InitState(777);
  GrassProcedural* first = Grass(path);
  const float after = engine::Random::value();
  EXPECT_NE(after, untouched) << "generating draws from the shared generator";
  // The shared generator now stands elsewhere than it did for the first field, so equal vertices
  // show that its position has no influence on the result.
  GrassProcedural* second = Grass(path);
  const auto& a = first->generatedMesh()->vertices();
  const auto& b = second->generatedMesh()->vertices();
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << i;
  GrassProcedural* other = Grass({{-2, 0}, {2, 0}});
  EXPECT_NE(other->generatedMesh()->vertices().size(), 0u);
  EXPECT_NE(other->stems()[0].position, first->stems()[0].position) << "another point count, another seed";
}

TEST_F(GrassTest, SpreadZeroRootsEveryBladeOnAVertexAndStraightBladesStandUp) {
  const std::vector<Vector2> path{{0, 0}, {0.7f, 0.2f}, {1.5f, 0}};
  GrassProcedural* g = Grass(path, 1, 0);
  for (const auto& stem : g->stems()) {
    bool onVertex = false;
    for (Vector2 p : path) onVertex = onVertex || Vector2::Distance(p, stem.position) < 1e-6f;
    EXPECT_TRUE(onVertex) << stem.position.ToString();
  }
  // A straight blade: rows at 0, 0.45, 0.9 for length 0.5, along +y, normals pointing left.
  for (float t : {0.0f, 0.45f, 0.9f}) {
    // The result packs a point in x and y and its normal in z and w; at t = 0.9 the point is (0,
    // 0.45) and the normal (-1, 0).
    const engine::Vector4 p = GrassProcedural::GetStemPoint(0.5f, 0, t);
    EXPECT_NEAR(p.x, 0, 1e-6f);
    EXPECT_NEAR(p.y, 0.5f * t, 1e-6f);
    EXPECT_NEAR(p.z, -1, 1e-6f);
    EXPECT_NEAR(p.w, 0, 1e-6f);
  }
  // A curved one bows to the left of its direction half-way up.
  EXPECT_LT(GrassProcedural::GetStemPoint(0.5f, 0.1f, 0.5f).x, GrassProcedural::GetStemPoint(0.5f, 0.1f, 0).x + 0.5f);
}

TEST_F(GrassTest, BallMovingRightPushesTheBladesAheadThenTheyRelax) {
  ZeroGravity();
  GrassProcedural* g = Grass({{-3, 0}, {3, 0}}, 1);
  game::Player* ball = Ball({0, 0}, {3, 0});
  Step();
  const Vector2 c(ball->barycenter);
  bool pushedAhead = false;
  for (const auto& stem : g->stems()) {
    const float bend = g->bends()[static_cast<size_t>(stem.vertID_Src)].x;
    // The range includes both ends. A blade's vertices share one bend exactly, so it leans as a
    // whole.
    for (int i = stem.vertID_Src; i <= stem.vertID_Dest; ++i) EXPECT_EQ(g->bends()[static_cast<size_t>(i)].x, bend);
    const Vector2 offset = stem.position - c;
    // The two conditions leave gaps on purpose: blades within 0.05 of the ball's centre line, or
    // ahead at 0.4 to 0.5, are not judged, because they sit on the edge of the push.
    if (offset.x < -0.05f || offset.magnitude() > 0.5f) {
      EXPECT_EQ(bend, 0.0f) << "behind or out of reach";
    }
    if (offset.x > 0.05f && offset.magnitude() < 0.4f) {
      EXPECT_GT(bend, 0.0f) << "ahead: leans right";
      pushedAhead = true;
    }
  }
  EXPECT_TRUE(pushedAhead);
  ASSERT_EQ(g->generatedMesh()->uv2().size(), g->bends().size()) << "uploaded for the shader";

  // Taken away: every bend falls by 5 units a second.
  engine::Object::DestroyImmediate(ball->gameObject());
  // The new ball is 20 units up, far beyond the reach of 0.5, so nothing pushes the blades while
  // they relax.
  ball = Ball({0, 20}, {});
  const float start = MaxBend(g);
  ASSERT_GT(start, 0.1f);
  Step(3);
  // Three frames take off 3 * 5 / 60 = 0.25, so a bend of 0.4 would drop to 0.15; a smaller one
  // than 0.25 stops at zero and does not swing past it.
  EXPECT_NEAR(MaxBend(g), std::max(start - 3 * 5.0f / 60.0f, 0.0f), 1e-4f);
  Step(gamesupport::Frames(1));
  EXPECT_EQ(MaxBend(g), 0.0f);
}

TEST_F(GrassTest, OutsideARunTheBladesKeepTheirBend) {
  ZeroGravity();
  GrassProcedural* g = Grass({{-3, 0}, {3, 0}}, 1);
  // Set after the field is built and before the ball arrives. The ball is the same as in the
  // pushing test, so the state alone accounts for the blades staying upright.
  game::Globals::gameState = game::State::gameLoaded;
  Ball({0, 0}, {3, 0});
  Step(5);
  EXPECT_EQ(MaxBend(g), 0.0f);
}

TEST_F(GrassTest, PolylineOfOnePointIsOneLogLineAndNoBlades) {
  // Capturing has to begin before the helper runs, as the line is logged during the step inside
  // it.
  engine::LogCapture log;
  GrassProcedural* g = Grass({{0, 0}});
  EXPECT_TRUE(g->stems().empty());
  EXPECT_EQ(log.Count("Grass: GrassProcedural: the polyline has fewer than 2 points"), 1);
}

}  // namespace
}  // namespace worldtest
