// A screenshot is the frame as drawn, written as a PNG: a small scene (the gradient backdrop and
// a shape) rendered headless, saved, read back from the file and checked at known places.

#include <filesystem>

#include <unistd.h>

#include "engine/render/BackgroundShader.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/RenderFixture.h"

namespace rendertest {
namespace {

using engine::Color;
using engine::Color32;

using ScreenshotTest = RenderTest;

TEST_F(ScreenshotTest, PngHoldsTheFrameAsDrawn) {
  auto sky = std::make_shared<engine::Material>("Background", "Sky");
  sky->SetColor("_Color1", Color(0.98f, 0.80f, 0.55f));
  sky->SetColor("_Color2", Color(0.35f, 0.30f, 0.65f));
  sky->SetFloat("_NoiseAlpha", 0);
  MeshObject("Backdrop", Quad(5.0f * kWidth / kHeight, 5), sky, {0, 0, 5});
  auto* star = Circle("Star", {0, 0, 0}, 2, Color(1, 0.85f, 0.1f, 1));
  star->shape = engine::ShapeKind::Star;
  star->innerRadius = 1;
  renderer->RenderFrame();

  const auto path = std::filesystem::temp_directory_path() / ("wobble_shot_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(renderer->SaveScreenshot(path.string()));
  auto png = engine::Texture::Load(path.string());
  std::filesystem::remove(path);
  ASSERT_NE(png, nullptr);
  ASSERT_EQ(png->width(), kWidth);
  ASSERT_EQ(png->height(), kHeight);

  const float aspect = static_cast<float>(kWidth) / kHeight;
  auto backdrop = [&](int x, int y) {
    const engine::Vector2 uv{(x + 0.5f) / kWidth, 1 - (y + 0.5f) / kHeight};
    return Color32::From(engine::BackgroundShader::Evaluate(*sky, uv, aspect));
  };
  EXPECT_TRUE(ColorNear(png->GetPixel(kWidth / 2, kHeight / 2), Color32{255, 217, 26, 255}));  // the star
  EXPECT_TRUE(ColorNear(png->GetPixel(kWidth / 2, kHeight / 2 - 33), Color32{255, 217, 26, 255}));  // top tip
  EXPECT_FALSE(ColorNear(png->GetPixel(kWidth / 2 + 10, kHeight / 2 - 33), Color32{255, 217, 26, 255}, 40));
  for (auto [x, y] : {std::pair{10, 5}, {kWidth / 2, kHeight - 4}, {kWidth - 20, kHeight / 2}})
    EXPECT_TRUE(ColorNear(png->GetPixel(x, y), backdrop(x, y), 4)) << x << ", " << y;
  for (const Color32& p : png->pixels()) ASSERT_EQ(p.a, 255);  // a screenshot is opaque
}

}  // namespace
}  // namespace rendertest
