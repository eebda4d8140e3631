#include "engine/render/ShapeAtlas.h"

#include <algorithm>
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
}  // namespace

ShapeAtlas::ShapeAtlas(int size)
    : size_(size), texture_(std::make_unique<Texture>(size, size, "ShapeAtlas")),
      pixels_(static_cast<size_t>(size) * size, Color32{255, 255, 255, 0}) {
  texture_->SetPixels(pixels_);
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
  std::fill(pixels_.begin(), pixels_.end(), Color32{255, 255, 255, 0});
  entries_.clear();
  index_.clear();
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  ++generation_;
  dirty_ = true;
}

bool ShapeAtlas::Place(int width, int height, int& x, int& y) {
  if (shelfX_ + width > size_) {  // next shelf
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + height > size_) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += width;
  shelfHeight_ = std::max(shelfHeight_, height);
  return true;
}

void ShapeAtlas::BeginFrame() {
  if (full_) StartOver();
  full_ = false;
}

void ShapeAtlas::Flush() {
  if (!dirty_) return;
  texture_->SetPixels(pixels_);
  texture_->Apply();
  dirty_ = false;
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
  if (!Place(w, h2, x, y)) {
    full_ = true;
    return nullptr;
  }

  // Rasterise the mesh into its cell: local units to atlas pixels, y down.
  std::vector<DrawVertex> vertices(mesh.vertexCount());
  for (int i = 0; i < mesh.vertexCount(); ++i) {
    const Vector3& p = mesh.vertices()[i];
    const uint8_t a = static_cast<uint8_t>(Mathf::Clamp01(mesh.colors()[i].a) * 255.0f + 0.5f);
    vertices[i] = {x + kPadding + (p.x - lo.x) * ppu, y + kPadding + (hi.y - p.y) * ppu, Color32{255, 255, 255, a}, 0, 0};
  }
  // Entries never overlap and a shape's triangles share edges without overlapping, so each texel
  // is written once: replacing keeps white with the shape's coverage as alpha.
  SoftwareRasterizer::DrawTriangles({pixels_.data(), size_, size_}, vertices.data(), static_cast<int>(vertices.size()),
                                    mesh.triangles().data(), static_cast<int>(mesh.triangles().size()), nullptr,
                                    BlendMode::None);
  Entry e;
  // The quad covers whole texels: widen the local rectangle to the cell it was drawn in.
  e.localMin = {lo.x - kPadding / ppu, hi.y - (h2 - kPadding) / ppu};
  e.localMax = {lo.x + (w - kPadding) / ppu, hi.y + kPadding / ppu};
  const float s = static_cast<float>(size_);
  e.uv = {x / s, y / s, w / s, h2 / s};
  entries_.push_back({desc, e});
  index_.emplace(h, entries_.size() - 1);
  dirty_ = true;
  return &entries_.back().entry;
}

}  // namespace engine
