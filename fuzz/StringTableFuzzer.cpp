// The string table reader on any bytes as a table file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/reflect/AssetDatabase.h"
#include "game/widgets/LangStrings.h"

namespace {

// The static makes the folder once, on first use, and later inputs reuse it. Passing false leaves
// it without a copy of the game's content.
const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = fuzz::MakeFolder(false);
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Log::SetQuiet(true);
  engine::Engine::Reset();
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before ReadTable opens it. Each input overwrites the last.
  std::ofstream(Folder() / "table.json", std::ios::binary).write(reinterpret_cast<const char*>(data),
                                                                 static_cast<std::streamsize>(size));
  engine::AssetDatabase::Get().SetContentRoot(Folder().string());
  game::LangStrings::ReadTable("table.json");
  return 0;
}
