#pragma once
// TempFolder: a fresh, empty folder under the system's temporary directory, removed with
// everything in it when the object goes. Each checked run keeps its settings and progress in one,
// so a check starts as a new player and never touches the player's own files.

#include <filesystem>
#include <string>

namespace levelcheck {

class TempFolder {
 public:
  /// `prefix` starts the folder's name; a unique suffix follows.
  explicit TempFolder(const std::string& prefix);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  /// Empty when the folder could not be made.
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace levelcheck
