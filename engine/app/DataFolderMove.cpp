/*
 * Carries a player's files from the old default folder into the folder DataFolder currently uses.
 * Run lists the files, locks the old folder, copies each one through DataFolder::WriteText, and
 * only then deletes the originals and the emptied folders. DataFolder::Init must have set up the
 * new folder first, and it reacts to Failed by switching back to the old one.
 */
#include "engine/app/DataFolderMove.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "engine/app/DataFolder.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

std::string Quote(const std::string& s) { return "'" + s + "'"; }

// An earlier build still running on the old folder holds its lock: its files are not ours to take.
class OldLock {
 public:
  explicit OldLock(const std::string& dir) {
    // Opened without O_CREAT, so checking the lock adds nothing to the old folder; flock does not
    // need write access.
    fd_ = ::open((dir + "/" + DataFolder::kLockName).c_str(), O_RDONLY | O_CLOEXEC);
    held_ = fd_ < 0 || ::flock(fd_, LOCK_EX | LOCK_NB) == 0;  // no lock file: nobody holds it
  }
  ~OldLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor twice.
  OldLock(const OldLock&) = delete;
  OldLock& operator=(const OldLock&) = delete;
  bool held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

bool IsPlayersFile(const fs::directory_entry& entry) {
  std::error_code ec;
  const std::string name = entry.path().filename().string();
  return entry.is_regular_file(ec) && name != DataFolder::kLockName && !DataFolder::IsTemporaryName(name);
}

bool ReadWhole(const fs::path& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return false;
  out = std::move(text).str();
  return true;
}

// Takes only names this run has written, so a file that was in the new folder beforehand is not
// deleted.
void RemoveCopies(const std::vector<std::string>& names) {
  std::error_code ec;
  for (const std::string& name : names) fs::remove(DataFolder::PathOf(name), ec);
}

}  // namespace

// A relative XDG_DATA_HOME is accepted here although DefaultPath ignores it, so the old and new
// folders can have different roots.
std::string DataFolderMove::OldDefaultPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (xdg && *xdg) return std::string(xdg) + "/Wobble/Wobble";
  if (home && *home) return std::string(home) + "/.local/share/Wobble/Wobble";
  return {};
}

DataFolderMove::Result DataFolderMove::Run(const std::string& from) {
  std::error_code ec;
  if (from.empty() || !fs::is_directory(from, ec) || !DataFolder::persistent() || DataFolder::readOnly())
    return Result::Nothing;
  // Both paths may lead to one folder, for example through a symbolic link. Its lock file would
  // then be the one this process already holds, and a second flock on it would fail.
  if (fs::equivalent(from, DataFolder::path(), ec)) return Result::Nothing;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(from, ec))
    if (IsPlayersFile(entry)) names.push_back(entry.path().filename().string());
  if (ec) {
    Log::Error("Data folder: cannot list the old folder " + Quote(from) + ": " + ec.message() + "; nothing moved");
    return Result::Failed;
  }
  if (names.empty()) return Result::Nothing;
  // Directory order is unspecified; sorting makes the copying and the log lines repeatable.
  std::sort(names.begin(), names.end());
  // Held until Run returns, so that after a failure InitAt can take the same lock for itself.
  const OldLock lock(from);
  if (!lock.held()) {
    Log::Error("Data folder: the old folder " + Quote(from) + " is in use by another running game; nothing moved");
    return Result::Failed;
  }

  // Copy everything first: the old files stay whole until every copy is on disk.
  std::vector<std::string> copied, kept;
  for (const std::string& name : names) {
    if (DataFolder::Exists(name)) {
      kept.push_back(name);
      continue;
    }
    std::string text;
    // WriteText returns true only after the copy is flushed and renamed into place, which is what
    // makes deleting the originals below acceptable.
    if (!ReadWhole(fs::path(from) / name, text) || !DataFolder::WriteText(name, text)) {
      RemoveCopies(copied);
      Log::Error("Data folder: cannot move " + Quote(name) + " from the old folder " + Quote(from) + " to " +
                 Quote(DataFolder::path()) + "; the old files are kept and used this run");
      return Result::Failed;
    }
    copied.push_back(name);
  }
  // A run killed before this loop ends leaves some files in both folders; the next start puts
  // those in `kept` and uses the new folder's.
  for (const std::string& name : copied) fs::remove(fs::path(from) / name, ec);
  for (const auto& entry : fs::directory_iterator(from, ec))  // interrupted writes of the old folder's game
    if (DataFolder::IsTemporaryName(entry.path().filename().string())) fs::remove(entry.path(), ec);
  for (const std::string& name : kept)
    Log::Warning("Data folder: " + Quote(name) + " is in both " + Quote(from) + " and " + Quote(DataFolder::path()) +
                 "; the new folder's is used, the old one is left where it is");
  if (kept.empty()) {
    // The lock file has to go first, since fs::remove deletes a directory only when it is empty.
    // With anything in `kept` the folder stays, lock file included.
    fs::remove(fs::path(from) / DataFolder::kLockName, ec);
    fs::remove(from, ec);                          // only when empty
    const fs::path outer = fs::path(from).parent_path();
    if (outer.filename() == "Wobble") fs::remove(outer, ec);  // the doubled name's outer folder, when empty
  }
  if (copied.empty()) return Result::Nothing;
  Log::Info("Data folder: moved " + std::to_string(copied.size()) + " file(s) from " + Quote(from) + " to " +
            Quote(DataFolder::path()));
  return Result::Moved;
}

}  // namespace engine
