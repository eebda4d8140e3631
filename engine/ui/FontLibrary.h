#pragma once
// FontLibrary: the opened TrueType fonts, one per file and pixel size, shared by every text.
// A font that cannot be opened is reported once (naming the file and the reason) and remembered
// as missing, so the texts using it draw nothing instead of retrying every frame.
// Process-wide like the fonts themselves; Engine::Reset closes them all.

#include <cstddef>
#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontLibrary {
 public:
  /// The faces every build ships (Debian's fonts-dejavu-core): Latin and Cyrillic.
  static std::string DefaultFontPath(bool bold);

  /// The font at `path` rendered `pixelSize` pixels high, or null (reported once) when the file
  /// is missing or unreadable.
  static TTF_Font* Get(const std::string& path, int pixelSize);
  /// Closes every font and forgets the missing ones.
  static void Clear();
  /// Closes every font when more than `maxFonts` are open (each pixel size is its own font, and
  /// a window dragged through many sizes would otherwise keep them all). Call it only where no
  /// font pointer is held: pointers from Get are valid until the next Trim or Clear.
  static void Trim(size_t maxFonts = 48);
  /// Fonts open now, missing ones included.
  static size_t openCount() { return Instance().fonts_.size(); }

 private:
  static FontLibrary& Instance();
  static bool EnsureInit();
  ~FontLibrary();

  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
  bool hookRegistered_ = false;
};

}  // namespace engine
