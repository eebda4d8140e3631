/*
 * Keeps a bounded list of before and after snapshots with undoCount_ as a cursor: steps below it
 * can be undone, those from it on can be redone. Undo and Redo move the cursor and restore one
 * side of a step.
 */
#include "game/editor/EditorHistory.h"

#include <utility>

namespace game {

void EditorHistory::Record(EditorDocument::Snapshot before, EditorDocument::Snapshot after, std::string label,
                           std::string mergeKey) {
  steps_.resize(undoCount_);  // an edit after undoing drops what could be redone
  // The first `before` stays, so undoing a merged drag returns to where it began.
  if (mergeOpen_ && !mergeKey.empty() && !steps_.empty() && steps_.back().mergeKey == mergeKey) {
    steps_.back().after = std::move(after);
    return;
  }
  // `mergeKey` is copied, not moved, because it is read again below.
  steps_.push_back(Step{std::move(before), std::move(after), std::move(label), mergeKey});
  while (steps_.size() > limit_) steps_.pop_front();
  undoCount_ = steps_.size();
  mergeOpen_ = !mergeKey.empty();
}

bool EditorHistory::Undo(EditorDocument& document) {
  if (!canUndo()) return false;
  mergeOpen_ = false;
  // With three steps done, undoCount_ goes to 2 and steps_[2] is restored.
  document.RestoreSnapshot(steps_[--undoCount_].before);
  return true;
}

bool EditorHistory::Redo(EditorDocument& document) {
  if (!canRedo()) return false;
  mergeOpen_ = false;
  document.RestoreSnapshot(steps_[undoCount_++].after);
  return true;
}

std::string EditorHistory::undoLabel() const { return canUndo() ? steps_[undoCount_ - 1].label : std::string(); }

std::string EditorHistory::redoLabel() const { return canRedo() ? steps_[undoCount_].label : std::string(); }

void EditorHistory::Clear() {
  steps_.clear();
  undoCount_ = 0;
  mergeOpen_ = false;
}

}  // namespace game
