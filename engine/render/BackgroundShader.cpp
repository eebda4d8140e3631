#include "engine/render/BackgroundShader.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
// The gradient bends with the quad's size, not with pixels: a grid of 16 x 9 cells over the
// quad keeps vertex colours within two levels of the formula; cells below 8 pixels buy nothing.
constexpr float kCellsAcross = 16.0f, kCellsDown = 9.0f, kMinCellPixels = 8.0f;
constexpr int kMaxCells = 128;
constexpr int kNoiseSize = 128;
constexpr float kGrainDepth = 0.09f;  // darkening of the darkest grain at full strength

Color Darken(const Color& c) {
  float h, s, v;
  Color::RGBToHSV(c, h, s, v);
  Color d = Color::HSVToRGB(h, Mathf::Clamp01(s - 0.1f), Mathf::Clamp01(v - 0.3f));
  d.a = 1;
  return d;
}

// The first pixel whose centre lies at or after `v` (a triangle covers the pixels whose centres
// are inside it), within [-1, limit].
int FirstPixelFrom(float v, int limit) {
  return static_cast<int>(std::ceil(Mathf::Clamp(v - 0.5f, -1.0f, static_cast<float>(limit))));
}

// The texel of a tile of `texels` that a pixel centre falls on, the tiles `size` pixels wide
// and starting at `start`.
int TileTexel(int pixel, float start, float size, int texels) {
  const float t = (pixel + 0.5f - start) / size;
  return Mathf::Clamp(static_cast<int>((t - std::floor(t)) * texels), 0, texels - 1);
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
  if (!(quad.width > 0.0f) || !(quad.height > 0.0f)) return;  // also rejects NaN
  PixelArea area;
  area.x0 = std::max(0, FirstPixelFrom(quad.xMin(), in.targetWidth));
  area.x1 = std::min(in.targetWidth, FirstPixelFrom(quad.xMax(), in.targetWidth));
  area.y0 = std::max(0, FirstPixelFrom(quad.yMin(), in.targetHeight));
  area.y1 = std::min(in.targetHeight, FirstPixelFrom(quad.yMax(), in.targetHeight));
  if (area.width() <= 0 || area.height() <= 0) return;

  const Material& m = *in.material;
  const Params params = Read(m);
  const float strength = Mathf::Clamp01(m.GetFloat("_NoiseAlpha", 0.5f)) * kGrainDepth;
  const Texture* grain = nullptr;
  if (strength > 0.0f) {
    const Texture& source = GrainSource(m.GetTexture("_NoiseTex"));
    GrainKey key;
    key.source = source.GetInstanceID();
    key.sourceRevision = source.revision();
    key.strength = strength;
    key.quadX = quad.x;  // tiles stay put on the quad while the view clips it
    key.quadY = quad.y;
    key.tileWidth = std::max(8.0f, source.width() * params.zoom);
    key.tileHeight = std::max(8.0f, source.height() * params.zoom);
    key.area = area;
    const std::shared_ptr<Texture>& cover = GrainOver(source, key);
    out.Keep(cover);
    grain = cover.get();
  }
  // The grain darkens by half its depth on average; lift the colours to keep the mean.
  const float lift = 1.0f / (1.0f - strength * 0.5f);
  Color tint = m.color() * in.tint;
  tint = {tint.r * lift, tint.g * lift, tint.b * lift, 1.0f};
  AddGrid(params, quad, area, tint, out.BatchFor(grain, BlendMode::None));
  out.MarkOpaqueCover(Rect(static_cast<float>(area.x0), static_cast<float>(area.y0), static_cast<float>(area.width()),
                           static_cast<float>(area.height())));
}

void BackgroundShader::AddGrid(const Params& params, const Rect& quad, const PixelArea& area, Color tint,
                               DrawBatch& b) {
  const float aspect = quad.width / quad.height;
  const float w = static_cast<float>(area.width()), h = static_cast<float>(area.height());
  const float cellWidth = std::max(kMinCellPixels, quad.width / kCellsAcross);
  const float cellHeight = std::max(kMinCellPixels, quad.height / kCellsDown);
  const int cols = Mathf::Clamp(static_cast<int>(std::ceil(w / cellWidth)), 1, kMaxCells);
  const int rows = Mathf::Clamp(static_cast<int>(std::ceil(h / cellHeight)), 1, kMaxCells);
  const int first = static_cast<int>(b.vertices.size());
  for (int y = 0; y <= rows; ++y) {
    const float py = area.y0 + h * y / rows;
    for (int x = 0; x <= cols; ++x) {
      const float px = area.x0 + w * x / cols;
      // Pixels run down, the gradient's v runs up.
      const Vector2 uv{(px - quad.x) / quad.width, 1.0f - (py - quad.y) / quad.height};
      Color c = Evaluate(params, uv, aspect) * tint;
      c.a = 1.0f;  // the backdrop is opaque whatever the tint
      // The grain texture spans the area exactly: a texel per pixel.
      b.vertices.push_back({px, py, Pack(c), static_cast<float>(x) / cols, static_cast<float>(y) / rows});
    }
  }
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < cols; ++x) {
      const int a = first + y * (cols + 1) + x, c = a + cols + 1;
      for (int k : {a, a + 1, c + 1, a, c + 1, c}) b.indices.push_back(k);
    }
  }
}

const Texture& BackgroundShader::GrainSource(const Texture* noise) const {
  if (noise && noise->width() > 0 && noise->height() > 0) return *noise;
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
  return *builtIn_;
}

const std::shared_ptr<Texture>& BackgroundShader::GrainOver(const Texture& source, const GrainKey& key) const {
  ++uses_;
  GrainCover* slot = &covers_[0];
  for (GrainCover& c : covers_) {
    if (c.texture && c.key == key) {
      c.lastUse = uses_;
      return c.texture;
    }
    if (c.lastUse < slot->lastUse) slot = &c;
  }
  // The least recently used slot takes it. A draw list may still hold the texture it had, so
  // the slot gets a texture of its own rather than repainting that one.
  slot->texture = std::make_shared<Texture>(key.area.width(), key.area.height(), "BackgroundGrain");
  slot->texture->filterMode = FilterMode::Point;
  FillGrain(source, key, *slot->texture);
  slot->key = key;
  slot->lastUse = uses_;
  return slot->texture;
}

void BackgroundShader::FillGrain(const Texture& source, const GrainKey& key, Texture& out) {
  const int sw = source.width(), sh = source.height();
  // Multiplier = 1 - strength * (1 - grey): white texels leave the colour, black darken most.
  std::vector<Color32> tile(source.pixels().size());
  for (size_t k = 0; k < tile.size(); ++k) {
    const Color32 s = source.pixels()[k];
    const float grey = (s.r * 0.299f + s.g * 0.587f + s.b * 0.114f) / 255.0f;
    const float darken = key.strength * (1.0f - grey) * (s.a / 255.0f);
    const uint8_t v = static_cast<uint8_t>(Mathf::Clamp01(1.0f - darken) * 255.0f + 0.5f);
    tile[k] = {v, v, v, 255};
  }
  const int w = key.area.width(), h = key.area.height();
  std::vector<int> columns(static_cast<size_t>(w));
  for (int i = 0; i < w; ++i) columns[i] = TileTexel(key.area.x0 + i, key.quadX, key.tileWidth, sw);
  std::vector<Color32> pixels(static_cast<size_t>(w) * h);
  for (int j = 0; j < h; ++j) {
    const Color32* row = tile.data() + static_cast<size_t>(TileTexel(key.area.y0 + j, key.quadY, key.tileHeight, sh)) * sw;
    Color32* to = pixels.data() + static_cast<size_t>(j) * w;
    for (int i = 0; i < w; ++i) to[i] = row[columns[i]];
  }
  out.SetPixels(std::move(pixels));
}

}  // namespace engine
