/*
 * Holds an image and a revision number from which a renderer can tell what to upload again.
 * SetPixel and SetPixels change pixels without a new revision, so Apply must follow them;
 * WriteRegion and ResizeCleared advance it themselves. ChangedSince merges the remembered
 * WriteRegion blocks into one rectangle. Files are decoded and encoded with the stb libraries.
 */
#include "engine/render/Texture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {

// Negative sizes become 0, which leaves an empty pixel array.
Texture::Texture(int width, int height, std::string name)
    : Object(std::move(name)), width_(std::max(width, 0)), height_(std::max(height, 0)) {
  pixels_.assign(static_cast<size_t>(width_) * height_, Color32{0, 0, 0, 0});
}

Texture::~Texture() = default;

void Texture::ResizeCleared(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  pixels_.assign(static_cast<size_t>(width_) * height_, Color32{0, 0, 0, 0});
  // Apply also drops the remembered blocks, whose coordinates belong to the old size.
  Apply();
}

Color32 Texture::GetPixel(int x, int y) const {
  // With no pixels the clamp below would have no valid index to return.
  if (pixels_.empty()) return Color32{0, 0, 0, 0};
  x = Mathf::Clamp(x, 0, width_ - 1);
  y = Mathf::Clamp(y, 0, height_ - 1);
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Texture::SetPixel(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * width_ + x] = c;
}

// Insisting on the same count keeps pixels_ at width * height, which the indexing in GetPixel and
// SetPixel relies on.
void Texture::SetPixels(std::vector<Color32> pixels) {
  if (pixels.size() != pixels_.size()) {
    Log::Error("Texture '" + name + "': SetPixels got " + std::to_string(pixels.size()) +
               " pixels for a " + std::to_string(width_) + " x " + std::to_string(height_) + " image");
    return;
  }
  pixels_ = std::move(pixels);
}

void Texture::Apply() {
  ++revision_;
  written_.clear();
  // Older revisions now fail the test in ChangedSince. After going from 5 to 6, asking about 5
  // returns false, while 6 returns true with an empty region.
  knownFrom_ = revision_;
}

namespace {
constexpr size_t kRememberedWrites = 64;
}

void Texture::WriteRegion(const Region& area, const Color32* source, int sourceStride) {
  if (area.width <= 0 || area.height <= 0) return;
  if (area.x < 0 || area.y < 0 || area.x + area.width > width_ || area.y + area.height > height_) {
    Log::Error("Texture '" + name + "': WriteRegion outside the " + std::to_string(width_) + " x " +
               std::to_string(height_) + " image");
    return;
  }
  for (int row = 0; row < area.height; ++row)
    std::copy_n(source + static_cast<size_t>(row) * sourceStride, area.width,
                pixels_.begin() + static_cast<std::ptrdiff_t>(area.y + row) * width_ + area.x);
  ++revision_;
  // When the list is full the oldest block is forgotten. From revision 1, 64 writes make revisions
  // 2 to 65; the next drops the block of revision 2 and sets knownFrom_ to 2. A holder of revision
  // 2 already has that block and can still be answered, but a holder of 1 cannot.
  if (written_.size() == kRememberedWrites) {
    knownFrom_ = written_.front().revision;
    written_.erase(written_.begin());
  }
  written_.push_back({revision_, area});
}

bool Texture::ChangedSince(uint64_t revision, Region& changed) const {
  if (revision < knownFrom_ || revision > revision_) return false;
  // The bounds start inside out, so the first block sets them and no block leaves an empty region.
  // Blocks (0, 0, 8, 8) and (20, 4, 4, 4) merge into (0, 0, 24, 8), including unchanged pixels
  // between them.
  int x0 = width_, y0 = height_, x1 = 0, y1 = 0;
  for (const Written& w : written_) {
    if (w.revision <= revision) continue;
    x0 = std::min(x0, w.area.x);
    y0 = std::min(y0, w.area.y);
    x1 = std::max(x1, w.area.x + w.area.width);
    y1 = std::max(y1, w.area.y + w.area.height);
  }
  changed = x1 > x0 ? Region{x0, y0, x1 - x0, y1 - y0} : Region{};
  return true;
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
  std::string error;
  auto tex = Load(path, error);
  if (!tex) Log::Error("Texture: " + error);
  return tex;
}

std::shared_ptr<Texture> Texture::Load(const std::string& path, std::string& error) {
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb return RGBA whatever the file holds; `channels` only reports the file's
  // own count.
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) {
    const char* reason = stbi_failure_reason();
    error = "cannot load '" + path + "': " + (reason ? reason : "unknown error");
    return nullptr;
  }
  auto tex = std::make_shared<Texture>(w, h, std::filesystem::path(path).stem().string());
  std::vector<Color32> pixels(static_cast<size_t>(w) * h);
  std::copy_n(data, pixels.size() * 4, reinterpret_cast<uint8_t*>(pixels.data()));
  stbi_image_free(data);
  tex->SetPixels(std::move(pixels));
  return tex;
}

bool Texture::SavePng(const std::string& path) const {
  static_assert(sizeof(Color32) == 4, "Color32 must be tightly packed RGBA8");
  // Encoded in memory and written here, so a failed write (a full disk) is seen: the library's
  // own file writer does not check its writes.
  std::string png;
  // The encoder may deliver its output in several pieces, so each is appended.
  auto append = [](void* out, void* data, int size) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  const bool encoded = width_ > 0 && height_ > 0 &&
                       stbi_write_png_to_func(append, &png, width_, height_, 4, pixels_.data(), width_ * 4);
  // The file is opened only after encoding succeeds, so a failed encode does not truncate an
  // existing file.
  std::FILE* file = encoded ? std::fopen(path.c_str(), "wb") : nullptr;
  bool written = file && std::fwrite(png.data(), 1, png.size(), file) == png.size();
  // fclose comes before `written` in the condition so the file is closed even after a short write.
  // Buffered data may only reach the disk at this point, so its result counts too.
  written = file && std::fclose(file) == 0 && written;
  if (!written) {
    // Saved first because building the message could change errno.
    const int error = errno;
    Log::Error("Texture '" + name + "': cannot write PNG '" + path + "'" +
               (encoded && error ? std::string(": ") + std::strerror(error) : std::string()));
    return false;
  }
  return true;
}

}  // namespace engine
