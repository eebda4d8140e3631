#include <gtest/gtest.h>

#include <string>

#include "engine/render/Texture.h"
#include "game/scenery/AppIcon.h"

using game::AppIcon;

namespace {

// Every size is drawn, not scaled: a transparent ground outside the tile, the orange ball in the
// middle, the blue tile between, and edge pixels that keep the tile's colour at partial alpha
// (drawn onto a transparent ground, they would darken unless the alpha is undone).
TEST(AppIcon, EverySizeIsTheBallOnATileWithCleanEdges) {
  for (int size : {16, 48, 512}) {
    SCOPED_TRACE(size);
    const auto icon = AppIcon::Draw(size);
    ASSERT_EQ(icon->width(), size);
    ASSERT_EQ(icon->height(), size);
    EXPECT_EQ(icon->GetPixel(0, 0).a, 0);
    EXPECT_EQ(icon->GetPixel(size - 1, size - 1).a, 0);
    const engine::Color32 ball = icon->GetPixel(size / 2, size * 7 / 10);  // below the eyes
    EXPECT_EQ(ball.a, 255);
    EXPECT_GT(ball.r, 200);
    EXPECT_LT(ball.b, 100);
    const engine::Color32 tile = icon->GetPixel(size / 2, size * 7 / 100);  // above the glow, inside the tile
    EXPECT_EQ(tile.a, 255);
    EXPECT_GT(tile.b, tile.r);
    int partial = 0;
    for (int x = 0; x < size; ++x) {
      const engine::Color32 p = icon->GetPixel(x, size / 2);  // across the tile's left and right rims
      if (p.a == 0 || p.a == 255 || x > size / 4) continue;
      ++partial;
      EXPECT_NEAR(p.b, tile.b, 12) << "x " << x << " alpha " << int(p.a);
    }
    EXPECT_GT(partial, 0) << "the rim is anti-aliased";
  }
}

TEST(AppIcon, ScalableIconIsTheSameShapes) {
  const std::string svg = AppIcon::Svg();
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("viewBox=\"0 0 256 256\""), std::string::npos);
  size_t paths = 0;
  for (size_t at = svg.find("<path"); at != std::string::npos; at = svg.find("<path", at + 1)) ++paths;
  EXPECT_EQ(paths, AppIcon::Layers().size());
  EXPECT_NE(svg.find("fill=\"#f5753"), std::string::npos) << "the ball's orange";
  EXPECT_EQ(svg.find("nan"), std::string::npos);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

}  // namespace
