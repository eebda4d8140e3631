#include "engine/render/BackgroundShader.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
constexpr float kCellPixels = 40.0f;
constexpr int kNoiseSize = 128;
constexpr float kGrainDepth = 0.09f;  // darkening of the darkest grain at full strength

Color Darken(const Color& c) {
  float h, s, v;
  Color::RGBToHSV(c, h, s, v);
  Color d = Color::HSVToRGB(h, Mathf::Clamp01(s - 0.1f), Mathf::Clamp01(v - 0.3f));
  d.a = 1;
  return d;
}

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
}  // namespace

BackgroundShader::BackgroundShader() = default;
BackgroundShader::~BackgroundShader() = default;

BackgroundShader::Params BackgroundShader::Read(const Material& m) {
  Params p;
  p.top = m.GetColor("_Color1", Color(0.56f, 0.78f, 0.96f));
  p.bottom = m.GetColor("_Color2", Color(0.27f, 0.48f, 0.80f));
  p.darkTop = m.GetColor("_ColorDark1", Darken(p.top));
  p.darkBottom = m.GetColor("_ColorDark2", Darken(p.bottom));
  p.vignette = m.GetColor("_VignetteColor", Color::black());
  p.brightness = m.GetFloat("_Brightness", 0.35f);
  p.zoom = std::max(0.05f, m.GetFloat("_Zoom", 1.0f));
  p.feather = std::max(0.01f, m.GetFloat("_VignetteFeather", 1.23f));
  p.power = std::max(0.01f, m.GetFloat("_VignettePow", 2.22f));
  return p;
}

Color BackgroundShader::Evaluate(const Material& m, Vector2 uv, float aspect) {
  return Evaluate(Read(m), uv, aspect);
}

Color BackgroundShader::Evaluate(const Params& p, Vector2 uv, float aspect) {
  const float t = Mathf::Clamp01(uv.y);
  const Color bright = Color::LerpUnclamped(p.bottom, p.top, t);
  const Color dark = Color::LerpUnclamped(p.darkBottom, p.darkTop, t);
  // Distance from the centre with the quad's aspect kept, 1 at the corners.
  const float dx = (uv.x - 0.5f) * 2.0f * aspect, dy = (uv.y - 0.5f) * 2.0f;
  const float r = std::sqrt((dx * dx + dy * dy) / (aspect * aspect + 1.0f)) / p.zoom;
  const float light = Mathf::Clamp01(p.brightness / 0.35f * (1.0f - 0.6f * r * r));
  Color c = Color::LerpUnclamped(dark, bright, light);
  const float vig = std::pow(Mathf::Clamp01(r / p.feather), p.power) * p.vignette.a;
  c = Color::LerpUnclamped(c, p.vignette, Mathf::Clamp01(vig));
  c.a = 1;
  return c;
}

void BackgroundShader::Draw(const ShaderInput& in, DrawList& out) const {
  Rect quad, uvRange;
  PixelBounds(in, quad, uvRange);
  const Rect clip = Intersect(quad, Rect(0, 0, static_cast<float>(in.targetWidth),
                                         static_cast<float>(in.targetHeight)));
  if (quad.width <= 0 || quad.height <= 0 || clip.width <= 0 || clip.height <= 0) return;

  const Material& m = *in.material;
  const Params params = Read(m);
  const float aspect = quad.width / quad.height;
  const float strength = Mathf::Clamp01(m.GetFloat("_NoiseAlpha", 0.5f)) * kGrainDepth;
  const Texture* grain = nullptr;
  float tileW = clip.width, tileH = clip.height;  // without grain: one patch over the clip
  Rect anchor = clip;
  if (strength > 0.0f) {
    const Texture* source = m.GetTexture("_NoiseTex");
    grain = &GrainTile(source && source->width() > 0 && source->height() > 0 ? source : nullptr, strength);
    tileW = std::max(8.0f, grain->width() * params.zoom);
    tileH = std::max(8.0f, grain->height() * params.zoom);
    anchor = quad;  // tiles stay put on the quad while the view clips it
  }
  // The grain darkens by half its depth on average; lift the colours to keep the mean.
  const float lift = 1.0f / (1.0f - strength * 0.5f);
  Color tint = m.color() * in.tint;
  tint = {tint.r * lift, tint.g * lift, tint.b * lift, 1.0f};

  DrawBatch& b = out.BatchFor(grain, BlendMode::None);
  const int i0 = static_cast<int>(std::floor((clip.x - anchor.x) / tileW));
  const int j0 = static_cast<int>(std::floor((clip.y - anchor.y) / tileH));
  for (int j = j0; anchor.y + j * tileH < clip.yMax(); ++j) {
    for (int i = i0; anchor.x + i * tileW < clip.xMax(); ++i) {
      const Rect tile{anchor.x + i * tileW, anchor.y + j * tileH, tileW, tileH};
      const Rect r = Intersect(tile, clip);
      if (r.width <= 0 || r.height <= 0) continue;
      const int cols = Mathf::Clamp(static_cast<int>(std::ceil(r.width / kCellPixels)), 1, 96);
      const int rows = Mathf::Clamp(static_cast<int>(std::ceil(r.height / kCellPixels)), 1, 64);
      const int first = static_cast<int>(b.vertices.size());
      for (int y = 0; y <= rows; ++y) {
        const float py = r.y + r.height * y / rows;
        for (int x = 0; x <= cols; ++x) {
          const float px = r.x + r.width * x / cols;
          // Pixels run down, the gradient's v runs up.
          const Vector2 uv{(px - quad.x) / quad.width, 1.0f - (py - quad.y) / quad.height};
          Color c = Evaluate(params, uv, aspect) * tint;
          c.a = 1.0f;  // the backdrop is opaque whatever the tint
          b.vertices.push_back({px, py, Pack(c), Mathf::Clamp01((px - tile.x) / tileW), Mathf::Clamp01((py - tile.y) / tileH)});
        }
      }
      for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < cols; ++x) {
          const int a = first + y * (cols + 1) + x, c = a + cols + 1;
          for (int k : {a, a + 1, c + 1, a, c + 1, c}) b.indices.push_back(k);
        }
      }
    }
  }
}

const Texture& BackgroundShader::GrainTile(const Texture* source, float strength) const {
  if (!source) {
    if (!builtIn_) {
      builtIn_ = std::make_unique<Texture>(kNoiseSize, kNoiseSize, "BackgroundGrain");
      std::vector<Color32> pixels(static_cast<size_t>(kNoiseSize) * kNoiseSize);
      uint32_t state = 0x9E3779B9u;  // fixed seed: the grain looks the same every run
      for (Color32& p : pixels) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const uint8_t grey = static_cast<uint8_t>(state >> 24);
        p = {grey, grey, grey, 255};
      }
      builtIn_->SetPixels(std::move(pixels));
    }
    source = builtIn_.get();
  }
  if (grain_ && grainSource_ == source->GetInstanceID() && grainSourceRevision_ == source->revision() &&
      grainStrength_ == strength)
    return *grain_;
  if (!grain_ || grain_->width() != source->width() || grain_->height() != source->height()) {
    grain_ = std::make_unique<Texture>(source->width(), source->height(), "BackgroundGrainTile");
    grain_->filterMode = FilterMode::Point;
  }
  // Multiplier = 1 - strength * (1 - grey): white texels leave the colour, black darken most.
  std::vector<Color32> pixels(source->pixels().size());
  for (size_t k = 0; k < pixels.size(); ++k) {
    const Color32 s = source->pixels()[k];
    const float grey = (s.r * 0.299f + s.g * 0.587f + s.b * 0.114f) / 255.0f;
    const float darken = strength * (1.0f - grey) * (s.a / 255.0f);
    const uint8_t v = static_cast<uint8_t>(Mathf::Clamp01(1.0f - darken) * 255.0f + 0.5f);
    pixels[k] = {v, v, v, 255};
  }
  grain_->SetPixels(std::move(pixels));
  grain_->Apply();
  grainSource_ = source->GetInstanceID();
  grainSourceRevision_ = source->revision();
  grainStrength_ = strength;
  return *grain_;
}

}  // namespace engine
