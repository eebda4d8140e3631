/*
 * Collects triangles into batches, opening a new one only when texture or blend differs from the
 * last. Clear moves emptied batches to a spare pool that BatchFor takes from, so their storage
 * carries over to the next fill. Beside the geometry the list tracks one opaque rectangle and how
 * many batches existed when it was marked, so a writer adds its geometry first and calls
 * MarkOpaqueCover after.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

namespace engine {

DrawBatch& DrawList::BatchFor(const Texture* texture, BlendMode blend) {
  // Only the last batch may take more geometry: joining an earlier one would draw it beneath
  // whatever came between.
  if (!batches_.empty() && batches_.back().texture == texture && batches_.back().blend == blend)
    return batches_.back();
  if (spare_.empty()) {
    batches_.emplace_back();
  } else {
    batches_.push_back(std::move(spare_.back()));
    spare_.pop_back();
  }
  // A spare batch still carries its old texture and blend, so both are set here. The reference
  // holds only until another batch is added, as the vector may then move its elements.
  DrawBatch& b = batches_.back();
  b.texture = texture;
  b.blend = blend;
  return b;
}

void DrawList::AddTriangles(const DrawVertex* vertices, int vertexCount, const int* indices,
                            int indexCount, const Texture* texture, BlendMode blend) {
  if (!vertices || !indices || vertexCount <= 0 || indexCount < 3) return;
  DrawBatch& b = BatchFor(texture, blend);
  const int base = static_cast<int>(b.vertices.size());
  b.vertices.insert(b.vertices.end(), vertices, vertices + vertexCount);
  if (texture) {
    for (auto it = b.vertices.begin() + base; it != b.vertices.end(); ++it) {
      it->u = Mathf::Clamp01(it->u);
      it->v = Mathf::Clamp01(it->v);
    }
  }
  // One or two indices left over at the end are ignored: 7 indices give two triangles.
  for (int i = 0; i + 2 < indexCount; i += 3) {
    const int i0 = indices[i], i1 = indices[i + 1], i2 = indices[i + 2];
    // The vertices of a dropped triangle stay in the batch unreferenced, so the offsets of the
    // others still hold.
    if (std::min({i0, i1, i2}) < 0 || std::max({i0, i1, i2}) >= vertexCount) continue;
    b.indices.push_back(base + i0);
    b.indices.push_back(base + i1);
    b.indices.push_back(base + i2);
  }
}

void DrawList::AddQuad(const Rect& pixels, Color32 color, const Texture* texture, BlendMode blend) {
  DrawBatch& b = BatchFor(texture, blend);
  const int base = static_cast<int>(b.vertices.size());
  b.vertices.push_back({pixels.xMin(), pixels.yMin(), color, 0, 0});
  b.vertices.push_back({pixels.xMax(), pixels.yMin(), color, 1, 0});
  b.vertices.push_back({pixels.xMax(), pixels.yMax(), color, 1, 1});
  b.vertices.push_back({pixels.xMin(), pixels.yMax(), color, 0, 1});
  for (int i : {0, 1, 2, 0, 2, 3}) b.indices.push_back(base + i);
}

void DrawList::AppendScaled(const DrawList& from, float sx, float sy) {
  // `from` must be another list, because BatchFor can grow batches_ while the loop walks it.
  const size_t first = batches_.size();
  for (const DrawBatch& b : from.batches_) {
    DrawBatch& to = BatchFor(b.texture, b.blend);
    const int base = static_cast<int>(to.vertices.size());
    for (DrawVertex v : b.vertices) {
      v.x *= sx;
      v.y *= sy;
      to.vertices.push_back(v);
    }
    for (int i : b.indices) to.indices.push_back(base + i);
  }
  const Rect& c = from.opaqueCover_;
  const Rect before = opaqueCover_;
  MarkOpaqueCover(Rect(c.x * sx, c.y * sy, c.width * sx, c.height * sy));
  // MarkOpaqueCover has just counted every appended batch, even those drawn over the cover. With 2
  // batches here and a cover over 1 of 3 unmerged ones, it stored 5 and this corrects it to 3. The
  // min keeps the count within the list when merging left fewer batches.
  if (opaqueCover_ != before) batchesUnderCover_ = std::min(batches_.size(), first + from.batchesUnderCover_);
}

int DrawList::vertexCount() const {
  int n = 0;
  for (const auto& b : batches_) n += static_cast<int>(b.vertices.size());
  return n;
}

int DrawList::triangleCount() const {
  int n = 0;
  for (const auto& b : batches_) n += static_cast<int>(b.indices.size()) / 3;
  return n;
}

void DrawList::Keep(std::shared_ptr<const Texture> texture) {
  if (texture) kept_.push_back(std::move(texture));
}

void DrawList::MarkOpaqueCover(const Rect& pixels) {
  // An equal area does not replace the cover, so the earlier of two equal rectangles stays.
  if (pixels.width > 0 && pixels.height > 0 && pixels.width * pixels.height > opaqueCover_.width * opaqueCover_.height) {
    opaqueCover_ = pixels;
    batchesUnderCover_ = batches_.size();
  }
}

bool DrawList::CoversTarget(int width, int height) const {
  const Rect& r = opaqueCover_;
  return width > 0 && height > 0 && r.width > 0 && r.height > 0 && r.xMin() <= 0 && r.yMin() <= 0 &&
         r.xMax() >= static_cast<float>(width) && r.yMax() >= static_cast<float>(height);
}

void DrawList::Clear() {
  for (auto& b : batches_) {
    b.vertices.clear();
    b.indices.clear();
    spare_.push_back(std::move(b));
  }
  batches_.clear();
  // Batches refer to textures by plain pointer, so the kept ones are let go only after the batches
  // are emptied.
  kept_.clear();
  opaqueCover_ = {};
  batchesUnderCover_ = 0;
}

}  // namespace engine
