// Content describes what the render layer draws: components with their fields, and assets by
// content path (a material file, an image as a sprite) or inline. Built through the engine's one
// content path and drawn, so what a prefab says is what the player sees.

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/reflect/AssetDatabase.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/reflect/CoreTypes.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/RenderFixture.h"

namespace rendertest {
namespace {

using engine::AssetDatabase;
using engine::Color32;
using engine::ContentLoader;
using engine::LogCapture;

// Fixture for content tests. Each test gets its own content directory on disk, set as the root
// that content paths such as "textures/leaf.png" are resolved against. A test writes assets there,
// builds a prefab from JSON into the scene RenderTest made, then reads either the drawn pixels or
// the captured log.
class ContentTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    engine::RegisterCoreTypes(engine::TypeRegistry::Get());
    engine::RegisterRenderTypes(engine::TypeRegistry::Get());
    // The process id keeps test processes running at the same time from writing to, or deleting,
    // each other's files.
    root = std::filesystem::temp_directory_path() / ("wobble_render_content_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "materials");
    std::filesystem::create_directories(root / "textures");
    AssetDatabase::Get().SetContentRoot(root);
  }
  void TearDown() override {
    // The renderer and the scene go first, and only then the files their content came from.
    RenderTest::TearDown();
    std::filesystem::remove_all(root);
  }
  void Write(const std::string& path, const std::string& text) {
    // The stream is a temporary, so the file is flushed and closed when the statement ends and can
    // be loaded on the next line. It creates no directories; SetUp has made the two in use.
    std::ofstream(root / path) << text;
  }
  std::filesystem::path root;
};

TEST_F(ContentTest, PrefabsDescribeShapesSpritesAndMaterials) {
  engine::Texture green(64, 64);
  green.SetPixels(std::vector<Color32>(64 * 64, Color32{0, 200, 0, 255}));
  ASSERT_TRUE(green.SavePng((root / "textures/leaf.png").string()));
  Write("materials/Tint.json", R"({"shader": "Default", "colors": {"_Color": "#0000ff"}})");

  LogCapture log;
  ContentLoader::BuildPrefab(nlohmann::json::parse(R"({
    "name": "Icon",
    "children": [
      {"name": "Star", "position": [2, 0, 0], "components": [
        {"type": "VectorShape", "shape": "Star", "radius": 1.5, "innerRadius": 0.9, "color": "#ff0000",
         "sortingOrder": 2}]},
      {"name": "Leaf", "position": [-3, 0, 0], "scale": [0.5, 0.5, 1], "components": [
        {"type": "SpriteRenderer", "sprite": "textures/leaf.png"}]},
      {"name": "Panel", "components": [
        {"type": "MeshFilter", "mesh": {"vertices": [[-1, 1], [5, 1], [5, -1], [-1, -1]], "triangles": [0, 1, 2, 0, 2, 3]}},
        {"type": "MeshRenderer", "material": "materials/Tint.json"}]}
    ]})"),
                             "test/Icon.json");
  // The message is only evaluated when the check fails, so front() is never called on an empty
  // log.
  EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
  const Frame f = Render();
  EXPECT_TRUE(ColorNear(PixelAtWorld(f, {2, 0, 0}), Color32{255, 0, 0, 255}));   // the star, on top by order
  // The panel spans x -1 to 5 and the star reaches at most 2 + 1.5 = 3.5, so at 4.5 only the panel
  // is there.
  EXPECT_TRUE(ColorNear(PixelAtWorld(f, {4.5f, 0, 0}), Color32{0, 0, 255, 255})); // the panel's material
  EXPECT_TRUE(ColorNear(PixelAtWorld(f, {-3, 0, 0}), Color32{0, 200, 0, 255}));   // the picture
  // 64 px make 0.64 units, 0.32 after the scale, so the leaf ends 0.16 above its centre and 0.3 is
  // already background.
  EXPECT_TRUE(ColorNear(PixelAtWorld(f, {-3, 0.3f, 0}), kBackground));           // 64 px at 100 px per unit, halved
}

// Both components are wrong in different ways, and both must be reported from one build: the first
// error may not stop the loader from reaching the second.
TEST_F(ContentTest, BadContentNamesTheField) {
  LogCapture log;
  ContentLoader::BuildPrefab(nlohmann::json::parse(R"({
    "name": "Broken", "components": [
      {"type": "VectorShape", "shape": "Hexagon"},
      {"type": "Camera", "targetTexture": {"width": 0, "height": 4}}]})"),
                             "test/Broken.json");
  EXPECT_TRUE(log.Contains("shape")) << (log.lines().empty() ? "" : log.lines().front().text);
  EXPECT_TRUE(log.Contains("Hexagon"));
  EXPECT_TRUE(log.Contains("targetTexture"));
  EXPECT_TRUE(log.Contains("render texture"));
}

}  // namespace
}  // namespace rendertest
