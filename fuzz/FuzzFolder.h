#pragma once
// A temporary folder for one fuzzing run, removed at exit: the readers under test read real
// files, so each input is written into it.

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz {

/// A new folder; with `copyContent`, a copy of the content folder the game was built with.
inline std::filesystem::path MakeFolder(bool copyContent) {
  std::string pattern = (std::filesystem::temp_directory_path() / "wobble-fuzz-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  if (copyContent) std::filesystem::copy(WOBBLE_CONTENT_DIR, pattern, std::filesystem::copy_options::recursive);
  static std::string made;  // one folder per fuzzing process
  made = pattern;
  std::atexit([] { std::filesystem::remove_all(made); });
  return pattern;
}

}  // namespace fuzz
