#pragma once
// EditorHistory: undo and redo for the editor, as whole-document snapshots taken before and
// after each edit (a level is a few kilobytes, so a snapshot is cheap and always exact). Edits
// that carry the same merge key one after another (the steps of one drag) become one step.

#include <cstddef>
#include <deque>
#include <string>

#include "game/editor/EditorDocument.h"

namespace game {

class EditorHistory {
 public:
  /// Steps kept; the oldest is dropped beyond it.
  static constexpr size_t kDefaultLimit = 200;
  explicit EditorHistory(size_t limit = kDefaultLimit) : limit_(limit) {}

  /// Records an edit from `before` to `after`, named `label` ("Move Rock3"). An edit whose
  /// non-empty `mergeKey` equals the last step's (and that step was not closed by Seal, Undo or
  /// Redo) replaces that step's `after` instead. Clears the redo steps.
  void Record(EditorDocument::Snapshot before, EditorDocument::Snapshot after, std::string label,
              std::string mergeKey = {});
  /// Ends merging into the last step (a drag ended).
  void Seal() { mergeOpen_ = false; }

  bool canUndo() const { return undoCount_ > 0; }
  bool canRedo() const { return undoCount_ < steps_.size(); }
  /// Puts the document back as it was before the last step; false when there is none.
  bool Undo(EditorDocument& document);
  bool Redo(EditorDocument& document);
  /// The label of the step Undo / Redo would take; empty when none.
  std::string undoLabel() const;
  std::string redoLabel() const;
  size_t undoSteps() const { return undoCount_; }
  void Clear();

 private:
  struct Step {
    EditorDocument::Snapshot before, after;
    std::string label, mergeKey;
  };
  std::deque<Step> steps_;
  size_t undoCount_ = 0;
  size_t limit_;
  bool mergeOpen_ = false;
};

}  // namespace game
