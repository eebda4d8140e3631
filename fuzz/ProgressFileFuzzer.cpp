// The progress file's reader on any bytes: it must take them or refuse them, never crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "game/core/ProgressFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Log::SetQuiet(true);
  bool damaged = false;
  std::string why;
  auto progress = game::ProgressFile::FromText(std::string_view(reinterpret_cast<const char*>(data), size), damaged, &why);
  // What it took must write back and read back the same.
  if (progress) {
    auto again = game::ProgressFile::FromText(game::ProgressFile::ToText(*progress), damaged);
    if (!again || again->levelScores != progress->levelScores) __builtin_trap();
  }
  return 0;
}
