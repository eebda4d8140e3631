#pragma once
// PlayerLevelStore: the levels a player made, as level files in the folder "levels" inside the
// data folder (DataFolder; never the shipped content). Files are written atomically (a
// temporary file in the same folder, flushed, renamed over). A level that fails validation is
// saved all the same, as a draft, so nothing is lost; listing reads every file and never throws:
// a file that cannot be read or is no level is listed as broken with the reason, and kept (Save
// will not write over it unless asked to).

#include <string>
#include <string_view>
#include <vector>

#include "game/editor/EditorDocument.h"
#include "game/editor/LevelValidator.h"

namespace game {

struct PlayerLevelInfo {
  enum class State {
    Ok,      // a level ready to play
    Draft,   // a level with problems (see problems)
    Broken,  // the file cannot be read as a level (see error)
  };
  /// "My_level.json", inside the store's folder.
  std::string fileName;
  /// The name to show: the file name without ".json".
  std::string title;
  State state = State::Broken;
  std::string error;
  std::vector<EditorProblem> problems;
};

class PlayerLevelStore {
 public:
  static constexpr const char* kFolderName = "levels";
  static constexpr size_t kMaxNameLength = 64;

  /// A store over `folder` (created on the first save).
  explicit PlayerLevelStore(std::string folder);
  /// The store in the data folder; a store with an empty folder (nothing saved, nothing listed)
  /// when the data folder is in memory.
  static PlayerLevelStore InDataFolder();
  const std::string& folder() const { return folder_; }
  bool usable() const { return !folder_.empty(); }

  /// A file name made from what the user typed: letters, digits, '-', '_' kept, other runs of
  /// characters one '_', no leading dot, at most kMaxNameLength bytes (whole UTF-8 characters),
  /// ".json" added. "level" for a name with nothing left.
  static std::string SafeFileName(std::string_view userName);
  /// The name to show for a file name: without ".json".
  static std::string TitleOf(std::string_view fileName);
  /// A file name as listed: plain, ends in ".json", no separator, no "..", not hidden.
  static bool IsValidFileName(std::string_view fileName);
  /// SafeFileName(userName), numbered ("name-2.json") past the files already there.
  std::string FreeFileName(std::string_view userName) const;

  /// Every level file of the folder, sorted by name. Never throws.
  std::vector<PlayerLevelInfo> List() const;
  /// The state of one file, as List gives it.
  PlayerLevelInfo Inspect(const std::string& fileName) const;
  /// Writes the document; `info` gets its state (Ok or Draft). Refused (false, `error` says why)
  /// for a bad name, a folder that cannot be made or written, or a broken file in the way unless
  /// `replaceBroken`.
  bool Save(const std::string& fileName, const EditorDocument& document, std::string& error,
            PlayerLevelInfo* info = nullptr, bool replaceBroken = false) const;
  bool Load(const std::string& fileName, EditorDocument& document, std::string& error) const;
  /// Deletes the file, a broken one too; false when it is not there, cannot be removed, or
  /// another running game holds the data folder.
  bool Remove(const std::string& fileName) const;

  enum class Renamed {
    Done,       // the file has its new name; the old one is gone
    Unchanged,  // the typed name makes the same file name
    Taken,      // another level has that name; nothing changed
    Failed,     // see error; nothing changed
  };
  /// Gives the file `fileName` the safe file name of `userName` (SafeFileName), in one rename
  /// within the folder, so the level is under either name and never lost. `newFileName` gets the
  /// new name (or the old one when nothing changed).
  Renamed Rename(const std::string& fileName, std::string_view userName, std::string& newFileName,
                 std::string& error) const;
  /// The full path of a file of the store; empty for a refused name.
  std::string PathOf(const std::string& fileName) const;

 private:
  /// Empty when the store may write now, else why `fileName` was `what` ("not saved").
  std::string WriteRefusal(const std::string& fileName, const char* what) const;

  std::string folder_;
};

}  // namespace game
