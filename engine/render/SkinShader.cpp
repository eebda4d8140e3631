/*
 * Draws a mesh as a lit dome by looking the shading up in two precomputed images. The constructor
 * evaluates Shade and Gloss once over the unit disc; Draw then turns each vertex into a disc
 * point, which serves as its texture coordinate in both images. The body batch multiplies its
 * colours by the shade and gains fading quads along the rim, while the gloss batch reuses the same
 * points with white vertices whose alpha scales the highlight. Draw fills the shared scratch
 * vectors although it is const, so calls on one shader must not overlap.
 */
#include "engine/render/SkinShader.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
constexpr int kImageSize = 128;
constexpr float kFeatherPixels = 1.25f;
constexpr float kRimUV = 0.98f;  // |uv| at or above this marks a rim vertex

struct Vec3 {
  float x, y, z;
};
Vec3 Normalise(Vec3 v) {
  const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return {v.x / l, v.y / l, v.z / l};
}
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

const Vec3 kLight = Normalise({-0.45f, 0.65f, 0.62f});
// Halfway between the light and a viewer looking along z, so the highlight peaks where the normal
// equals it.
const Vec3 kHalfway = Normalise({kLight.x, kLight.y, kLight.z + 1.0f});

// The surface normal of a dome over the unit disc.
Vec3 DomeNormal(Vector2 d) {
  // The image's corners lie outside the disc. They take the rim's normal, and r2 is set to exactly
  // 1 so the root below never sees a negative number.
  float r2 = d.x * d.x + d.y * d.y;
  if (r2 > 1.0f) {
    d /= std::sqrt(r2);
    r2 = 1.0f;
  }
  return {d.x, d.y, std::sqrt(1.0f - r2)};
}

std::shared_ptr<Texture> DiscImage(const char* name, float (*value)(Vector2), bool inAlpha) {
  auto tex = std::make_shared<Texture>(kImageSize, kImageSize, name);
  std::vector<Color32> pixels(static_cast<size_t>(kImageSize * kImageSize));
  for (int y = 0; y < kImageSize; ++y) {
    for (int x = 0; x < kImageSize; ++x) {
      // Row 0 is the top of the image: disc y = +1.
      const Vector2 d((x + 0.5f) / kImageSize * 2.0f - 1.0f, 1.0f - (y + 0.5f) / kImageSize * 2.0f);
      const auto q = static_cast<uint8_t>(Mathf::Clamp01(value(d)) * 255.0f + 0.5f);
      pixels[static_cast<size_t>(y * kImageSize + x)] = inAlpha ? Color32{255, 255, 255, q} : Color32{q, q, q, 255};
    }
  }
  tex->SetPixels(std::move(pixels));
  tex->filterMode = FilterMode::Bilinear;
  return tex;
}

// Where vertex i sits on the unit disc: its direction from the origin, its distance from |uv|.
Vector2 DiscPoint(const ShaderInput& in, int i) {
  const Vector2 p(in.positions[i]);
  // Without texture coordinates every vertex counts as lying on the rim.
  const float r = in.uv ? std::min(1.0f, in.uv[i].magnitude()) : 1.0f;
  const float l = p.magnitude();
  // A vertex at the origin has no direction, so it goes to the disc's centre instead of dividing
  // by zero.
  return l > 1e-6f ? p * (r / l) : Vector2::zero();
}

DrawVertex Vertex(Vector2 pixel, Vector2 disc, Color32 color) {
  // Disc y points up and v points down: disc (0, 1) becomes u 0.5, v 0.
  return {pixel.x, pixel.y, color, Mathf::Clamp01(disc.x * 0.5f + 0.5f), Mathf::Clamp01(0.5f - disc.y * 0.5f)};
}

bool IsRim(const ShaderInput& in, int i) { return in.uv && in.uv[i].magnitude() >= kRimUV; }

// A band just outside each rim edge fading to nothing, so the silhouette is not stair-stepped.
void Feather(const ShaderInput& in, const std::vector<Vector2>& disc, const std::vector<Color32>& colors,
             DrawBatch& b) {
  for (int t = 0; t + 2 < in.indexCount; t += 3) {
    const int tri[3] = {in.indices[t], in.indices[t + 1], in.indices[t + 2]};
    for (int e = 0; e < 3; ++e) {
      const int ia = tri[e], ib = tri[(e + 1) % 3], ic = tri[(e + 2) % 3];
      // In a fan only the outer edge has both ends on the rim; the spokes end at the centre, where
      // |uv| is 0.
      if (!IsRim(in, ia) || !IsRim(in, ib)) continue;
      const Vector2 pa = in.Pixel(ia), pb = in.Pixel(ib), pc = in.Pixel(ic);
      Vector2 n = Vector2::Perpendicular((pb - pa).normalized());
      // Testing against the third corner makes the direction independent of the triangle's
      // winding.
      if (Vector2::Dot(n, pc - pa) > 0.0f) n = -n;  // away from the triangle's inside
      const Vector2 o = n * kFeatherPixels;
      Color32 ca = colors[ia], cb = colors[ib];
      Color32 fa = ca, fb = cb;
      fa.a = 0;
      fb.a = 0;
      const int first = static_cast<int>(b.vertices.size());
      b.vertices.push_back(Vertex(pa, disc[ia], ca));
      b.vertices.push_back(Vertex(pb, disc[ib], cb));
      // The outer corners keep the rim's disc points, so only alpha changes across the band.
      b.vertices.push_back(Vertex(pb + o, disc[ib], fb));
      b.vertices.push_back(Vertex(pa + o, disc[ia], fa));
      for (int k : {0, 1, 2, 0, 2, 3}) b.indices.push_back(first + k);
    }
  }
}
}  // namespace

float SkinShader::Shade(Vector2 disc) {
  const Vec3 n = DomeNormal(disc);
  const float diffuse = std::max(0.0f, Dot(n, kLight));
  const float r = std::min(1.0f, disc.magnitude());
  // Darkening starts at 0.72 of the radius: at r = 0.86 the ramp is at 0.5, for a factor of 0.92.
  const float rim = Mathf::SmoothStep(0.0f, 1.0f, Mathf::InverseLerp(0.72f, 1.0f, r));
  return (0.64f + 0.36f * diffuse) * (1.0f - 0.16f * rim);
}

float SkinShader::Gloss(Vector2 disc) {
  const Vec3 n = DomeNormal(disc);
  const float h = std::max(0.0f, Dot(n, kHalfway));
  // A tight highlight over a broad sheen; at h = 1 they add up to 1.03, hence the cap.
  return std::min(1.0f, 0.85f * std::pow(h, 48.0f) + 0.18f * std::pow(h, 6.0f));
}

SkinShader::SkinShader()
    : shade_(DiscImage("SkinShade", &SkinShader::Shade, false)), gloss_(DiscImage("SkinGloss", &SkinShader::Gloss, true)) {}

SkinShader::~SkinShader() = default;

void SkinShader::Draw(const ShaderInput& in, DrawList& out) const {
  const Material& m = *in.material;
  const Color base = m.color() * in.tint;
  if (base.a <= 0.0f || in.indexCount < 3) return;

  // Scratch kept between draws, so a steady frame allocates nothing.
  std::vector<Vector2>& disc = disc_;
  std::vector<Color32>& colors = colors_;
  disc.resize(static_cast<size_t>(in.vertexCount));
  colors.resize(static_cast<size_t>(in.vertexCount));
  for (int i = 0; i < in.vertexCount; ++i) {
    disc[i] = DiscPoint(in, i);
    colors[i] = Pack(in.VertexColor(i) * base);
  }

  DrawBatch& body = out.BatchFor(shade_.get(), BlendFrom(m));
  // The batch may already hold other geometry, so the mesh's indices are shifted by its vertex
  // count.
  int first = static_cast<int>(body.vertices.size());
  for (int i = 0; i < in.vertexCount; ++i) body.vertices.push_back(Vertex(in.Pixel(i), disc[i], colors[i]));
  for (int i = 0; i < in.indexCount; ++i) body.indices.push_back(first + in.indices[i]);
  Feather(in, disc, colors, body);

  const float gloss = m.GetFloat("_Gloss", 1.0f) * base.a;
  if (gloss <= 0.0f) return;
  DrawBatch& shine = out.BatchFor(gloss_.get(), BlendMode::Blend);
  first = static_cast<int>(shine.vertices.size());
  for (int i = 0; i < in.vertexCount; ++i) {
    // The tint's alpha is already in gloss, so only the vertex's own alpha is multiplied in here.
    const float a = Mathf::Clamp01(gloss * in.VertexColor(i).a);
    shine.vertices.push_back(Vertex(in.Pixel(i), disc[i], Pack(Color(1, 1, 1, a))));
  }
  for (int i = 0; i < in.indexCount; ++i) shine.indices.push_back(first + in.indices[i]);
}

}  // namespace engine
