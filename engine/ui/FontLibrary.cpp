/*
 * Opens fonts through SDL_ttf on first request and keeps them by path and pixel size, so later
 * requests for the same pair get the same pointer. The first Get hooks Clear to the engine reset;
 * after that a call looks in the cache, starts SDL_ttf if needed and opens the file. Clear, and
 * Trim once over its limit, close the fonts and so end the pointers handed out.
 */
#include "engine/ui/FontLibrary.h"

#include <SDL_ttf.h>

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";

// Why a file failed, in words a content author can act on.
std::string Diagnose(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return "file not found or not readable";
  std::fclose(f);
  return std::string("not a readable TrueType font (") + TTF_GetError() + ")";
}
}  // namespace

std::string FontLibrary::DefaultFontPath(bool bold) {
  return std::string(kFontDir) + (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
}

FontLibrary& FontLibrary::Instance() {
  static FontLibrary library;
  return library;
}

FontLibrary::~FontLibrary() {
  // Process exit: TTF may already be shut down by the application, so only close while it runs.
  if (TTF_WasInit())
    for (auto& [key, font] : fonts_)
      if (font) TTF_CloseFont(font);
}

bool FontLibrary::EnsureInit() {
  if (TTF_WasInit()) return true;
  if (TTF_Init() == 0) return true;
  Log::ErrorOnce("ttf-init", std::string("Text: SDL_ttf could not start: ") + TTF_GetError());
  return false;
}

TTF_Font* FontLibrary::Get(const std::string& path, int pixelSize) {
  FontLibrary& lib = Instance();
  if (!lib.hookRegistered_) {
    lib.hookRegistered_ = true;
    Engine::Get().hooks.onReset.push_back([] { FontLibrary::Clear(); });
  }
  auto key = std::make_pair(path, pixelSize);
  // A stored null counts as a hit too, so a file that failed is not opened again until Clear.
  if (auto it = lib.fonts_.find(key); it != lib.fonts_.end()) return it->second;
  // Nothing is stored when SDL_ttf cannot start, so a later call tries again.
  if (!EnsureInit()) return nullptr;
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
  if (!font) Log::ErrorOnce("font:" + path, "Font '" + path + "': " + Diagnose(path) + "; its texts are not drawn");
  lib.fonts_[key] = font;
  return font;
}

void FontLibrary::Clear() {
  FontLibrary& lib = Instance();
  if (TTF_WasInit())
    for (auto& [key, font] : lib.fonts_)
      if (font) TTF_CloseFont(font);
  lib.fonts_.clear();
}

void FontLibrary::Trim(size_t maxFonts) {
  // Missing fonts count towards the limit, and passing it drops the whole cache, not just the
  // excess.
  if (Instance().fonts_.size() > maxFonts) Clear();
}

}  // namespace engine
