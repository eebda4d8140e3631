/*
 * Packs copies of small images into one texture and hands out their coordinates. BeginFrame opens
 * a frame; Find then returns a current entry or places a new copy through the packer. Find also
 * records the area in use and any failed placement, from which the next BeginFrame decides whether
 * to start over.
 */
#include "engine/render/ImageAtlas.h"

#include <algorithm>
#include <vector>

#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
constexpr int kPadding = 1;  // texels round each entry: bilinear filtering reaches one beyond

// The image with its edge texels repeated `kPadding` times round it.
std::vector<Color32> Padded(const Texture& image) {
  const int w = image.width() + 2 * kPadding, h = image.height() + 2 * kPadding;
  std::vector<Color32> block(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) block[static_cast<size_t>(y) * w + x] = image.GetPixel(x - kPadding, y - kPadding);
  return block;
}
}  // namespace

ImageAtlas::ImageAtlas(int width, int height, int maxSide)
    : texture_(std::make_unique<Texture>(width, height, "ImageAtlas")), packer_(width, height), maxSide_(maxSide) {
  texture_->filterMode = FilterMode::Bilinear;
  ReserveWhiteBlock(packer_, {texture_.get()});
}

ImageAtlas::~ImageAtlas() = default;

const ImageAtlas::Entry* ImageAtlas::Find(const Texture& image) {
  const int w = image.width() + 2 * kPadding, h = image.height() + 2 * kPadding;
  // An entry with an outdated revision falls through to a new placement; its old block stays
  // occupied until the atlas starts over.
  auto it = entries_.find(image.GetInstanceID());
  if (it != entries_.end() && it->second.revision == image.revision()) {
    // Counted once a frame: a 30 x 10 image adds 32 x 12 = 384 texels however often it is asked
    // for.
    if (it->second.lastFrame != frame_) usedArea_ += static_cast<int64_t>(w) * h;
    it->second.lastFrame = frame_;
    return &it->second;
  }
  // A render texture's texels are on the device, not in its pixels.
  if (image.width() == 0 || image.height() == 0 || image.width() > maxSide_ || image.height() > maxSide_ ||
      image.pixels().empty() || dynamic_cast<const RenderTexture*>(&image))
    return nullptr;
  int x = 0, y = 0;
  if (!packer_.Place(w, h, x, y)) {
    // Set only when packing fails; images refused above do not make the atlas start over.
    full_ = true;
    return nullptr;
  }
  const std::vector<Color32> block = Padded(image);
  texture_->WriteRegion({x, y, w, h}, block.data(), w);

  Entry& e = entries_[image.GetInstanceID()];
  const float tw = static_cast<float>(texture_->width()), th = static_cast<float>(texture_->height());
  // Leaves the padding out: a block at x = 100 has its image start at texel 101.
  e.uv = {(x + kPadding) / tw, (y + kPadding) / th, image.width() / tw, image.height() / th};
  e.revision = image.revision();
  e.lastFrame = frame_;
  usedArea_ += static_cast<int64_t>(w) * h;
  return &e;
}

void ImageAtlas::BeginFrame() {
  const int64_t capacity = static_cast<int64_t>(packer_.width()) * packer_.height();
  // Tests the previous frame's figures, so it must come before they are reset.
  if (full_ && usedArea_ * 4 < capacity * 3) StartOver();
  full_ = false;
  usedArea_ = 0;
  ++frame_;
}

void ImageAtlas::StartOver() {
  entries_.clear();
  // Resetting the packer gives up the white block's place too, so it is reserved again before any
  // entry.
  packer_.Reset();
  ReserveWhiteBlock(packer_, {texture_.get()});
  ++startOvers_;
}

}  // namespace engine
