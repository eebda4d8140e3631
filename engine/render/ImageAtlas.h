#pragma once
// ImageAtlas: small images (the canvas's cached texts) copied into one texture, for accelerated
// renderers. There every texture a frame switches to costs a state change and a draw call of its
// own (Mesa's llvmpipe spends some 20 us on each), so thirty labels with thirty textures cost
// more than thousands of quads from one; from the atlas they draw as one batch.
//
// An entry is a copy of an image as of its revision: a changed image (a new revision, or a new
// texture) gets a new entry, written into the atlas texture as one block, which is all the
// renderer uploads. Entries are sampled by the nearest texel, for images drawn a texel per
// pixel; stretched or turned images draw from their own textures.
//
// When the atlas is full, the images left in that frame draw from their own textures and, if
// the images drawn in that frame took less than three quarters of the atlas (the rest being
// copies of images that changed or went away), the atlas starts over at the beginning of the
// next frame; the images drawn then take entries again. A small block of white lets untextured
// geometry join the atlas's batches (Texture::whiteTexel).

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/render/ShelfPacker.h"

namespace engine {

class Texture;

class ImageAtlas {
 public:
  struct Entry {
    Rect uv;                   // the image's texels, in draw-list texture coordinates (v down)
    uint64_t revision = 0;     // of the image when it was copied
    uint64_t lastFrame = 0;    // the frame that last asked for it
  };

  explicit ImageAtlas(int width = 2048, int height = 1024);
  ~ImageAtlas();
  ImageAtlas(const ImageAtlas&) = delete;
  ImageAtlas& operator=(const ImageAtlas&) = delete;

  /// The entry holding `image` as it is now, copied in on first use; null when the image does
  /// not fit (draw its own texture then). Valid until the next Find or BeginFrame.
  const Entry* Find(const Texture& image);
  /// The renderer calls it before the frame's images are asked for.
  void BeginFrame();
  /// Sampled by the nearest texel.
  const Texture& texture() const { return *texture_; }
  int entryCount() const { return static_cast<int>(entries_.size()); }
  /// How many times the atlas started over.
  int startOvers() const { return startOvers_; }

 private:
  void StartOver();

  std::unique_ptr<Texture> texture_;
  ShelfPacker packer_;
  std::unordered_map<uint64_t, Entry> entries_;  // by image instance id (never reused)
  uint64_t frame_ = 1;
  int64_t usedArea_ = 0;  // texels of the entries asked for in this frame
  bool full_ = false;     // a Find failed in this frame
  int startOvers_ = 0;
};

}  // namespace engine
