#pragma once
// Texture: an RGBA8 image kept on the CPU and uploaded to the active renderer on first draw (and
// again after a change). Assets are shared: hold them as std::shared_ptr<Texture>.
//
// Pixel coordinates have their origin at the top-left, as image files and SDL store them. Mesh
// and sprite texture coordinates keep v = 0 at the bottom of the image (the engines designers
// know do so); the shaders flip v when they hand it to the draw list.

#include <cstdint>
#include <memory>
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

  /// Loads a PNG/JPEG/BMP from a file; null and one log line naming the file when it fails.
  static std::shared_ptr<Texture> Load(const std::string& path);
  /// The same without logging: null and `error` says why.
  static std::shared_ptr<Texture> Load(const std::string& path, std::string& error);
  /// Writes the pixels as a PNG; false and one log line naming the file when it fails.
  bool SavePng(const std::string& path) const;

 private:
  int width_, height_;
  std::vector<Color32> pixels_;
  uint64_t revision_ = 1;
};

}  // namespace engine
