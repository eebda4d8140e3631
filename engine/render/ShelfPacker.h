#pragma once
// ShelfPacker: hands out blocks of an atlas image left to right along shelves, a new shelf
// below the tallest block of the last one when a row is full. Blocks are never given back one
// by one; the owner starts the whole image over (Reset) when it is full.

#include <initializer_list>

namespace engine {

class Texture;

class ShelfPacker {
 public:
  ShelfPacker(int width, int height) : width_(width), height_(height) {}

  /// The top-left of a free block of `width` x `height`; false when none is left.
  bool Place(int width, int height, int& x, int& y);
  void Reset();
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_, height_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

/// Places a small block of opaque white in `textures` (atlases of the packer's size) and marks
/// it as their Texture::whiteTexel, so untextured geometry can join their batches.
void ReserveWhiteBlock(ShelfPacker& packer, std::initializer_list<Texture*> textures);

}  // namespace engine
