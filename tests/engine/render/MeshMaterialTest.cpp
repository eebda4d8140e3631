// Meshes, materials and the per-renderer copies: what content and game code rely on when they
// change a mesh or a material on one object and expect the shared asset to stay as it was.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

namespace rendertest {
namespace {

using engine::Color;
using engine::Material;
using engine::Mesh;
using engine::Vector3;
using engine::Vector4;
using nlohmann::json;

// Needs no renderer: the tests ask drawMesh() and drawMaterial() what would be drawn instead of
// reading pixels. The scene is there for the tests that create GameObjects, and the reset on both
// sides keeps objects from leaking between tests.
class MeshMaterialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::Engine::Get().scenes().CreateScene("Main");
  }
  void TearDown() override { engine::Engine::Reset(); }
};

TEST_F(MeshMaterialTest, BoundsFollowTheVertices) {
  Mesh m;
  // The box runs from (-1, -2, -1) to (3, 2, 1). Its centre is the midpoint (1, 0, 0), and extents
  // are half the size (4, 4, 2), so (2, 2, 1).
  m.SetVertices({{-1, 2, 0}, {3, -2, 1}, {0, 0, -1}});
  EXPECT_EQ(m.bounds().center, Vector3(1, 0, 0));
  EXPECT_EQ(m.bounds().extents, Vector3(2, 2, 1));
  m.Clear();
  EXPECT_EQ(m.vertexCount(), 0);
  // An empty mesh has zero bounds, not those of the vertices it held before.
  EXPECT_EQ(m.bounds().extents, Vector3());
}

TEST_F(MeshMaterialTest, TrianglesMustStayInsideTheVertices) {
  struct Case {
    std::vector<int> triangles;
    const char* error;  // fragment of the error, or "" when drawable
  };
  const Case cases[] = {{{0, 1, 2}, ""},
                        {{0, 1, 3}, "index 3 (at 2) is past its 3 vertices"},
                        {{0, -1, 2}, "index -1"},
                        {{0, 1}, "not a multiple of 3"}};
  for (const Case& c : cases) {
    Mesh m;
    m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // SetTriangles takes a bad list without complaint; the fault shows only when TriangleError()
    // is asked. With three vertices the valid indices are 0 to 2.
    m.SetTriangles(c.triangles);
    // The drawable case needs an exact comparison, because searching for an empty fragment would
    // succeed in any message.
    if (*c.error == '\0') EXPECT_EQ(m.TriangleError(), "");
    else EXPECT_NE(m.TriangleError().find(c.error), std::string::npos) << m.TriangleError();
  }
}

TEST_F(MeshMaterialTest, MeshFromJsonNamesTheBadField) {
  std::string error;
  // Vertices may leave out z, and one colour list may mix hex strings with arrays of three or four
  // numbers.
  auto mesh = Mesh::FromJson(json::parse(R"({"name": "Tri", "vertices": [[0, 0], [1, 0, 2], [0, 1]],
      "triangles": [0, 1, 2], "uv": [[0, 0], [1, 0], [0, 1]], "colors": ["#ff0000", [0, 1, 0], [0, 0, 1, 0.5]]})"),
                             error);
  ASSERT_NE(mesh, nullptr) << error;
  EXPECT_EQ(mesh->name, "Tri");
  EXPECT_EQ(mesh->vertices()[1], Vector3(1, 0, 2));
  EXPECT_EQ(mesh->colors()[2], Color(0, 0, 1, 0.5f));

  // Each text must yield no mesh at all and an error naming the field. Entries are counted from 0,
  // so the "x" after one good vertex is at index 1.
  const std::pair<const char*, const char*> bad[] = {
      {R"({"vertices": [[0, 0], "x"]})", "\"vertices\": bad entry at index 1"},
      {R"({"vertices": [[0, 0], [1, 0], [0, 1]], "triangles": [0, 1, 5]})", "\"triangles\": triangle index 5"},
      {R"({"colors": ["#zz"]})", "\"colors\""},
      {R"([1, 2])", "JSON object"}};
  for (const auto& [text, fragment] : bad) {
    // Cleared so that a message left from the previous case cannot satisfy the search.
    error.clear();
    EXPECT_EQ(Mesh::FromJson(json::parse(text), error), nullptr) << text;
    EXPECT_NE(error.find(fragment), std::string::npos) << error;
  }
}

TEST_F(MeshMaterialTest, ParametersByKindWithFallbacks) {
  Material m("Background", "Sky");
  m.SetColor("_Color1", Color(0.1f, 0.2f, 0.3f, 0.4f));
  m.SetFloat("_Zoom", 2);
  EXPECT_EQ(m.GetVector("_Color1"), Vector4(0.1f, 0.2f, 0.3f, 0.4f));  // colours and vectors share a slot
  // The name exists but holds a colour, so a float lookup treats it as missing and returns the
  // caller's fallback, -1.
  EXPECT_EQ(m.GetFloat("_Color1", -1), -1);                           // floats do not
  EXPECT_EQ(m.GetFloat("_Zoom"), 2);
  EXPECT_EQ(m.GetFloat("_Missing"), 0);
  EXPECT_EQ(m.GetColor("_Missing"), Color::clear());
  // The white default belongs to color() alone; GetColor on an unset name gives clear, as the line
  // above shows.
  EXPECT_EQ(m.color(), Color::white());  // "_Color" unset reads white
  EXPECT_TRUE(m.HasProperty("_Zoom"));
  EXPECT_FALSE(m.HasProperty("_Brightness"));

  // The clone keeps the shader and takes its own parameters: setting its zoom to 3 leaves the
  // original at 2. The suffix in the name tells the two apart.
  auto copy = m.Clone();
  copy->SetFloat("_Zoom", 3);
  EXPECT_EQ(m.GetFloat("_Zoom"), 2);
  EXPECT_EQ(copy->shaderName(), "Background");
  EXPECT_EQ(copy->name, "Sky (Instance)");
}

TEST_F(MeshMaterialTest, RendererMaterialIsAPrivateCopyMadeOnce) {
  auto shared = std::make_shared<Material>("Default", "Skin");
  shared->SetColor(Color::red());
  auto* a = engine::GameObject::Create("A")->AddComponent<engine::MeshRenderer>();
  auto* b = engine::GameObject::Create("B")->AddComponent<engine::MeshRenderer>();
  a->SetSharedMaterial(shared);
  b->SetSharedMaterial(shared);

  // The first call to material() makes the copy, and from then on this renderer draws with it.
  // Renderer b never asks, so it stays on the shared material. Code that only wants to read should
  // use sharedMaterial(), which makes no copy.
  Material* own = a->material();
  EXPECT_EQ(a->material(), own);  // made once
  own->SetColor(Color::blue());
  EXPECT_EQ(shared->color(), Color::red());
  EXPECT_EQ(a->sharedMaterial(), shared);
  EXPECT_EQ(a->drawMaterial(), own);
  EXPECT_EQ(b->drawMaterial(), shared.get());
  // Giving a new shared material drops the copy.
  a->SetSharedMaterial(shared);
  // Passing the same material again is enough to drop the copy, so the blue set on it is gone from
  // what a draws. The pointer in own is not used after this.
  EXPECT_EQ(a->drawMaterial(), shared.get());
}

TEST_F(MeshMaterialTest, MeshFilterCopiesTheSharedMeshOnFirstAccess) {
  auto shared = std::make_shared<Mesh>("Glow");
  shared->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  auto* filter = engine::GameObject::Create("Star")->AddComponent<engine::MeshFilter>();
  filter->SetSharedMesh(shared);
  // Same rule as for materials: mesh() copies once, later calls return that copy, and drawMesh()
  // prefers it.
  Mesh* own = filter->mesh();
  EXPECT_NE(own, shared.get());
  EXPECT_EQ(filter->mesh(), own);
  own->SetColor(Color::green());
  // The shared mesh never had colours, so its list must still be empty after the copy was
  // coloured.
  EXPECT_TRUE(shared->colors().empty());
  EXPECT_EQ(filter->drawMesh(), own);
}

TEST_F(MeshMaterialTest, MaterialFromJsonLoadsEveryKind) {
  std::vector<std::string> asked;
  // Stands in for the asset lookup: it records each path and returns a blank 4 x 4 texture, so no
  // image file is needed.
  auto resolve = [&](const std::string& path) {
    asked.push_back(path);
    return std::make_shared<engine::Texture>(4, 4, path);
  };
  std::string error;
  auto m = Material::FromJson(json::parse(R"({"name": "Sky", "shader": "Background",
      "floats": {"_Zoom": 1.5}, "colors": {"_Color1": "#336699", "_Color2": [1, 0, 0]},
      "vectors": {"_SkewParams": [1, 2, 3, 4]}, "textures": {"_NoiseTex": "textures/noise.png"}})"),
                              error, resolve);
  ASSERT_NE(m, nullptr) << error;
  EXPECT_EQ(m->shaderName(), "Background");
  EXPECT_EQ(m->GetFloat("_Zoom"), 1.5f);
  EXPECT_EQ(m->GetColor("_Color2"), Color::red());
  EXPECT_EQ(m->GetVector("_SkewParams"), Vector4(1, 2, 3, 4));
  // The resolver is called exactly once, with the path as written in the JSON.
  EXPECT_EQ(asked, std::vector<std::string>{"textures/noise.png"});
  ASSERT_NE(m->GetTexture("_NoiseTex"), nullptr);

  // Errors inside a group name the group and the parameter, as in "floats._Zoom"; a group of the
  // wrong type is named alone. None of these cases has textures, so no resolver is passed.
  const std::pair<const char*, const char*> bad[] = {{R"({"shader": 3})", "\"shader\""},
                                                     {R"({"floats": {"_Zoom": "big"}})", "\"floats._Zoom\""},
                                                     {R"({"colors": {"_Color": [1]}})", "\"colors._Color\""},
                                                     {R"({"vectors": 7})", "\"vectors\": not an object"}};
  for (const auto& [text, fragment] : bad) {
    error.clear();
    EXPECT_EQ(Material::FromJson(json::parse(text), error), nullptr) << text;
    EXPECT_NE(error.find(fragment), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace rendertest
