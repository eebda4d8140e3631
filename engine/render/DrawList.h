#pragma once
// DrawList: what a layer hands the renderer to draw in screen space: batches of triangles in
// window pixels (origin top-left, y down, as SDL draws), each batch with one texture (or none)
// and one blend mode. The UI canvas and full-screen passes draw through it; the world renderers
// build their batches from meshes, materials and the main camera.
//
// Keep batches few and large: the software rasteriser is slow for many small blended draws, and
// with OpenGL consecutive geometry of one texture and blend mode becomes one draw.
//
// A list is meant to be cleared and refilled every frame: Clear keeps the storage of its batches
// so a steady frame allocates nothing.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture;

enum class BlendMode { Blend, Add, None };

struct DrawVertex {
  float x = 0, y = 0;   // window pixels
  Color32 color;
  float u = 0, v = 0;   // texture coordinates in [0, 1] (SDL_RenderGeometry rejects others)
};

struct DrawBatch {
  const Texture* texture = nullptr;
  BlendMode blend = BlendMode::Blend;
  std::vector<DrawVertex> vertices;
  std::vector<int> indices;
};

class DrawList {
 public:
  /// Appends triangles; merges into the last batch when texture and blend match. Indices refer to
  /// `vertices`; a triangle with an index outside [0, vertexCount) is dropped. With a texture the
  /// texture coordinates are clamped into [0, 1].
  void AddTriangles(const DrawVertex* vertices, int vertexCount, const int* indices, int indexCount,
                    const Texture* texture = nullptr, BlendMode blend = BlendMode::Blend);
  /// Axis-aligned quad in window pixels, whole texture or a solid colour.
  void AddQuad(const Rect& pixels, Color32 color, const Texture* texture = nullptr,
               BlendMode blend = BlendMode::Blend);
  /// The batch new geometry of this texture and blend goes to (the last one when it matches, a
  /// new one otherwise). Writers that build vertices in place append to its two vectors; indices
  /// are relative to the batch's first vertex.
  DrawBatch& BatchFor(const Texture* texture, BlendMode blend);

  /// Appends every batch of `from` with its positions scaled by (sx, sy), its opaque cover too:
  /// the same picture drawn into a smaller target. The textures stay `from`'s to keep alive.
  void AppendScaled(const DrawList& from, float sx, float sy);
  /// Keeps a texture alive until Clear, for writers that may let go of a texture of theirs
  /// before the list is drawn.
  void Keep(std::shared_ptr<const Texture> texture);
  /// A writer whose geometry replaces every pixel of `pixels` with opaque colour (BlendMode::None)
  /// says so: nothing drawn there before it shows, the clear included. The largest such
  /// rectangle since the last Clear is kept.
  void MarkOpaqueCover(const Rect& pixels);
  const Rect& opaqueCover() const { return opaqueCover_; }
  /// How many batches, from the first, were in the list when its opaque cover was marked: the
  /// cover's own and what it hides. What follows them is drawn over it.
  size_t batchesUnderCover() const { return batchesUnderCover_; }
  /// Whether the opaque cover takes in every pixel of a width x height target (the renderer then
  /// skips clearing it).
  bool CoversTarget(int width, int height) const;

  const std::vector<DrawBatch>& batches() const { return batches_; }
  bool empty() const { return batches_.empty(); }
  int vertexCount() const;
  int triangleCount() const;
  void Clear();

 private:
  std::vector<DrawBatch> batches_;
  std::vector<DrawBatch> spare_;  // cleared batches whose storage is reused
  std::vector<std::shared_ptr<const Texture>> kept_;
  Rect opaqueCover_;
  size_t batchesUnderCover_ = 0;
};

}  // namespace engine
