/*
 * Turns a mesh into untextured, vertex-coloured triangles in two tones, fill and band. Draw reads
 * the material into Params, measures the mesh's y range for the shading, then sorts each triangle
 * by uv.y: wholly fill, wholly band, or cut in two where it crosses rimStart. The cut is needed
 * because colours are only interpolated between corners, so the step from fill to rim would
 * otherwise smear across the triangle. Feather runs last and adds its quads to the same batch,
 * after the body's triangles.
 */
#include "engine/render/RockShader.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"

namespace engine {

namespace {
constexpr float kFeatherPixels = 1.25f;
constexpr float kOuterEdge = 0.99f;    // uv.y at or above this is the rock's outer edge
constexpr float kOuterDarken = 0.82f;  // the band's brightness at the outer edge

Color Scale(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Keeps the part of polygon `in` on one side of v = cut (Sutherland-Hodgman, one plane).
template <class C>
int ClipByV(const C* in, int count, float cut, bool keepAbove, C* out) {
  auto inside = [&](const C& c) { return keepAbove ? c.v >= cut : c.v <= cut; };
  int n = 0;
  for (int i = 0; i < count; ++i) {
    const C& a = in[i];
    const C& b = in[(i + 1) % count];
    if (inside(a)) out[n++] = a;
    // The ends of a crossing edge differ in v, so the division below is never by zero. A triangle
    // leaves at most four corners: v of 0, 0 and 1 cut at 0.45 gives four below and three above.
    if (inside(a) != inside(b)) {
      const float t = (cut - a.v) / (b.v - a.v);
      C c = a;
      c.pixel = a.pixel + (b.pixel - a.pixel) * t;
      c.v = cut;
      c.h = a.h + (b.h - a.h) * t;
      c.tint = Color::LerpUnclamped(a.tint, b.tint, t);
      out[n++] = c;
    }
  }
  return n;
}
}  // namespace

RockShader::Params RockShader::Read(const Material& m, const Color& tint) {
  Params p;
  p.fill = m.GetColor("_Color", Color(0.55f, 0.50f, 0.46f, 1.0f));
  p.rim = m.GetColor("_RimColor", Scale(p.fill, 0.55f));
  // The tint waits until the default rim has been derived from the fill, or that rim would carry
  // it twice.
  p.fill = p.fill * tint;
  p.rim = p.rim * tint;
  // Staying below 1 leaves the band some width for Evaluate to interpolate over.
  p.rimStart = Mathf::Clamp(m.GetFloat("_RimStart", 0.45f), 0.0f, 0.999f);
  p.fillShade = Mathf::Clamp01(m.GetFloat("_FillShade", 0.12f));
  return p;
}

Color RockShader::Evaluate(const Params& p, float v, float h) {
  if (v < p.rimStart) return Scale(p.fill, 1.0f - p.fillShade * (1.0f - Mathf::Clamp01(h)));
  const float across = Mathf::InverseLerp(p.rimStart, 1.0f, v);
  // With rimStart 0.45, v = 0.725 is halfway across and gives a brightness of 0.91.
  return Scale(p.rim, Mathf::Lerp(1.0f, kOuterDarken, across));
}

void RockShader::EmitPiece(const Params& p, const Corner* corners, int count, bool band, DrawBatch& b) const {
  if (count < 3) return;
  const int first = static_cast<int>(b.vertices.size());
  for (int i = 0; i < count; ++i) {
    const Corner& c = corners[i];
    // Corners on the cut take the colour of the side they belong to, which keeps the border crisp.
    const float v = band ? std::max(c.v, p.rimStart) : std::min(c.v, p.rimStart - 1e-4f);
    b.vertices.push_back({c.pixel.x, c.pixel.y, Pack(Evaluate(p, v, c.h) * c.tint), 0, 0});
  }
  // A fan is enough because a clipped triangle stays convex: four corners give 0, 1, 2 and 0, 2,
  // 3.
  for (int i = 1; i + 1 < count; ++i)
    for (int k : {0, i, i + 1}) b.indices.push_back(first + k);
}

void RockShader::Feather(const ShaderInput& in, const Params& p, float yMin, float ySpan, DrawBatch& b) const {
  for (int t = 0; t + 2 < in.indexCount; t += 3) {
    const int tri[3] = {in.indices[t], in.indices[t + 1], in.indices[t + 2]};
    for (int e = 0; e < 3; ++e) {
      const int ia = tri[e], ib = tri[(e + 1) % 3], ic = tri[(e + 2) % 3];
      if (in.uv[ia].y < kOuterEdge || in.uv[ib].y < kOuterEdge) continue;
      const Vector2 pa = in.Pixel(ia), pb = in.Pixel(ib), pc = in.Pixel(ic);
      Vector2 n = Vector2::Perpendicular((pb - pa).normalized());
      // The triangle's third corner marks the inner side, so either winding order works.
      if (Vector2::Dot(n, pc - pa) > 0.0f) n = -n;  // away from the rock
      const Vector2 o = n * kFeatherPixels;
      const Color ca = Evaluate(p, 1.0f, (in.positions[ia].y - yMin) / ySpan) * in.VertexColor(ia);
      const Color cb = Evaluate(p, 1.0f, (in.positions[ib].y - yMin) / ySpan) * in.VertexColor(ib);
      Color fa = ca, fb = cb;
      // Only alpha falls to zero; the rim colour holds across the fade.
      fa.a = 0;
      fb.a = 0;
      const int first = static_cast<int>(b.vertices.size());
      b.vertices.push_back({pa.x, pa.y, Pack(ca), 0, 0});
      b.vertices.push_back({pb.x, pb.y, Pack(cb), 0, 0});
      b.vertices.push_back({pb.x + o.x, pb.y + o.y, Pack(fb), 0, 0});
      b.vertices.push_back({pa.x + o.x, pa.y + o.y, Pack(fa), 0, 0});
      for (int k : {0, 1, 2, 0, 2, 3}) b.indices.push_back(first + k);
    }
  }
}

void RockShader::Draw(const ShaderInput& in, DrawList& out) const {
  const Params p = Read(*in.material, in.tint);
  if ((p.fill.a <= 0.0f && p.rim.a <= 0.0f) || in.indexCount < 3) return;

  float yMin = in.positions[0].y, yMax = yMin;
  for (int i = 1; i < in.vertexCount; ++i) {
    yMin = std::min(yMin, in.positions[i].y);
    yMax = std::max(yMax, in.positions[i].y);
  }
  // A mesh without height would divide by zero; this floor gives it h = 0 throughout.
  const float ySpan = std::max(yMax - yMin, 1e-6f);

  DrawBatch& b = out.BatchFor(nullptr, BlendFrom(*in.material));
  Corner tri[3], lower[4], upper[4];
  for (int t = 0; t + 2 < in.indexCount; t += 3) {
    float vMin = 1.0f, vMax = 0.0f;
    for (int k = 0; k < 3; ++k) {
      const int i = in.indices[t + k];
      // Without uv the whole mesh counts as fill, as long as rimStart is above 0.
      const float v = in.uv ? in.uv[i].y : 0.0f;
      tri[k] = {in.Pixel(i), v, (in.positions[i].y - yMin) / ySpan, in.VertexColor(i)};
      vMin = std::min(vMin, v);
      vMax = std::max(vMax, v);
    }
    if (vMax < p.rimStart) EmitPiece(p, tri, 3, false, b);
    else if (vMin >= p.rimStart) EmitPiece(p, tri, 3, true, b);
    else {
      EmitPiece(p, lower, ClipByV(tri, 3, p.rimStart, false, lower), false, b);
      EmitPiece(p, upper, ClipByV(tri, 3, p.rimStart, true, upper), true, b);
    }
  }
  // Feather reads uv without checking it for null.
  if (in.uv) Feather(in, p, yMin, ySpan, b);
}

}  // namespace engine
