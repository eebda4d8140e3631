#pragma once
// SoftwareRasterizer: draws draw-list triangles into an RGBA8 image on the CPU. It is the
// headless renderer (and the windowed one where no accelerated renderer exists): SDL's own
// software renderer draws each blended triangle through a temporary surface, far too slow for a
// frame of a few thousand shapes, so the engine rasterises itself.
//
// Rules, matching what SDL's accelerated renderers draw: a pixel is covered when its centre is
// inside the triangle; centres exactly on an edge belong to the triangle on the edge's right
// (spans are [ceil(left - 0.5), ceil(right - 0.5)), rows likewise), so triangles that share an
// edge never blend a pixel twice. Colours and texture coordinates are interpolated linearly;
// textures are sampled nearest or bilinear (clamped at the edges) and multiply the vertex
// colour. Blending is straight alpha: Blend (src * a + dst * (1 - a), alpha src + dst * (1 - a)),
// Add (dst + src * a), None (src replaces dst).

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

class SoftwareRasterizer {
 public:
  /// An image row by row from the top-left.
  struct Target {
    Color32* pixels = nullptr;
    int width = 0, height = 0;
  };
  struct Image {
    const Color32* pixels = nullptr;
    int width = 0, height = 0;
    bool bilinear = true;
  };

  static void Clear(const Target& target, Color32 color);
  /// Draws the triangles of `indices` (every index must be below `vertexCount`).
  static void DrawTriangles(const Target& target, const DrawVertex* vertices, int vertexCount, const int* indices,
                            int indexCount, const Image* texture, BlendMode blend);

 private:
  static void DrawTriangle(const Target& target, const DrawVertex& a, const DrawVertex& b, const DrawVertex& c,
                           const Image* texture, BlendMode blend);
};

}  // namespace engine
