/*
 * Hands out atlas space by moving a cursor along the current shelf, and uses it to put one white
 * block at the same spot in several textures.
 */
#include "engine/render/ShelfPacker.h"

#include <algorithm>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

bool ShelfPacker::Place(int width, int height, int& x, int& y) {
  if (width <= 0 || height <= 0 || width > width_) return false;
  // With a width of 100 and the cursor at 90, a block 20 wide makes 110 and closes the shelf.
  if (shelfX_ + width > width_) {  // next shelf
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + height > height_) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += width;
  shelfHeight_ = std::max(shelfHeight_, height);
  return true;
}

void ShelfPacker::Reset() { shelfX_ = shelfY_ = shelfHeight_ = 0; }

void ReserveWhiteBlock(ShelfPacker& packer, std::initializer_list<Texture*> textures) {
  constexpr int kSide = 4;  // sampled at its centre: white whichever way it is filtered
  int x = 0, y = 0;
  if (!packer.Place(kSide, kSide, x, y)) return;
  const std::vector<Color32> white(kSide * kSide, Color32{255, 255, 255, 255});
  // Normalised by the atlas size: a block at 0 in a 256-wide atlas gives 2 / 256.
  const Vector2 centre((x + kSide * 0.5f) / packer.width(), (y + kSide * 0.5f) / packer.height());
  for (Texture* t : textures) {
    t->WriteRegion({x, y, kSide, kSide}, white.data(), kSide);
    t->whiteTexel = centre;
  }
}

}  // namespace engine
