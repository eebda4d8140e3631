#pragma once
// EditorPlaytest: lets the editor play the level being edited at once, as a player would, and
// go back. The document is built as a level template (in memory, named "editor/<name>.json" in
// messages) and put into the slot of Data.levels its id names, in place of the shipped level,
// which is put back by End. Nothing is written to the content folder, and while the test lasts
// a finish is not saved into the player's progress (Globals::testingLevel).

#include <string>

#include "engine/core/Object.h"
#include "game/editor/EditorDocument.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class Level;

class EditorPlaytest {
 public:
  EditorPlaytest() = default;
  ~EditorPlaytest();  // ends a test still on
  EditorPlaytest(const EditorPlaytest&) = delete;
  EditorPlaytest& operator=(const EditorPlaytest&) = delete;

  /// Builds the document and puts it into its slot. False, with `error` set (a level with no
  /// Data, an id out of the slots, a document the loader cannot build), changing nothing.
  /// The caller then starts the level of slot() the way the level select does.
  bool Begin(const EditorDocument& document, std::string& error);
  /// Puts the slot's own level back and forgets the test's template. Nothing when not on.
  void End();

  bool active() const { return active_; }
  int slot() const { return slot_; }
  /// The test's level template (null when not on).
  Level* level() const;
  /// The content-path-like name the test's template is known by, for messages.
  const std::string& file() const { return file_; }

 private:
  bool active_ = false;
  int slot_ = 0;
  std::string file_;
  engine::Ref<engine::GameObject> root_;
  engine::Ref<Level> previous_;
};

}  // namespace game
