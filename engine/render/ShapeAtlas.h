#pragma once
// ShapeAtlas: vector shapes drawn once into a texture, for accelerated renderers. A GPU pays per
// triangle far more than per pixel (Mesa's llvmpipe under Xvfb spends about half a microsecond
// on each), so there a shape is drawn as one textured quad from the atlas instead of its dozens
// of triangles. Each entry is the shape's mesh rasterised at its size on screen (the same
// quarter-octave steps the shape uses for its detail), anti-aliased edge included, white with
// the shape's opacity; the shape's colour tints the quad, which spans only the texels drawn
// (and the half texel filtering reaches past them). The software renderer draws the triangles
// themselves, which is cheaper there.
//
// The texels come as two textures: sampled bilinearly, for shapes turned on screen or between
// sizes, and by the nearest texel, for entries a shape square to the target asked for at exactly
// its size on screen (VectorShape does that once its size holds still): a texel lands on a pixel
// there, so the picture is the same, sitting on whole pixels, and llvmpipe fills it for less.
//
// When the atlas is full, the shapes left in that frame draw as triangles and the atlas starts
// over at the beginning of the next frame (never in the middle of one, which would blank the
// quads already drawn); shapes then find their entries again.

#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/ShapeMesher.h"
#include "engine/render/ShelfPacker.h"

namespace engine {

class Texture;

class ShapeAtlas {
 public:
  struct Entry {
    Vector2 localMin, localMax;  // the quad in the shape's local units
    Rect uv;                     // its texels, in draw-list texture coordinates (v down)
    Vector2 texelCorner;         // a corner of its texels, in local units
  };

  explicit ShapeAtlas(int size = 1024);
  ~ShapeAtlas();
  ShapeAtlas(const ShapeAtlas&) = delete;
  ShapeAtlas& operator=(const ShapeAtlas&) = delete;

  /// The entry of a shape built at desc.pixelsPerUnit, drawn into the atlas on first use; null
  /// when the shape is empty or too large for the atlas (draw it as triangles then). Entries stay
  /// where they are until the generation changes.
  const Entry* Find(const ShapeDesc& desc);
  /// The renderer calls it before it asks for entries. New entries are written straight into the
  /// textures, as blocks a renderer uploads on its own.
  void BeginFrame();
  /// The entries sampled bilinearly (turned or sheared shapes) and the same texels sampled by
  /// nearest texel (shapes square to the target).
  const Texture& texture() const { return *texture_; }
  const Texture& pointTexture() const { return *pointTexture_; }
  /// Changes whenever the atlas starts over, so holders of entries know to look again; never the
  /// same in two atlases.
  uint64_t generation() const { return generation_; }
  int entryCount() const { return static_cast<int>(entries_.size()); }
  /// Largest entry side in pixels; larger shapes stay triangles.
  static constexpr int kMaxEntryPixels = 256;

 private:
  struct Stored {
    ShapeDesc desc;
    Entry entry;
  };
  /// The box of the texels with any opacity in a cell (texel edges); false when there are none.
  static bool DrawnTexels(const std::vector<Color32>& cell, int width, int height, int& x0, int& y0, int& x1,
                          int& y1);
  void StartOver();
  static uint64_t Hash(const ShapeDesc& d);

  int size_;
  std::unique_ptr<Texture> texture_, pointTexture_;
  std::unordered_multimap<uint64_t, size_t> index_;
  std::deque<Stored> entries_;  // a deque keeps entries in place as it grows
  ShelfPacker packer_;
  uint64_t generation_;
  bool full_ = false;  // start over at the next BeginFrame
};

}  // namespace engine
