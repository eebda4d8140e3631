#pragma once
// ImageAtlas: small images (the canvas's cached texts, its sprites) copied into one texture, for
// accelerated renderers. There every texture a frame switches to costs a state change and a draw call of its
// own (Mesa's llvmpipe spends some 20 us on each), so thirty labels with thirty textures cost
// more than thousands of quads from one; from the atlas they draw as one batch.
//
// An entry is a copy of an image as of its revision: a changed image (a new revision, or a new
// texture) gets a new entry, written into the atlas texture as one block, which is all the
// renderer uploads. The atlas is sampled bilinearly (which changes nothing for an image drawn a
// texel per pixel on whole pixels), with each entry's edge texels repeated round it so filtering
// at its edges sees what it would see clamped to the image's own edge.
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

  /// Images with a side longer than `maxSide` are not taken.
  explicit ImageAtlas(int width = 2048, int height = 1024, int maxSide = 1024);
  ~ImageAtlas();
  ImageAtlas(const ImageAtlas&) = delete;
  ImageAtlas& operator=(const ImageAtlas&) = delete;

  /// The entry holding `image` as it is now, copied in on first use; null when the image does
  /// not fit, or is a render texture (draw its own texture then). Valid until the atlas starts
  /// over.
  const Entry* Find(const Texture& image);
  /// The renderer calls it before the frame's images are asked for.
  void BeginFrame();
  const Texture& texture() const { return *texture_; }
  int entryCount() const { return static_cast<int>(entries_.size()); }
  /// How many times the atlas started over.
  int startOvers() const { return startOvers_; }

 private:
  void StartOver();

  std::unique_ptr<Texture> texture_;
  ShelfPacker packer_;
  int maxSide_;
  std::unordered_map<uint64_t, Entry> entries_;  // by image instance id (never reused)
  uint64_t frame_ = 1;
  int64_t usedArea_ = 0;  // texels of the entries asked for in this frame
  bool full_ = false;     // a Find failed in this frame
  int startOvers_ = 0;
};

}  // namespace engine
