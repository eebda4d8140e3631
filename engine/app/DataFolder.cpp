/*
 * Stores small named files either on disk or in an in-memory map, with one shared State deciding
 * which: an empty path means memory. InitAt replaces that State, creates the folder, takes its
 * lock and clears leftovers, so it has to run before reads and writes can reach the disk. Callers
 * pass plain names, which are checked before PathOf turns them into paths. Whole-file writes go
 * through WriteFileAtomic, which the data folder move also relies on by way of WriteText.
 */
#include "engine/app/DataFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>
#include <utility>

#include "engine/app/DataFolderMove.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

// The lock on the folder: an open descriptor with flock held, released when closed.
class FolderLock {
 public:
  FolderLock() = default;
  // Moving leaves -1 in the source, so its destructor closes nothing and the lock has exactly one
  // owner.
  FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FolderLock& operator=(FolderLock&& other) noexcept {
    if (this != &other) {
      Release();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  ~FolderLock() { Release(); }
  /// True when this process now holds the folder; false when another one does (or locks fail).
  bool Take(const std::string& file) {
    Release();
    // O_CLOEXEC matters here: a program started by the game would otherwise inherit the descriptor
    // and keep the folder locked after the game exits.
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) return false;
    // LOCK_NB makes a busy folder fail at once instead of blocking the start until the other game
    // quits.
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
    Release();
    return false;
  }

 private:
  // Closing the descriptor drops the flock; the lock file itself stays on disk. Setting -1 makes a
  // second call harmless.
  void Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  int fd_ = -1;
};

// Assigning a fresh State is how the folder is changed or dropped: the move assignment of `lock`
// releases the old folder's lock on the way. The map's std::less<> allows lookups by string_view
// without building a string.
struct State {
  std::string path;  // empty: files in memory
  std::map<std::string, std::string, std::less<>> memory;
  FolderLock lock;
  bool readOnly = false;  // another running game holds the folder
};

State& S() { return ResettableState<State>(); }

std::string Quote(std::string_view s) { return "'" + std::string(s) + "'"; }

bool RefuseName(std::string_view name) {
  if (DataFolder::IsValidName(name)) return false;
  Log::Error("Data folder: refused file name " + Quote(name) + " (plain names only)");
  return true;
}

// The XDG data folder: $XDG_DATA_HOME/wobble, else ~/.local/share/wobble (a relative
// XDG_DATA_HOME is invalid by the XDG rules and ignored).
std::string XdgDataPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/wobble";
  const char* home = std::getenv("HOME");
  // A relative HOME counts as unset, since the folder would then depend on the working directory;
  // the user database is asked next.
  std::string base = home && home[0] == '/' ? home : "";
  if (base.empty())
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir && user->pw_dir[0] == '/') base = user->pw_dir;
  if (base.empty()) {
    Log::Error("Data folder: neither XDG_DATA_HOME nor a home folder is known; settings and progress will not be "
               "saved this run");
    return {};
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base + "/.local/share/wobble";
}

// write may take only part of the text: with 10 bytes left and 4 written, p advances by 4 and the
// loop asks for the other 6. A signal before any byte was written (EINTR) is retried; a return of
// 0 counts as failure, so the loop cannot spin. Empty text succeeds without a write.
bool WriteAll(int fd, std::string_view text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// The rename is only durable once the folder's entry is on disk too.
void SyncFolder(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  // Best effort: the rename has already happened, so a failure here is not reported to the caller.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

// "savedata.json.tmp.Ab12Cd": the temporary name WriteFileAtomic gives (mkstemp's six letters
// or digits), of a file the game writes. Only these are ever removed.
bool DataFolder::IsTemporaryName(std::string_view name) {
  const std::size_t at = name.rfind(".tmp.");
  // ".tmp." is 5 characters and the random part 6, hence 11. In "savedata.json.tmp.Ab12Cd" the
  // marker is at 13 and the length is 24. The base must then be longer than ".json" alone.
  if (at == std::string_view::npos || name.size() != at + 11) return false;
  const std::string_view base = name.substr(0, at);
  if (base.size() <= 5 || base.substr(base.size() - 5) != ".json") return false;
  for (char c : name.substr(at + 5))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

namespace {

// A run killed mid-write leaves its temporary file; only the holder of the lock removes them,
// so no other game's write in progress is touched.
void RemoveStaleTemporaries(const std::string& dir) {
  // With an error code, a folder that cannot be opened gives an empty loop rather than an
  // exception.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (!DataFolder::IsTemporaryName(name) || !entry.is_regular_file(ec)) continue;
    if (fs::remove(entry.path(), ec)) Log::Info("Data folder: removed " + Quote(name) + ", left by an interrupted save");
  }
}

}  // namespace

// The steps depend on their order. The temporary file sits beside the target because rename cannot
// cross file systems, and it is flushed before the rename so that the new name does not come to
// stand for data not yet on disk. Until the rename succeeds `target` is not touched, and each
// failure after mkstemp removes the temporary file.
bool DataFolder::WriteFileAtomic(const std::string& dir, const std::string& target, std::string_view text) {
  std::string temp = target + ".tmp.XXXXXX";
  // mkstemp replaces the six X's inside `temp` itself, so the later rename and unlink use the real
  // name.
  int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    Log::Error("Data folder: cannot write " + Quote(target) + ": " + std::strerror(errno));
    return false;
  }
  bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
  // Saved now because close and unlink may overwrite errno; a close error is recorded only when
  // nothing failed earlier, so the log names the first cause.
  int error = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    Log::Error("Data folder: cannot write " + Quote(target) + ": " + std::strerror(error) +
               "; the previous file is unchanged");
    return false;
  }
  SyncFolder(dir);
  return true;
}

// An explicit folder skips the move altogether. Otherwise the new folder is set up first, because
// DataFolderMove::Run writes through the current State. Falling back to the old folder calls
// InitAt again, which lets go of the new folder's lock and takes the old one's.
bool DataFolder::Init(const std::string& dir) {
  if (!dir.empty()) return InitAt(dir);
  // Earlier builds kept the files in SDL's folder: moved once; a failed move leaves them there,
  // and this run uses them where they are.
  const std::string old = DataFolderMove::OldDefaultPath();
  std::error_code ec;
  if (!InitAt(DefaultPath())) {
    // InitAt would create a missing folder, so the old one is used only if it already exists.
    if (old.empty() || !fs::is_directory(old, ec)) return false;
    Log::Info("Data folder: using the old folder " + Quote(old) + " this run");
    return InitAt(old);
  }
  if (DataFolderMove::Run(old) == DataFolderMove::Result::Failed) return InitAt(old);
  return true;
}

std::string DataFolder::DefaultPath() { return XdgDataPath(); }

bool DataFolder::InitAt(const std::string& path) {
  State& s = S();
  // Reset before anything can fail, so each early return leaves the files in memory. It also frees
  // the lock of a previous Init: a second descriptor on the same lock file conflicts even within
  // one process.
  s = State{};
  if (path.empty()) return false;
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec || !fs::is_directory(path, ec)) {
    Log::Error("Data folder " + Quote(path) + " cannot be created" + (ec ? ": " + ec.message() : std::string()) +
               "; settings and progress will not be saved this run");
    return false;
  }
  s.path = path;
  if (!s.lock.Take(path + "/" + kLockName)) {
    // Two games writing one progress file would lose the finishes of one of them.
    s.readOnly = true;
    Log::Error("Data folder " + Quote(path) + " is in use by another running game; this run reads the settings " +
               "and progress but saves nothing");
    // Still true: path is set, so reads come from disk, and only readOnly tells the two cases
    // apart.
    return true;
  }
  RemoveStaleTemporaries(path);
  return true;
}

void DataFolder::UseMemory() { S() = State{}; }

bool DataFolder::persistent() { return !S().path.empty(); }

bool DataFolder::readOnly() { return S().readOnly; }

const std::string& DataFolder::path() { return S().path; }

bool DataFolder::IsValidName(std::string_view name) {
  if (name.empty() || name.find("..") != std::string_view::npos) return false;
  // The explicit length 3 keeps the NUL in the search set; built from the literal alone, the view
  // would end before it.
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::string DataFolder::PathOf(std::string_view name) {
  if (!persistent() || !IsValidName(name)) return {};
  return S().path + "/" + std::string(name);
}

bool DataFolder::Exists(std::string_view name) {
  if (!IsValidName(name)) return false;
  if (!persistent()) return S().memory.contains(name);
  std::error_code ec;
  return fs::exists(PathOf(name), ec);
}

bool DataFolder::ReadText(std::string_view name, std::string& out) {
  if (RefuseName(name)) return false;
  State& s = S();
  if (!persistent()) {
    auto it = s.memory.find(name);
    if (it == s.memory.end()) return false;
    out = it->second;
    return true;
  }
  std::string path = PathOf(name);
  std::error_code ec;
  if (!fs::exists(path, ec)) return false;
  if (!fs::is_regular_file(path, ec)) {
    Log::Error("Data folder: cannot read " + Quote(path) + ": not a regular file");
    return false;
  }
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("Data folder: cannot read " + Quote(path) + ": " + std::strerror(errno ? errno : EIO));
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    Log::Error("Data folder: cannot read " + Quote(path) + ": read error");
    return false;
  }
  // `out` is assigned only here, so a failed read leaves the caller's text as it was. An empty
  // file yields an empty string and true.
  out = std::move(text).str();
  return true;
}

bool DataFolder::WriteText(std::string_view name, std::string_view text) {
  if (RefuseName(name)) return false;
  State& s = S();
  if (!persistent()) {
    s.memory.insert_or_assign(std::string(name), std::string(text));
    return true;
  }
  if (s.readOnly) {
    Log::ErrorOnce("DataFolder.readOnly:" + std::string(name),
                   "Data folder: " + Quote(name) + " is not saved: another running game holds the data folder");
    return false;
  }
  return WriteFileAtomic(s.path, PathOf(name), text);
}

bool DataFolder::AppendText(std::string_view name, std::string_view text) {
  if (RefuseName(name)) return false;
  State& s = S();
  if (!persistent()) {
    s.memory[std::string(name)] += text;
    return true;
  }
  // Unlike WriteText, this adds to the file in place, with no temporary copy, so a failure partway
  // can leave part of `text` at the end.
  const std::string path = PathOf(name);
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    Log::Error("Data folder: cannot open " + Quote(path) + " to append: " + std::strerror(errno));
    return false;
  }
  const bool written = WriteAll(fd, text);
  const int error = errno;
  ::close(fd);
  if (!written) Log::Error("Data folder: cannot append to " + Quote(path) + ": " + std::strerror(error));
  return written;
}

// Tries base, base.1 and so on up to base.999 and takes the first free name: for "savedata.json"
// with ".bad", where that copy exists, the result is "savedata.json.bad.1". The existence check is
// needed because rename would silently replace an earlier copy.
std::string DataFolder::KeepAside(std::string_view name, std::string_view suffix) {
  if (RefuseName(name) || !IsValidName(std::string(name) + std::string(suffix))) return {};
  State& s = S();
  if (s.readOnly) {
    Log::Error("Data folder: " + Quote(name) + " is not moved aside: another running game holds the data folder");
    return {};
  }
  std::string base = std::string(name) + std::string(suffix);
  for (int n = 0; n < 1000; ++n) {
    std::string candidate = n == 0 ? base : base + "." + std::to_string(n);
    if (Exists(candidate)) continue;
    if (!persistent()) {
      // Extracting the node changes its key without copying the text; an empty node means there
      // was no such file.
      auto node = s.memory.extract(std::string(name));
      if (node.empty()) return {};
      node.key() = candidate;
      s.memory.insert(std::move(node));
      return candidate;
    }
    if (::rename(PathOf(name).c_str(), PathOf(candidate).c_str()) == 0) return candidate;
    Log::Error("Data folder: cannot move " + Quote(PathOf(name)) + " aside: " + std::strerror(errno));
    return {};
  }
  Log::Error("Data folder: cannot move " + Quote(PathOf(name)) + " aside: too many earlier copies");
  return {};
}

}  // namespace engine
