#pragma once
// LevelEditor: the edits a level designer makes on an EditorDocument, each one undoable step
// (EditorHistory), with snapping to a grid and hit testing, so the editor screen only turns
// pointer and key input into these calls. An edit that does not apply (an unknown id, a point
// index out of range, a count below 0) changes nothing, records no step and returns false.
//
// Drags: call BeginDrag before the first Move/Rotate/Scale/MovePoint of a drag and EndDrag after
// the last; every edit of the same object and kind between them is one step.

#include <optional>
#include <string>
#include <vector>

#include "game/editor/EditorDocument.h"
#include "game/editor/EditorHistory.h"

namespace game {

/// What is under a world point.
struct EditorHit {
  enum class What {
    None,
    Object,       // the object's body
    Point,        // a point of its outline / polyline / a portal of a pair (index)
    Edge,         // the edge from point index to index + 1 (a point may be inserted there)
    RotateHandle, // the selected object's rotation handle
    ScaleHandle,  // the selected object's scale handle
  };
  What what = What::None;
  int id = 0;
  int index = -1;
};

class LevelEditor {
 public:
  static constexpr double kGrid = 0.05;

  LevelEditor();
  explicit LevelEditor(EditorDocument document);

  const EditorDocument& document() const { return document_; }
  /// Replaces the document (a file opened); clears the history and the selection.
  void Open(EditorDocument document);
  /// The document changed since Open or the last MarkSaved.
  bool modified() const;
  void MarkSaved();

  // ---- snapping ----
  bool snapping() const { return snap_; }
  void setSnapping(bool on) { snap_ = on; }
  /// `p` on the 0.05 grid when snapping is on, as it is otherwise.
  EditorPoint Snap(EditorPoint p) const;
  static double SnapValue(double v);

  // ---- selection (not part of undo) ----
  int selected() const { return selected_; }
  void Select(int id) { selected_ = id; }

  // ---- objects ----
  /// Adds an object of `kind` at `at` (snapped); its id, selected. 0 when it cannot be made.
  int Add(EditorKind kind, EditorPoint at, Effector::Type effector = Effector::Type::Impulse);
  /// Moves the object so its position is `to` (snapped).
  bool MoveTo(int id, EditorPoint to);
  /// Moves the object by `delta` (the result snapped).
  bool MoveBy(int id, EditorPoint delta);
  /// Sets its angle, degrees, turning about its Pivot (a rock's position moves with it).
  bool Rotate(int id, double angleDegrees);
  /// Sets its scale about its Pivot; each factor must be non-zero and within +-1000.
  bool Scale(int id, EditorPoint scale);
  /// Sets angle and scale at once (two fingers turn and pinch together): one step, a drag's
  /// calls merged; the checks of Rotate and Scale.
  bool Transform(int id, double angleDegrees, EditorPoint scale);
  bool Delete(int id);
  /// A copy beside the original (offset by `offset`), with a free name; the copy's id (selected),
  /// 0 when there is no such object. A duplicated portal has no partner.
  int Duplicate(int id, EditorPoint offset = {0.5, -0.5});
  bool Rename(int id, const std::string& name);
  /// Makes two single portals each other's partner (0 for `other` unlinks).
  bool SetPartner(int id, int other);
  /// Locks a designed effector in place or frees it (Effector.isDefault).
  bool SetLocked(int id, bool locked);
  /// Sets one field of the object's prefab that the typed fields do not cover, as the level file
  /// writes it: `target` is what an override names ("Rigidbody2D", "PortalOut/Rim:VectorShape",
  /// "HingeJoint2D"), `field` the field ("mass", "color", "motor"); a null value removes the
  /// override so the prefab's value holds. The loader checks the value when the level is built
  /// (LevelValidator::ContentErrors). Refused for Other objects and for the fields the typed
  /// fields own (points, portal positions, the lock, the partner).
  bool SetOverride(int id, const std::string& target, const std::string& field, const nlohmann::ordered_json& value);
  /// The override's value; null when the level sets none.
  static nlohmann::ordered_json Override(const EditorObject& object, const std::string& target, const std::string& field);

  // ---- points of outlines and polylines (object frame, snapped) ----
  bool InsertPoint(int id, size_t index, EditorPoint local);
  bool MovePoint(int id, size_t index, EditorPoint local);
  /// Refused below 3 points for an outline, 2 for a polyline.
  bool RemovePoint(int id, size_t index);
  /// A world point in the object's own frame (undoing its position, angle and scale), and back.
  static EditorPoint ToLocal(const EditorObject& object, EditorPoint world);
  static EditorPoint ToWorld(const EditorObject& object, EditorPoint local);

  // ---- the bar and the level's fields ----
  /// Sets how many of `effector` the bar hands out; 0 removes the entry, a new kind is added at
  /// the end. Counts above 99 are refused.
  bool SetBarCount(Effector::Type effector, int count);
  /// Replaces the Level fields (id, tolerance, placements...) at once, as one step.
  bool SetFields(const EditorLevelFields& fields, const std::string& label = "Level fields");

  // ---- undo ----
  bool Undo();
  bool Redo();
  const EditorHistory& history() const { return history_; }
  void BeginDrag();
  void EndDrag();

  // ---- hit testing ----
  /// What is under `world`, `radius` world units around it counting as a hit (a finger is
  /// bigger than a pointer). Handles and points of the selected object come first, then objects
  /// from the last drawn (the top) down.
  EditorHit HitTest(EditorPoint world, double radius = 0.15) const;
  /// The world point the object turns and scales about: a rock's outline box centre, the
  /// object's position for every other kind.
  static EditorPoint Pivot(const EditorObject& object);
  /// The world points of the selected object's handles: rotation handle (above the pivot),
  /// scale handle.
  static EditorPoint RotateHandle(const EditorObject& object);
  static EditorPoint ScaleHandle(const EditorObject& object);
  /// The object's extent in world units (min, max), for drawing a selection box.
  static std::pair<EditorPoint, EditorPoint> Bounds(const EditorObject& object);

 private:
  template <class Fn>
  bool Edit(const std::string& label, const std::string& mergeKey, Fn&& change);
  bool HitsBody(const EditorObject& object, EditorPoint world, double radius) const;

  EditorDocument document_;
  EditorHistory history_;
  EditorDocument::Snapshot saved_;
  bool snap_ = true;
  bool dragging_ = false;
  int selected_ = 0;
};

}  // namespace game
