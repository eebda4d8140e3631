// The best-run file's reader on any bytes: it must take them or refuse them, never crash, and
// what it takes must write back and read back bit for bit.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "game/core/BestRunFile.h"

namespace {

bool Same(const game::BestRun& a, const game::BestRun& b) {
  if (a.level != b.level || a.ticks != b.ticks || a.bigTaken != b.bigTaken || a.normalTaken != b.normalTaken ||
      a.secretTaken != b.secretTaken || a.placement.size() != b.placement.size())
    return false;
  for (size_t i = 0; i < a.placement.size(); ++i) {
    const auto& p = a.placement[i];
    const auto& q = b.placement[i];
    if (p.type != q.type || std::memcmp(&p.position, &q.position, sizeof p.position) != 0 ||
        std::memcmp(&p.angle, &q.angle, sizeof p.angle) != 0)
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Log::SetQuiet(true);
  std::string why;
  auto runs = game::BestRunFile::FromText(std::string_view(reinterpret_cast<const char*>(data), size), why);
  if (!runs) return 0;
  auto again = game::BestRunFile::FromText(game::BestRunFile::ToText(*runs), why);
  if (!again || again->size() != runs->size()) __builtin_trap();
  for (const auto& [level, run] : *runs)
    if (!again->count(level) || !Same(run, again->at(level))) __builtin_trap();
  return 0;
}
