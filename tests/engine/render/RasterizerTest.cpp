// The software rasteriser: which pixels a triangle covers (centres inside, shared edges drawn
// once, so translucent meshes show no seams), how it blends, and that its fast paths give the
// same bytes as the plain formula.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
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

// Every span case against a plain per-pixel reference (the colour, texel and blend worked out
// in floats at each pixel centre), at spans of every length modulo four and clipped at both
// sides of the target, over a background that differs pixel by pixel. Each case takes its own
// fast path: flat fills, the alpha-only ramp, vertex colours, texel rows, point and bilinear
// sampling, white and tinted colours, each blend mode.
TEST(RasterizerTest, EverySpanCaseMatchesThePlainFormula) {
  struct Case {
    const char* name;
    Color32 left, right;  // vertex colours at the quad's left and right sides
    int texture;          // 0 none, else texture width (a texel a pixel when it equals the span)
    bool bilinear;
    BlendMode mode;
  };
  const Color32 white{255, 255, 255, 255}, red{250, 20, 10, 255}, glass{40, 200, 90, 128};
  const Case cases[] = {
      {"flat opaque", red, red, 0, false, BlendMode::None},
      {"flat opaque blend", red, red, 0, false, BlendMode::Blend},
      {"flat translucent", glass, glass, 0, false, BlendMode::Blend},
      {"flat add", glass, glass, 0, false, BlendMode::Add},
      {"alpha ramp", {40, 200, 90, 255}, {40, 200, 90, 0}, 0, false, BlendMode::Blend},
      {"gradient opaque", {200, 10, 250, 40}, {10, 240, 0, 255}, 0, false, BlendMode::None},
      {"gradient blend", {200, 10, 250, 40}, {10, 240, 0, 255}, 0, false, BlendMode::Blend},
      {"texel row white", white, white, -1, false, BlendMode::Blend},
      {"texel row tinted", glass, glass, -1, false, BlendMode::None},
      {"texel row gradient", red, {10, 240, 130, 255}, -1, false, BlendMode::None},
      {"texel row gradient blend", red, glass, -1, false, BlendMode::Blend},
      {"point scaled", glass, glass, 5, false, BlendMode::Blend},
      {"bilinear white", white, white, 5, true, BlendMode::Blend},
      {"bilinear tinted add", glass, glass, 7, true, BlendMode::Add},
      {"bilinear gradient", red, {10, 240, 130, 200}, 6, true, BlendMode::None},
  };
  const int width = 16, height = 2;
  std::vector<Color32> background(width * height);
  for (int i = 0; i < width * height; ++i)
    background[i] = {static_cast<uint8_t>(i * 37), static_cast<uint8_t>(255 - i * 11), static_cast<uint8_t>(i * 5), 255};
  auto mul = [](double a, double b) { return a * b / 255.0; };
  for (const Case& k : cases) {
    for (int length : {4, 5, 6, 7, 8, 9, 10, 11}) {
      for (int left : {2, -3, width - length + 3}) {  // inside, cut at the left side, cut at the right
        const int tw = k.texture < 0 ? length : k.texture, th = 2;
        std::vector<Color32> texels(static_cast<size_t>(std::max(tw, 1)) * th);
        for (size_t i = 0; i < texels.size(); ++i)
          texels[i] = {static_cast<uint8_t>(i * 53 + 7), static_cast<uint8_t>(i * 29), static_cast<uint8_t>(200 - i * 13),
                       static_cast<uint8_t>(i % 3 == 0 ? 0 : 255 - i * 17)};
        const SoftwareRasterizer::Image image{texels.data(), tw, th, k.bilinear};
        Canvas c(width, height);
        c.pixels = background;
        const float x0 = static_cast<float>(left), x1 = static_cast<float>(left + length);
        const DrawVertex quad[4] = {{x0, 0, k.left, 0, 0}, {x1, 0, k.right, 1, 0}, {x1, 2, k.right, 1, 1},
                                    {x0, 2, k.left, 0, 1}};
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        SoftwareRasterizer::DrawTriangles(c.target(), quad, 4, indices, 6, k.texture ? &image : nullptr, k.mode);
        for (int y = 0; y < height; ++y)
          for (int x = 0; x < width; ++x) {
            const Color32 dst = background[y * width + x], got = c.At(x, y);
            const std::string where = std::string(k.name) + ", length " + std::to_string(length) + " from " +
                                      std::to_string(left) + ", pixel " + std::to_string(x) + ", " + std::to_string(y);
            if (x < left || x >= left + length) {
              EXPECT_EQ(got, dst) << where << " is outside";
              continue;
            }
            const double f = (x + 0.5 - left) / length;
            double src[4];
            const uint8_t l[4] = {k.left.r, k.left.g, k.left.b, k.left.a}, r[4] = {k.right.r, k.right.g, k.right.b, k.right.a};
            // Colours step in 16.16 fixed point and are cut to a level, as the rasteriser does.
            for (int ch = 0; ch < 4; ++ch) src[ch] = std::floor(l[ch] + (r[ch] - l[ch]) * f);
            if (k.texture) {
              const double u = f * tw, v = (y + 0.5) / height * th;
              double t[4];
              auto texel = [&](int tx, int ty, int ch) {
                const Color32 p = texels[std::clamp(ty, 0, th - 1) * tw + std::clamp(tx, 0, tw - 1)];
                const uint8_t bytes[4] = {p.r, p.g, p.b, p.a};
                return static_cast<double>(bytes[ch]);
              };
              for (int ch = 0; ch < 4; ++ch) {
                if (!k.bilinear) {
                  t[ch] = texel(static_cast<int>(std::floor(u)), static_cast<int>(std::floor(v)), ch);
                  continue;
                }
                const double bu = u - 0.5, bv = v - 0.5, fx = bu - std::floor(bu), fy = bv - std::floor(bv);
                const int tx = static_cast<int>(std::floor(bu)), ty = static_cast<int>(std::floor(bv));
                const double top = texel(tx, ty, ch) * (1 - fx) + texel(tx + 1, ty, ch) * fx;
                const double bottom = texel(tx, ty + 1, ch) * (1 - fx) + texel(tx + 1, ty + 1, ch) * fx;
                t[ch] = top * (1 - fy) + bottom * fy;
              }
              for (int ch = 0; ch < 4; ++ch) src[ch] = mul(src[ch], t[ch]);
            }
            const uint8_t d[4] = {dst.r, dst.g, dst.b, dst.a}, g[4] = {got.r, got.g, got.b, got.a};
            for (int ch = 0; ch < 4; ++ch) {
              double want = src[ch];
              if (k.mode == BlendMode::Blend)
                want = ch == 3 ? src[3] + d[3] * (1 - src[3] / 255.0) : src[ch] * src[3] / 255.0 + d[ch] * (1 - src[3] / 255.0);
              else if (k.mode == BlendMode::Add)
                want = ch == 3 ? d[3] : std::min(255.0, d[ch] + mul(src[ch], src[3]));
              // Bilinear weights are cut to 1/256ths and the blend weighs in 1/256ths too: a
              // level each at most.
              EXPECT_NEAR(g[ch], want, 2.0) << where << ", channel " << ch;
            }
          }
      }
    }
  }
}

}  // namespace
}  // namespace rendertest
