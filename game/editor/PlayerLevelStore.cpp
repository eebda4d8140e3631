/*
 * Turns typed level names into file names, and reads, writes, renames and deletes level files in
 * one folder. PathOf is the gate: it gives an empty path for a store without a folder or a name
 * IsValidFileName refuses, and Load, Save, Remove and Rename stop on that. Save, Remove and Rename
 * also ask WriteRefusal before they change the disk. List runs Inspect on each name it finds, and
 * Inspect loads and validates the file to sort it into Ok, Draft or Broken. The object holds only
 * the folder path, so nothing is cached between calls.
 */
#include "game/editor/PlayerLevelStore.h"

#include <algorithm>
#include <filesystem>

#include "engine/app/DataFolder.h"

namespace game {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kExtension = ".json";
// A numbered name ("name-12.json") stays within this.
constexpr size_t kMaxFileNameLength = PlayerLevelStore::kMaxNameLength + 16;

// The length of the UTF-8 character starting at s[i]; 0 when the bytes there are not one.
size_t Utf8Length(std::string_view s, size_t i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  const size_t n = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
  // A character cut off by the end of the string counts as invalid, which also keeps the loop
  // below inside s.
  if (n == 0 || i + n > s.size()) return 0;
  // Continuation bytes have the form 10xxxxxx: 0xC3 0xA9 passes with length 2, while 0xC3 followed
  // by 'a' gives 0.
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  return n;
}

bool Plain(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// Cuts off the extension's length without looking at it, so callers must pass a name already known
// to end in kExtension.
std::string Stem(std::string_view fileName) { return std::string(fileName.substr(0, fileName.size() - kExtension.size())); }

}  // namespace

PlayerLevelStore::PlayerLevelStore(std::string folder) : folder_(std::move(folder)) {}

PlayerLevelStore PlayerLevelStore::InDataFolder() {
  if (!engine::DataFolder::persistent()) return PlayerLevelStore({});
  return PlayerLevelStore((fs::path(engine::DataFolder::path()) / kFolderName).string());
}

// Dropped characters only set gap; the '_' is written when the next kept character arrives. So "My
// level!" gives "My_level.json", with no '_' for the dropped end. A typed extension is not
// special: "cave.json" gives "cave_json.json".
std::string PlayerLevelStore::SafeFileName(std::string_view userName) {
  std::string out;
  bool gap = false;
  for (size_t i = 0; i < userName.size();) {
    const size_t n = static_cast<unsigned char>(userName[i]) < 0x80 ? (Plain(userName[i]) ? 1 : 0) : Utf8Length(userName, i);
    if (n == 0) {
      gap = true;
      ++i;
      continue;
    }
    // out never grows past kMaxNameLength, so this cannot wrap. A pending '_' is counted together
    // with its character: with 63 bytes written, '_' plus a letter needs 2 bytes where 1 is left,
    // and the name ends there.
    const size_t room = kMaxNameLength - out.size();
    if (n + (gap && !out.empty() ? 1 : 0) > room) break;
    if (gap && !out.empty()) out += '_';
    gap = false;
    out.append(userName.substr(i, n));
    i += n;
  }
  if (out.empty()) out = "level";
  return out + std::string(kExtension);
}

std::string PlayerLevelStore::TitleOf(std::string_view fileName) {
  return std::string(fileName.ends_with(kExtension) ? fileName.substr(0, fileName.size() - kExtension.size()) : fileName);
}

bool PlayerLevelStore::IsValidFileName(std::string_view name) {
  if (name.size() <= kExtension.size() || name.size() > kMaxFileNameLength || !name.ends_with(kExtension)) return false;
  return name.front() != '.' && engine::DataFolder::IsValidName(name);
}

std::string PlayerLevelStore::FreeFileName(std::string_view userName) const {
  const std::string first = SafeFileName(userName);
  std::error_code ec;
  // A lookup that fails reads as "does not exist" here, so the name is then returned as free.
  if (folder_.empty() || !fs::exists(fs::path(folder_) / first, ec)) return first;
  const std::string stem = Stem(first);
  // Even a 64-byte stem with '-', ten digits and ".json" makes 80 bytes, just the length
  // IsValidFileName still accepts.
  for (int n = 2;; ++n) {
    std::string name = stem + "-" + std::to_string(n) + std::string(kExtension);
    if (!fs::exists(fs::path(folder_) / name, ec)) return name;
  }
}

std::string PlayerLevelStore::PathOf(const std::string& fileName) const {
  if (folder_.empty() || !IsValidFileName(fileName)) return {};
  return (fs::path(folder_) / fileName).string();
}

PlayerLevelInfo PlayerLevelStore::Inspect(const std::string& fileName) const {
  PlayerLevelInfo info;
  info.fileName = fileName;
  // Stem needs a checked name; a refused one is shown whole.
  info.title = IsValidFileName(fileName) ? Stem(fileName) : fileName;
  try {
    EditorDocument doc;
    // info.state starts as Broken, so returning here reports a broken file with the reason Load
    // gave.
    if (!Load(fileName, doc, info.error)) return info;
    info.problems = LevelValidator::Validate(doc);
    info.state = info.problems.empty() ? PlayerLevelInfo::State::Ok : PlayerLevelInfo::State::Draft;
  } catch (const std::exception& e) {
    info.state = PlayerLevelInfo::State::Broken;
    info.error = fileName + ": " + e.what();
  }
  return info;
}

std::vector<PlayerLevelInfo> PlayerLevelStore::List() const {
  std::vector<PlayerLevelInfo> out;
  if (folder_.empty()) return out;
  std::vector<std::string> names;
  try {
    std::error_code ec;
    // The error_code forms keep a missing or unreadable folder from throwing; the loop just ends,
    // and a missing folder lists as empty.
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (IsValidFileName(name)) names.push_back(name);
    }
  } catch (const std::exception&) {
    // A name the file system cannot give back; what was read so far is listed.
  }
  // Directory order is unspecified. The sort compares bytes, so "a-10.json" comes before
  // "a-2.json".
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) out.push_back(Inspect(name));
  return out;
}

bool PlayerLevelStore::Save(const std::string& fileName, const EditorDocument& document, std::string& error,
                            PlayerLevelInfo* info, bool replaceBroken) const {
  const std::string path = PathOf(fileName);
  // Tested before the path, because PathOf is empty without a folder too and the message would
  // then blame the name.
  if (folder_.empty()) {
    error = "player levels cannot be saved: the data folder is not on disk this run";
    return false;
  }
  if (path.empty()) {
    error = "\"" + fileName + "\" is not a level file name";
    return false;
  }
  if (std::string refusal = WriteRefusal(fileName, "not saved"); !refusal.empty()) {
    error = std::move(refusal);
    return false;
  }
  std::error_code ec;
  // Only a Broken file stops the save; an Ok or Draft file of this name is overwritten. A caller
  // that wants a new file takes its name from FreeFileName.
  if (!replaceBroken && fs::exists(path, ec) && Inspect(fileName).state == PlayerLevelInfo::State::Broken) {
    error = fileName + ": the file there does not load as a level; it is kept (save under another name or replace it)";
    return false;
  }
  // Failure is read from ec, since the return value is also false when the folder already exists.
  fs::create_directories(folder_, ec);
  if (ec) {
    error = folder_ + ": cannot be made: " + ec.message();
    return false;
  }
  if (!engine::DataFolder::WriteFileAtomic(folder_, path, document.ToText())) {
    error = fileName + ": could not be written; the previous file is unchanged";
    return false;
  }
  // Filled only after a successful write, so a failed save leaves it as it was. The state is
  // judged from the document in memory, without reading the file back.
  if (info) {
    info->fileName = fileName;
    info->title = Stem(fileName);
    info->error.clear();
    info->problems = LevelValidator::Validate(document);
    info->state = info->problems.empty() ? PlayerLevelInfo::State::Ok : PlayerLevelInfo::State::Draft;
  }
  return true;
}

bool PlayerLevelStore::Load(const std::string& fileName, EditorDocument& document, std::string& error) const {
  const std::string path = PathOf(fileName);
  if (path.empty()) {
    error = "\"" + fileName + "\" is not a level file name";
    return false;
  }
  return document.LoadFile(path, error);
}

// Refuses only when the store's folder lies directly inside the data folder; a store over some
// other folder does not depend on who holds the data folder.
std::string PlayerLevelStore::WriteRefusal(const std::string& fileName, const char* what) const {
  if (engine::DataFolder::persistent() && engine::DataFolder::readOnly() &&
      fs::path(folder_).parent_path() == fs::path(engine::DataFolder::path()))
    return fileName + ": " + what + ": another running game holds the data folder";
  return {};
}

bool PlayerLevelStore::Remove(const std::string& fileName) const {
  const std::string path = PathOf(fileName);
  std::error_code ec;
  return !path.empty() && WriteRefusal(fileName, "not deleted").empty() && fs::remove(path, ec);
}

PlayerLevelStore::Renamed PlayerLevelStore::Rename(const std::string& fileName, std::string_view userName,
                                                   std::string& newFileName, std::string& error) const {
  newFileName = fileName;
  const std::string from = PathOf(fileName);
  std::error_code ec;
  if (from.empty() || !fs::is_regular_file(from, ec)) {
    error = "\"" + fileName + "\" is no level file of " + folder_;
    return Renamed::Failed;
  }
  const std::string target = SafeFileName(userName);
  // Comes before the write check, so retyping the same name succeeds even while the data folder is
  // read-only.
  if (target == fileName) return Renamed::Unchanged;
  if (error = WriteRefusal(fileName, "not renamed"); !error.empty()) return Renamed::Failed;
  const std::string to = PathOf(target);
  // Another file of that name; a name differing only in case on a folder that ignores case is
  // the same file, which may take its new spelling.
  if (fs::exists(to, ec) && !fs::equivalent(from, to, ec)) {
    newFileName = target;
    return Renamed::Taken;
  }
  // On POSIX systems a rename silently replaces an existing target, so the Taken test above has to
  // come first.
  fs::rename(from, to, ec);
  if (ec) {
    error = fileName + ": could not be renamed to " + target + ": " + ec.message();
    return Renamed::Failed;
  }
  newFileName = target;
  return Renamed::Done;
}

}  // namespace game
