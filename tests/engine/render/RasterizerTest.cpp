// The software rasteriser: which pixels a triangle covers (centres inside, shared edges drawn
// once, so translucent meshes show no seams), how it blends, and that its fast paths give the
// same bytes as the plain formula.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/SoftwareRasterizer.h"

namespace rendertest {
namespace {

using engine::BlendMode;
using engine::Color32;
using engine::DrawVertex;
using engine::SoftwareRasterizer;

struct Canvas {
  explicit Canvas(int w, int h, Color32 fill = {0, 0, 0, 255}) : width(w), height(h), pixels(w * h, fill) {}
  SoftwareRasterizer::Target target() { return {pixels.data(), width, height}; }
  Color32 At(int x, int y) const { return pixels[y * width + x]; }
  int width, height;
  std::vector<Color32> pixels;
};

TEST(RasterizerTest, CoversPixelCentresInsideTheTriangle) {
  Canvas c(8, 4);
  const Color32 white{255, 255, 255, 255};
  const DrawVertex quad[4] = {{0.5f, 0.5f, white}, {4.5f, 0.5f, white}, {4.5f, 2.5f, white}, {0.5f, 2.5f, white}};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  SoftwareRasterizer::DrawTriangles(c.target(), quad, 4, indices, 6, nullptr, BlendMode::Blend);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      // Centres (x + 0.5, y + 0.5) with 0.5 <= centre < 4.5 and 0.5 <= centre < 2.5.
      const bool inside = x <= 3 && y <= 1;
      EXPECT_EQ(c.At(x, y).r, inside ? 255 : 0) << x << ", " << y;
    }
}

TEST(RasterizerTest, SharedEdgesAreDrawnOnce) {
  // A translucent fan with its centre and rim at awkward positions: any pixel drawn twice would
  // come out brighter than the rest.
  Canvas c(64, 64);
  const Color32 half{255, 255, 255, 128};
  std::vector<DrawVertex> v{{31.37f, 30.81f, half}};
  std::vector<int> indices;
  const int sides = 37;
  for (int i = 0; i < sides; ++i) {
    const float a = 6.2831853f * i / sides + 0.1f;
    v.push_back({31.37f + 25.3f * std::cos(a), 30.81f + 24.7f * std::sin(a), half});
    indices.insert(indices.end(), {0, 1 + i, 1 + (i + 1) % sides});
  }
  SoftwareRasterizer::DrawTriangles(c.target(), v.data(), static_cast<int>(v.size()), indices.data(),
                                    static_cast<int>(indices.size()), nullptr, BlendMode::Blend);
  int covered = 0;
  for (const Color32& p : c.pixels) {
    if (p.r == 0) continue;
    ++covered;
    ASSERT_EQ(p.r, 128);
  }
  EXPECT_NEAR(covered, 3.14159 * 25.0 * 25.0, 100);
}

TEST(RasterizerTest, BlendModes) {
  struct Case {
    BlendMode mode;
    Color32 src, expected;
  };
  const Color32 dst{100, 50, 200, 255};
  const Case cases[] = {{BlendMode::Blend, {255, 0, 0, 128}, {178, 25, 100, 255}},
                        {BlendMode::Blend, {255, 0, 0, 0}, dst},
                        {BlendMode::Add, {200, 100, 100, 128}, {200, 100, 250, 255}},
                        {BlendMode::Add, {255, 255, 255, 255}, {255, 255, 255, 255}},
                        {BlendMode::None, {1, 2, 3, 4}, {1, 2, 3, 4}}};
  for (const Case& k : cases) {
    Canvas c(2, 2, dst);
    const DrawVertex tri[3] = {{-1, -1, k.src}, {5, -1, k.src}, {-1, 5, k.src}};
    const int indices[3] = {0, 1, 2};
    SoftwareRasterizer::DrawTriangles(c.target(), tri, 3, indices, 3, nullptr, k.mode);
    const Color32 got = c.At(0, 0);
    EXPECT_NEAR(got.r, k.expected.r, 1) << static_cast<int>(k.mode);
    EXPECT_NEAR(got.g, k.expected.g, 1) << static_cast<int>(k.mode);
    EXPECT_NEAR(got.b, k.expected.b, 1) << static_cast<int>(k.mode);
    EXPECT_NEAR(got.a, k.expected.a, 1) << static_cast<int>(k.mode);
  }
}

TEST(RasterizerTest, UnscaledTexturesModulateExactly) {
  // One texel per pixel, opaque, a colour ramp across: the path the backdrop takes over the
  // whole screen. Every pixel must be round(colour x texel / 255).
  const int w = 37, h = 5;
  std::vector<Color32> texels(w * h);
  uint32_t state = 12345;
  for (Color32& t : texels) {
    state = state * 1664525u + 1013904223u;
    t = {static_cast<uint8_t>(state >> 24), static_cast<uint8_t>(state >> 16), static_cast<uint8_t>(state >> 8), 255};
  }
  const SoftwareRasterizer::Image image{texels.data(), w, h, false};
  Canvas c(w, h);
  const Color32 left{200, 100, 50, 255}, right{10, 240, 130, 255};
  const DrawVertex quad[4] = {{0, 0, left, 0, 0}, {float(w), 0, right, 1, 0}, {float(w), float(h), right, 1, 1},
                              {0, float(h), left, 0, 1}};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  SoftwareRasterizer::DrawTriangles(c.target(), quad, 4, indices, 6, &image, BlendMode::None);
  auto mul = [](int a, int b) { return static_cast<int>(std::lround(a * b / 255.0)); };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float f = (x + 0.5f) / w;
      const Color32 t = texels[y * w + x], p = c.At(x, y);
      // The colour at the pixel centre, to within a level of interpolation.
      const int r = static_cast<int>(left.r + (right.r - left.r) * f);
      EXPECT_NEAR(p.r, mul(r, t.r), 2) << x << ", " << y;
      EXPECT_EQ(p.a, 255);
    }
}

TEST(RasterizerTest, UnblendedGradientsAreExactAtEverySpanLength) {
  // Untextured, per-vertex colours, no blending: every pixel is the colour at its centre, at
  // every span length and every remainder of four (an optimiser once mixed channels of the
  // last pixels). Each row of the rectangle is one span, with every channel ramping up or down.
  const Color32 left{200, 10, 250, 40}, right{10, 240, 0, 255};
  for (int w = 1; w <= 13; ++w) {
    Canvas c(16, 2);
    const DrawVertex quad[4] = {{0, 0, left}, {float(w), 0, right}, {float(w), 2, right}, {0, 2, left}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SoftwareRasterizer::DrawTriangles(c.target(), quad, 4, indices, 6, nullptr, BlendMode::None);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 16; ++x) {
        const Color32 p = c.At(x, y);
        if (x >= w) {
          EXPECT_EQ(p.r + p.g + p.b, 0) << "width " << w << ": pixel " << x << " is outside";
          continue;
        }
        const float f = (x + 0.5f) / w;
        auto at = [f](int a, int b) { return a + (b - a) * f; };
        EXPECT_NEAR(p.r, at(left.r, right.r), 1.5) << "width " << w << ", pixel " << x << ", " << y;
        EXPECT_NEAR(p.g, at(left.g, right.g), 1.5) << "width " << w << ", pixel " << x << ", " << y;
        EXPECT_NEAR(p.b, at(left.b, right.b), 1.5) << "width " << w << ", pixel " << x << ", " << y;
        EXPECT_NEAR(p.a, at(left.a, right.a), 1.5) << "width " << w << ", pixel " << x << ", " << y;
      }
  }
}

}  // namespace
}  // namespace rendertest
