#include "engine/render/ShapeAtlas.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
constexpr int kPadding = 1;  // transparent texels round each entry, so filtering never bleeds

uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h;
}
uint64_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}
// Generations are unique across atlases, so a shape that found its entry in one renderer's
// atlas never takes it for an entry of another's.
uint64_t NextGeneration() {
  static std::atomic<uint64_t> counter{0};
  return ++counter;
}
}  // namespace

ShapeAtlas::ShapeAtlas(int size)
    : size_(size), texture_(std::make_unique<Texture>(size, size, "ShapeAtlas")),
      pointTexture_(std::make_unique<Texture>(size, size, "ShapeAtlasPoint")), packer_(size, size),
      generation_(NextGeneration()) {
  pointTexture_->filterMode = FilterMode::Point;
  ReserveWhiteBlock(packer_, {texture_.get(), pointTexture_.get()});
}

ShapeAtlas::~ShapeAtlas() = default;

uint64_t ShapeAtlas::Hash(const ShapeDesc& d) {
  uint64_t h = static_cast<uint64_t>(d.shape);
  for (float f : {d.size.x, d.size.y, d.radius, d.innerRadius, d.startAngle, d.arcAngle, d.cornerRadius, d.shaftWidth,
                  d.headLength, d.lineWidth, d.softEdge, d.pixelsPerUnit})
    h = Mix(h, Bits(f));
  h = Mix(h, static_cast<uint64_t>(d.sides) * 2 + (d.roundCaps ? 1 : 0));
  h = Mix(h, static_cast<uint64_t>(d.segments));
  for (const Vector2& p : d.points) h = Mix(Mix(h, Bits(p.x)), Bits(p.y));
  return h;
}

void ShapeAtlas::StartOver() {
  entries_.clear();
  index_.clear();
  packer_.Reset();
  ReserveWhiteBlock(packer_, {texture_.get(), pointTexture_.get()});
  generation_ = NextGeneration();
}

bool ShapeAtlas::DrawnTexels(const std::vector<Color32>& cell, int width, int height, int& x0, int& y0, int& x1,
                             int& y1) {
  int minX = width, minY = height, maxX = -1, maxY = -1;
  for (int j = 0; j < height; ++j) {
    const Color32* row = cell.data() + static_cast<size_t>(j) * width;
    for (int i = 0; i < width; ++i) {
      if (row[i].a == 0) continue;
      minX = std::min(minX, i);
      maxX = std::max(maxX, i);
      minY = std::min(minY, j);
      maxY = std::max(maxY, j);
    }
  }
  if (maxX < minX) return false;
  x0 = minX;
  y0 = minY;
  x1 = maxX + 1;
  y1 = maxY + 1;
  return true;
}

void ShapeAtlas::BeginFrame() {
  if (full_) StartOver();
  full_ = false;
}

const ShapeAtlas::Entry* ShapeAtlas::Find(const ShapeDesc& desc) {
  if (!(desc.pixelsPerUnit > 0.0f)) return nullptr;
  const uint64_t h = Hash(desc);
  auto [first, last] = index_.equal_range(h);
  for (auto it = first; it != last; ++it)
    if (entries_[it->second].desc == desc) return &entries_[it->second].entry;

  Mesh mesh;
  ShapeMesher::Build(desc, mesh);
  if (mesh.vertexCount() == 0) return nullptr;
  const Vector3 lo = mesh.bounds().min(), hi = mesh.bounds().max();
  const float ppu = desc.pixelsPerUnit;
  const int w = static_cast<int>(std::ceil((hi.x - lo.x) * ppu)) + 2 * kPadding;
  const int h2 = static_cast<int>(std::ceil((hi.y - lo.y) * ppu)) + 2 * kPadding;
  if (w > kMaxEntryPixels || h2 > kMaxEntryPixels) return nullptr;
  int x = 0, y = 0;
  if (!packer_.Place(w, h2, x, y)) {
    full_ = true;
    return nullptr;
  }

  // Rasterise the mesh into its cell, padding included (the block may hold what an entry of an
  // earlier generation left there): local units to cell pixels, y down.
  std::vector<DrawVertex> vertices(mesh.vertexCount());
  for (int i = 0; i < mesh.vertexCount(); ++i) {
    const Vector3& p = mesh.vertices()[i];
    const uint8_t a = static_cast<uint8_t>(Mathf::Clamp01(mesh.colors()[i].a) * 255.0f + 0.5f);
    vertices[i] = {kPadding + (p.x - lo.x) * ppu, kPadding + (hi.y - p.y) * ppu, Color32{255, 255, 255, a}, 0, 0};
  }
  // A shape's triangles share edges without overlapping, so each texel is written once:
  // replacing keeps white with the shape's coverage as alpha.
  std::vector<Color32> cell(static_cast<size_t>(w) * h2, Color32{255, 255, 255, 0});
  SoftwareRasterizer::DrawTriangles({cell.data(), w, h2}, vertices.data(), static_cast<int>(vertices.size()),
                                    mesh.triangles().data(), static_cast<int>(mesh.triangles().size()), nullptr,
                                    BlendMode::None);
  for (Texture* t : {texture_.get(), pointTexture_.get()}) t->WriteRegion({x, y, w, h2}, cell.data(), w);
  // The quad spans the texels drawn, and half a texel more on each side: bilinear filtering
  // reaches no further, so every pixel it leaves out was transparent. Pixels cost more than
  // anything else on the devices that use the atlas.
  int cx0 = 0, cy0 = 0, cx1 = w, cy1 = h2;
  const bool drawn = DrawnTexels(cell, w, h2, cx0, cy0, cx1, cy1);
  const float half = drawn ? 0.5f : 0.0f;  // from the quad's corner to the texels' corner
  const float tx0 = x + cx0 - half, ty0 = y + cy0 - half, tx1 = x + cx1 + half, ty1 = y + cy1 + half;
  // Local units from texels: the mesh's lower-left corner sits at the padding, y runs down.
  const float left = static_cast<float>(x + kPadding), top = static_cast<float>(y + kPadding);
  Entry e;
  e.localMin = {lo.x + (tx0 - left) / ppu, hi.y - (ty1 - top) / ppu};
  e.localMax = {lo.x + (tx1 - left) / ppu, hi.y - (ty0 - top) / ppu};
  e.texelCorner = e.localMin + Vector2(half, half) / ppu;
  const float s = static_cast<float>(size_);
  e.uv = {tx0 / s, ty0 / s, (tx1 - tx0) / s, (ty1 - ty0) / s};
  entries_.push_back({desc, e});
  index_.emplace(h, entries_.size() - 1);
  return &entries_.back().entry;
}

}  // namespace engine
