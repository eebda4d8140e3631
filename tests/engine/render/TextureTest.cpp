// Texture: PNG files written and read back bit for bit, and every way loading can fail gives one
// log line naming the file instead of a crash.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace rendertest {
namespace {

using engine::Color32;
using engine::LogCapture;
using engine::Texture;

// Each test gets a fresh scratch directory, which TearDown deletes with everything in it. The
// process id in the name keeps test processes running at the same time from deleting each other's
// files.
class TextureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    dir = std::filesystem::temp_directory_path() / ("wobble_texture_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(TextureTest, PngRoundTripKeepsEveryPixel) {
  Texture t(3, 2, "Pattern");
  // Six pixels, row by row, so index 3 begins the second row. The blue pixel with alpha 0 would
  // lose its colour if saving or loading multiplied colour by alpha.
  const std::vector<Color32> pixels = {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0},
                                       {10, 20, 30, 40}, {200, 100, 50, 255}, {1, 2, 3, 4}};
  t.SetPixels(pixels);
  const std::string path = (dir / "pattern.png").string();
  ASSERT_TRUE(t.SavePng(path));
  auto loaded = Texture::Load(path);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->width(), 3);
  EXPECT_EQ(loaded->height(), 2);
  EXPECT_EQ(loaded->pixels(), pixels);
  // The name comes from the file, without folder or extension, not from the "Pattern" given to the
  // saved texture.
  EXPECT_EQ(loaded->name, "pattern");
  EXPECT_EQ(loaded->GetPixel(0, 1), (Color32{10, 20, 30, 40}));  // rows from the top
}

TEST_F(TextureTest, UnreadableFilesAreReportedByName) {
  const std::string missing = (dir / "missing.png").string();
  const std::string garbage = (dir / "garbage.png").string();
  std::ofstream(garbage) << "this is not an image";
  for (const std::string& path : {missing, garbage}) {
    // A new capture for each path, so the count below covers this one load.
    LogCapture log;
    EXPECT_EQ(Texture::Load(path), nullptr);
    EXPECT_EQ(log.Count(path), 1) << path;
  }
  LogCapture log;
  // Saving does not create missing folders: it returns false and logs once.
  EXPECT_FALSE(Texture(2, 2).SavePng((dir / "no" / "such" / "dir.png").string()));
  EXPECT_EQ(log.Count("dir.png"), 1);
}

TEST_F(TextureTest, PixelAccessStaysInsideTheImage) {
  Texture t(2, 2, "Small");
  t.SetPixel(1, 0, {9, 9, 9, 9});
  t.SetPixel(5, 5, {1, 1, 1, 1});  // ignored
  EXPECT_EQ(t.GetPixel(7, -3), (Color32{9, 9, 9, 9}));  // clamped to (1, 0)
  const uint64_t revision = t.revision();
  LogCapture log;
  // Three pixels cannot fill a 2 x 2 image, so the call is refused with one log line holding the
  // texture's name, and the pixel count stays 4.
  t.SetPixels(std::vector<Color32>(3));
  EXPECT_EQ(log.Count("Small"), 1);
  EXPECT_EQ(t.pixels().size(), 4u);
  t.Apply();
  EXPECT_GT(t.revision(), revision);
}

}  // namespace
}  // namespace rendertest
