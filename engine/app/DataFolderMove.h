#pragma once
// DataFolderMove: the one-time move of a player's files from the folder earlier builds used
// (SDL's per-user folder, which doubled the name: ~/.local/share/Wobble/Wobble) to the XDG data
// folder (~/.local/share/wobble). The move is all or nothing: every file is copied and flushed
// to disk first, and the old files are removed only once all copies stand; when any copy fails,
// the copies made are removed again, the old files stay as they were and the failure is logged,
// so the game runs on the old folder and tries again at the next start. A file of the same name
// already in the new folder is never replaced (the old one is left where it is, logged).

#include <string>

namespace engine {

class DataFolderMove {
 public:
  enum class Result {
    Nothing,  ///< no old folder, or nothing in it to move
    Moved,    ///< every file moved; the old folder is gone (or holds only what could not be moved)
    Failed,   ///< nothing moved; the old files are untouched (logged)
  };

  /// Moves the regular files of `from` into the data folder in use (DataFolder::Init done, the
  /// lock held). The lock file and the temporaries of interrupted writes are not the player's
  /// and are left out.
  static Result Run(const std::string& from);

  /// The folder earlier builds kept the files in: $XDG_DATA_HOME/Wobble/Wobble, else
  /// $HOME/.local/share/Wobble/Wobble (SDL's rule); empty without either.
  static std::string OldDefaultPath();
};

}  // namespace engine
