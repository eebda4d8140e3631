#pragma once
// Texture: an RGBA8 image kept on the CPU and uploaded to the active renderer on first draw (and
// again after a change). Assets are shared: hold them as std::shared_ptr<Texture>.
//
// Pixel coordinates have their origin at the top-left, as image files and SDL store them. Mesh
// and sprite texture coordinates keep v = 0 at the bottom of the image (the engines designers
// know do so); the shaders flip v when they hand it to the draw list.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

enum class FilterMode { Point, Bilinear };

class Texture : public Object {
 public:
  Texture(int width, int height, std::string name = "Texture");
  ~Texture() override;

  int width() const { return width_; }
  int height() const { return height_; }

  /// How the renderer samples the texture when it is scaled.
  FilterMode filterMode = FilterMode::Bilinear;
  /// Set on atlases that keep a block of opaque white: its centre in texture coordinates (v
  /// down). A device may draw untextured geometry with this texture sampling there, which looks
  /// the same and joins the texture's batches.
  std::optional<Vector2> whiteTexel;

  /// Pixels row by row from the top-left, RGBA8.
  const std::vector<Color32>& pixels() const { return pixels_; }
  /// Coordinates outside the image are clamped to its edge.
  Color32 GetPixel(int x, int y) const;
  /// Ignored outside the image.
  void SetPixel(int x, int y, Color32 c);
  void SetPixels(std::vector<Color32> pixels);  // size must be width * height
  /// Marks the pixels changed so the renderer uploads them again.
  void Apply();
  uint64_t revision() const { return revision_; }

  /// A block of pixels, [x, x + width) x [y, y + height) from the top-left.
  struct Region {
    int x = 0, y = 0, width = 0, height = 0;
  };
  /// Copies `area.width` x `area.height` pixels from `source` (rows `sourceStride` pixels apart)
  /// to `area` and marks only that block changed: a renderer holding an earlier revision uploads
  /// the blocks written since, not the whole image. The area must lie inside the image.
  void WriteRegion(const Region& area, const Color32* source, int sourceStride);
  /// The bounds of the blocks written after `revision`; false when more changed than that (an
  /// Apply, or more writes than are remembered), so the whole image must be uploaded.
  bool ChangedSince(uint64_t revision, Region& changed) const;

  /// Loads a PNG/JPEG/BMP from a file; null and one log line naming the file when it fails.
  static std::shared_ptr<Texture> Load(const std::string& path);
  /// The same without logging: null and `error` says why.
  static std::shared_ptr<Texture> Load(const std::string& path, std::string& error);
  /// Writes the pixels as a PNG; false and one log line naming the file when it fails.
  bool SavePng(const std::string& path) const;

 protected:
  /// A new size with every pixel clear, as a new texture of that size has (render textures).
  void ResizeCleared(int width, int height);

 private:
  int width_, height_;
  std::vector<Color32> pixels_;
  uint64_t revision_ = 1;
  /// Blocks written by WriteRegion, each with the revision it made, oldest first: every change
  /// after revision knownFrom_ is in the list.
  struct Written {
    uint64_t revision;
    Region area;
  };
  std::vector<Written> written_;
  uint64_t knownFrom_ = 1;
};

}  // namespace engine
