#include "engine/render/Texture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {

Texture::Texture(int width, int height, std::string name)
    : Object(std::move(name)), width_(std::max(width, 0)), height_(std::max(height, 0)) {
  pixels_.assign(static_cast<size_t>(width_) * height_, Color32{0, 0, 0, 0});
}

Texture::~Texture() = default;

Color32 Texture::GetPixel(int x, int y) const {
  if (pixels_.empty()) return Color32{0, 0, 0, 0};
  x = Mathf::Clamp(x, 0, width_ - 1);
  y = Mathf::Clamp(y, 0, height_ - 1);
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Texture::SetPixel(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * width_ + x] = c;
}

void Texture::SetPixels(std::vector<Color32> pixels) {
  if (pixels.size() != pixels_.size()) {
    Log::Error("Texture '" + name + "': SetPixels got " + std::to_string(pixels.size()) +
               " pixels for a " + std::to_string(width_) + " x " + std::to_string(height_) + " image");
    return;
  }
  pixels_ = std::move(pixels);
}

void Texture::Apply() { ++revision_; }

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
  std::string error;
  auto tex = Load(path, error);
  if (!tex) Log::Error("Texture: " + error);
  return tex;
}

std::shared_ptr<Texture> Texture::Load(const std::string& path, std::string& error) {
  int w = 0, h = 0, channels = 0;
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
  if (width_ == 0 || height_ == 0 ||
      !stbi_write_png(path.c_str(), width_, height_, 4, pixels_.data(), width_ * 4)) {
    Log::Error("Texture '" + name + "': cannot write PNG '" + path + "'");
    return false;
  }
  return true;
}

}  // namespace engine
