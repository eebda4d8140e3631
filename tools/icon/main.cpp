// wobble_icon: writes the game's desktop icons, drawn by AppIcon, in the freedesktop layout:
//
//   wobble_icon OUT_DIR NAME
//
// gives OUT_DIR/hicolor/SxS/apps/NAME.png for S in 16 ... 512 and
// OUT_DIR/hicolor/scalable/apps/NAME.svg. Exit codes: 0 written, 1 a file failed, 2 a bad line.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "game/scenery/AppIcon.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: wobble_icon OUT_DIR NAME\n", stderr);
    return 2;
  }
  const std::filesystem::path root = std::filesystem::path(argv[1]) / "hicolor";
  const std::string name = argv[2];
  std::error_code ec;
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
    const std::string square = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path dir = root / square / "apps";
    std::filesystem::create_directories(dir, ec);
    if (!game::AppIcon::Draw(size)->SavePng((dir / (name + ".png")).string())) return 1;
  }
  const std::filesystem::path scalable = root / "scalable" / "apps";
  std::filesystem::create_directories(scalable, ec);
  std::ofstream svg(scalable / (name + ".svg"), std::ios::binary);
  svg << game::AppIcon::Svg();
  svg.close();
  if (!svg) {
    std::fprintf(stderr, "wobble_icon: cannot write %s\n", (scalable / (name + ".svg")).c_str());
    return 1;
  }
  return 0;
}
