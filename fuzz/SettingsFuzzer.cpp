// The settings store reading any bytes as "settings.json" (files in memory), then saving.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/app/DataFolder.h"
#include "engine/app/PlayerPrefs.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Log::SetQuiet(true);
  engine::Engine::Reset();
  engine::DataFolder::UseMemory();
  // Comes after UseMemory, so the input goes to the in-memory store, and before Load, which is to
  // read it.
  engine::DataFolder::WriteText(engine::PlayerPrefs::kFileName,
                                std::string_view(reinterpret_cast<const char*>(data), size));
  engine::PlayerPrefs::Load();
  // The results are ignored; the calls exercise lookups on whatever the input left under these
  // names.
  engine::PlayerPrefs::GetInt("Settings_Sound", 1);
  engine::PlayerPrefs::GetFloat("Volume", 1.0f);
  // Gives Save a changed value to write on top of the loaded input.
  engine::PlayerPrefs::SetInt("Fuzzed", 1);
  engine::PlayerPrefs::Save();
  return 0;
}
