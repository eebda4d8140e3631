#include "engine/render/FaderShader.h"

#include <vector>

#include "engine/render/Material.h"

namespace engine {

namespace {
// Shape of the sweep, in fractions of the rectangle's width.
constexpr float kSlant = 0.12f;  // the top of the edge leads the bottom by this much
constexpr float kSoft = 0.06f;   // width of the soft band at the edge

struct EdgeVertex {
  float x, y, alpha;
};

// The sweep in unit coordinates: x in [0, 1] across, row in [0, 1] top to bottom. The edge at
// a row is at edge + kSlant * (1 - row); covering fills left of it, uncovering right of it.
struct Sweep {
  bool covering;
  float edge;
};

Sweep SweepFor(float slide) {
  if (slide <= 1.0f) return {true, Mathf::LerpUnclamped(-kSlant - kSoft, 1.0f, slide)};
  return {false, Mathf::LerpUnclamped(-kSlant, 1.0f + kSoft, slide - 1.0f)};
}

// Keeps the part of a convex polygon with lo <= x <= hi, interpolating alpha.
void ClipX(std::vector<EdgeVertex>& poly, float lo, float hi) {
  auto clip = [&poly](float bound, bool keepAbove) {
    std::vector<EdgeVertex> outPoly;
    for (size_t i = 0; i < poly.size(); ++i) {
      const EdgeVertex& a = poly[i];
      const EdgeVertex& b = poly[(i + 1) % poly.size()];
      const bool inA = keepAbove ? a.x >= bound : a.x <= bound;
      const bool inB = keepAbove ? b.x >= bound : b.x <= bound;
      if (inA) outPoly.push_back(a);
      if (inA != inB) {
        const float t = (bound - a.x) / (b.x - a.x);
        outPoly.push_back({bound, a.y + (b.y - a.y) * t, a.alpha + (b.alpha - a.alpha) * t});
      }
    }
    poly.swap(outPoly);
  };
  clip(lo, true);
  if (!poly.empty()) clip(hi, false);
}
}  // namespace

float FaderShader::Coverage(float slide, float xFraction, float rowFraction, bool mirrored) {
  slide = Mathf::Clamp(slide, 0.0f, 2.0f);
  if (slide <= 0.0f || slide >= 2.0f) return 0.0f;
  if (mirrored) xFraction = 1.0f - xFraction;
  const Sweep s = SweepFor(slide);
  const float edge = s.edge + kSlant * (1.0f - rowFraction);
  if (s.covering) return Mathf::Clamp01(1.0f - (xFraction - edge) / kSoft);
  return Mathf::Clamp01((xFraction - (edge - kSoft)) / kSoft);
}

void FaderShader::Draw(const ShaderInput& in, DrawList& out) const {
  const Material& m = *in.material;
  const float slide = Mathf::Clamp(m.GetFloat("_Slide"), 0.0f, 2.0f);
  if (slide <= 0.0f || slide >= 2.0f) return;
  Rect box, uvRange;
  PixelBounds(in, box, uvRange);
  if (box.width <= 0 || box.height <= 0) return;
  const Color color = in.VertexColor(0) * m.color() * in.tint;
  if (color.a <= 0) return;
  const bool mirrored = m.GetFloat("_Slider") >= 0.5f;
  const Sweep s = SweepFor(slide);

  // Two convex pieces in unit coordinates: the solid cover and its soft band.
  const float top = s.edge + kSlant, bottom = s.edge;
  std::vector<EdgeVertex> solid, band;
  if (s.covering) {
    solid = {{-1, 0, 1}, {top, 0, 1}, {bottom, 1, 1}, {-1, 1, 1}};
    band = {{top, 0, 1}, {top + kSoft, 0, 0}, {bottom + kSoft, 1, 0}, {bottom, 1, 1}};
  } else {
    solid = {{top, 0, 1}, {2, 0, 1}, {2, 1, 1}, {bottom, 1, 1}};
    band = {{top - kSoft, 0, 0}, {top, 0, 1}, {bottom, 1, 1}, {bottom - kSoft, 1, 0}};
  }
  DrawBatch& b = out.BatchFor(nullptr, BlendMode::Blend);
  for (auto* poly : {&solid, &band}) {
    ClipX(*poly, 0.0f, 1.0f);
    if (poly->size() < 3) continue;
    const int first = static_cast<int>(b.vertices.size());
    for (const EdgeVertex& v : *poly) {
      const float x = mirrored ? 1.0f - v.x : v.x;
      Color c = color;
      c.a *= v.alpha;
      b.vertices.push_back({box.x + x * box.width, box.y + v.y * box.height, Pack(c), 0, 0});
    }
    for (int i = 1; i + 1 < static_cast<int>(poly->size()); ++i)
      for (int k : {0, i, i + 1}) b.indices.push_back(first + k);
  }
}

}  // namespace engine
