// The glow recolours its own copy of the authored mesh, and only when the colour or the radius
// changed.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "game/scenery/GlowMesh.h"

namespace {

using engine::Color;
using engine::Vector2;
using game::GlowMesh;

// Each test starts from a reset engine with one white three-vertex mesh, held both by the fixture
// and by the glow's MeshFilter, so a write that leaked into the shared asset would show up in
// shared.
class GlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::Engine::Get().scenes().SetActiveScene(engine::Engine::Get().scenes().CreateScene("Main"));
    shared = std::make_shared<engine::Mesh>("Disc");
    shared->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    shared->SetTriangles({0, 1, 2});
    shared->SetColor(Color::white());
    engine::GameObject* go = engine::GameObject::Create("Glow");
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(shared);
    glow = go->AddComponent<GlowMesh>();
  }
  void TearDown() override { engine::Engine::Reset(); }
  // Reads the mesh the filter draws, which after a write must differ from shared.
  const engine::Mesh& Drawn() const { return *glow->GetComponent<engine::MeshFilter>()->drawMesh(); }

  std::shared_ptr<engine::Mesh> shared;
  GlowMesh* glow = nullptr;
};

TEST_F(GlowTest, WritesColourAndRadiusIntoItsOwnMeshOnlyOnChange) {
  EXPECT_EQ(glow->writeCount(), 0) << "the defaults equal the last written values";
  glow->color = Color(1, 0.5f, 0, 0.4f);
  glow->radius = 0.3f;
  engine::Engine::Get().Step();
  ASSERT_EQ(glow->writeCount(), 1);
  EXPECT_EQ(Drawn().colors(), std::vector<Color>(3, Color(1, 0.5f, 0, 0.4f)));
  // The radius travels in x of the second UV set, the same for all three vertices; y is 2 though
  // the test sets only the radius.
  EXPECT_EQ(Drawn().uv2(), std::vector<Vector2>(3, Vector2(0.3f, 2)));
  EXPECT_EQ(shared->colors(), std::vector<Color>(3, Color::white())) << "the shared asset is untouched";

  engine::Engine::Get().Step(5);
  EXPECT_EQ(glow->writeCount(), 1) << "a steady glow is not rewritten";
}

// Calls ChangeMeshColor directly, without stepping frames, so each count comes from exactly one
// call.
TEST_F(GlowTest, EachKindOfChangeRewrites) {
  struct Change {
    const char* what;
    void (*apply)(GlowMesh&);
  };
  const Change changes[] = {
      {"alpha", [](GlowMesh& g) { g.color.a = 0.2f; }},
      {"red", [](GlowMesh& g) { g.color.r = 0.9f; }},
      {"radius", [](GlowMesh& g) { g.radius = 0.5f; }},
  };
  // Changes pile up on one glow, so the count is a running total: 1, 2, then 3.
  int expected = 0;
  for (const Change& c : changes) {
    c.apply(*glow);
    glow->ChangeMeshColor();
    EXPECT_EQ(glow->writeCount(), ++expected) << c.what;
  }
  // Alpha is still 0.2 from the first change; 0.200001 is a different float, so an exact
  // comparison would write a fourth time.
  glow->color.a += 1e-6f;  // below the colour tolerance
  glow->ChangeMeshColor();
  EXPECT_EQ(glow->writeCount(), expected);
}

}  // namespace
