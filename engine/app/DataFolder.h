#pragma once
// DataFolder: the per-user folder that keeps the settings and the progress file. Files are
// named by plain names inside it ("savedata.json"); a name with a path separator or ".." is
// refused. Writes are atomic: the text goes to a temporary file in the same folder, is flushed
// to disk, then renamed over the old file, so a crash mid-write leaves the previous file whole.
//
// When no folder is set, or the folder cannot be created, files live in memory for the run: the
// game behaves the same, it just forgets everything at exit. Engine::Reset returns to that state.
//
// A game holds a lock on its folder (flock on the file "lock") while it uses it. A second game
// started on the same folder reads the files but writes none and moves none aside (each write
// is refused with a log line), so no finish of the first is lost. The holder of the lock
// removes, at Init, the temporary files that an interrupted write left ("savedata.json.tmp.*").

#include <string>
#include <string_view>

namespace engine {

class DataFolder {
 public:
  /// Uses `dir` (created when missing), or DefaultPath() when `dir` is empty, moving there once
  /// the files of the folder earlier builds used (DataFolderMove; after a failed move the old
  /// folder is used). A folder that cannot be created is reported once and files stay in
  /// memory; returns whether files go to disk.
  static bool Init(const std::string& dir = {});
  /// The XDG data folder: $XDG_DATA_HOME/wobble, else ~/.local/share/wobble; empty when
  /// neither is known.
  static std::string DefaultPath();
  /// Files in memory only, none yet.
  static void UseMemory();
  static constexpr const char* kLockName = "lock";

  /// True when files are written to disk.
  static bool persistent();
  /// True when another running game holds the folder: files are read, never written.
  static bool readOnly();
  /// The folder, empty when in memory.
  static const std::string& path();

  /// The name of an interrupted write's leftover ("savedata.json.tmp.Ab12Cd").
  static bool IsTemporaryName(std::string_view name);
  /// A plain file name: not empty, no '/', '\\' or NUL, no "..".
  static bool IsValidName(std::string_view name);
  /// The full path of a file in the folder; empty when in memory or the name is refused.
  static std::string PathOf(std::string_view name);
  static bool Exists(std::string_view name);
  /// Whole-file read. False when the file is missing (quietly) or cannot be read (logged).
  static bool ReadText(std::string_view name, std::string& out);
  /// Atomic whole-file write. False, with one log line, when it fails; the old file stays.
  static bool WriteText(std::string_view name, std::string_view text);
  /// Adds `text` at the end of the file (made with mode 0600 when missing): logs one line at a
  /// time, where a whole-file rewrite would cost more the longer the log grows. False, with one
  /// log line, when it fails.
  static bool AppendText(std::string_view name, std::string_view text);
  /// Renames a damaged file to name + suffix, adding ".1", ".2", ... rather than replacing an
  /// earlier one. Returns the new name, or empty (logged) when the file could not be moved.
  static std::string KeepAside(std::string_view name, std::string_view suffix);
  /// The atomic write itself, for a file in a folder of the caller's (below the data folder):
  /// a temporary "target.tmp.XXXXXX" beside it, flushed, renamed over `target`, then `dir`
  /// synced. False, with one log line, when it fails; the old file stays.
  static bool WriteFileAtomic(const std::string& dir, const std::string& target, std::string_view text);

 private:
  static bool InitAt(const std::string& path);
};

}  // namespace engine
