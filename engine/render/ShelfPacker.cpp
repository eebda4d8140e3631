#include "engine/render/ShelfPacker.h"

#include <algorithm>

namespace engine {

bool ShelfPacker::Place(int width, int height, int& x, int& y) {
  if (width <= 0 || height <= 0 || width > width_) return false;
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

}  // namespace engine
