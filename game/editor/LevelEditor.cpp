/*
 * Turns the designer's actions on a level into checked changes that can be undone. An editing
 * method validates its input, refuses a bad one without touching the document, and passes a small
 * function to Edit, which takes a snapshot on either side of it and records the pair in the
 * history. Between BeginDrag and EndDrag the steps also carry a key naming the action and its
 * object. The handles, bounds and hit tests rest on one transform, which scales a local point,
 * turns it and then shifts it to the object's position.
 */
#include "game/editor/LevelEditor.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {

namespace {

constexpr double kMaxScale = 1000;
constexpr int kMaxBarCount = 99;
// Beyond the engine's own position limit an object is a slip of the pointer.
constexpr double kMaxCoordinate = 1e5;

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// Positive angles take the x axis towards the y axis: (1, 0) turned by 90 gives (0, 1).
EditorPoint Rotated(EditorPoint p, double degrees) {
  const double c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}

double Distance(EditorPoint a, EditorPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

double SegmentDistance(EditorPoint p, EditorPoint a, EditorPoint b) {
  const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  // t is the nearest spot along the segment, held between its ends. For (5, 3) and the segment (0,
  // 0) to (4, 0) it is 20/16, clamped to 1, so the distance runs to the end (4, 0). Two equal ends
  // give t = 0 instead of a division by zero.
  const double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
  return Distance(p, {a.x + t * dx, a.y + t * dy});
}

// Counts the edges crossed by a ray going right from p; an odd number means inside. The first test
// passes only edges whose ends lie on different sides of p.y, so the division never meets a level
// edge. An empty outline skips the loop and is outside.
bool Inside(const std::vector<EditorPoint>& poly, EditorPoint p) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
    if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
        p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
      in = !in;
  return in;
}

bool Finite(EditorPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }

bool InRange(EditorPoint p) { return Finite(p) && std::abs(p.x) <= kMaxCoordinate && std::abs(p.y) <= kMaxCoordinate; }

// The radius the drawn object of a kind without an outline roughly covers, before scaling.
double BodyRadius(EditorKind kind) {
  switch (kind) {
    case EditorKind::StarBig:
    case EditorKind::StarNormal:
    case EditorKind::StarSecret: return 0.3;
    case EditorKind::Finish:
    case EditorKind::BallStart:
    case EditorKind::Effector:
    case EditorKind::Cannon: return 0.5;
    case EditorKind::Portal: return 0.45;
    case EditorKind::Barrel: return 0.4;
    default: return 0.3;
  }
}

// The points of the object that the designer drags one by one, in its own frame.
bool HasPoints(const EditorObject& o) {
  return EditorKindHasOutline(o.kind) || EditorKindHasPolyline(o.kind) || o.kind == EditorKind::PortalPair;
}

std::vector<EditorPoint> WorldPoints(const EditorObject& o) {
  std::vector<EditorPoint> out;
  for (const EditorPoint& p : o.points) out.push_back(LevelEditor::ToWorld(o, p));
  return out;
}

// The local corners of the object's box.
std::pair<EditorPoint, EditorPoint> LocalBox(const EditorObject& o) {
  // Water is a unit box that its scale stretches: scale (4, 2) covers 2 to each side and 1 up and
  // down.
  if (o.kind == EditorKind::Water) return {{-0.5, -0.5}, {0.5, 0.5}};
  if (HasPoints(o) && !o.points.empty()) {
    EditorPoint lo = o.points[0], hi = o.points[0];
    for (const EditorPoint& p : o.points) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo, hi};
  }
  const double r = BodyRadius(o.kind);
  return {{-r, -r}, {r, r}};
}

// The point an object turns and scales about, in its own frame: a rock's outline box centre
// (shipped rocks sit at (0, 0) with their outline far from it), the object's position otherwise
// (a hinged stone turns on its hinge).
EditorPoint LocalPivot(const EditorObject& o) {
  // A rock whose outline spans 8..12 by -1..1 has its pivot at (10, 0), however far that is from
  // its position.
  if (o.kind != EditorKind::Rock || o.points.empty()) return {0, 0};
  const auto [lo, hi] = LocalBox(o);
  return {(lo.x + hi.x) * 0.5, (lo.y + hi.y) * 0.5};
}

}  // namespace

LevelEditor::LevelEditor() : saved_(document_.TakeSnapshot()) {}

// saved_ is taken from the member, because the parameter has been moved from by then. Members are
// initialised in the order they are declared, so document_ has to be declared ahead of saved_.
LevelEditor::LevelEditor(EditorDocument document) : document_(std::move(document)), saved_(document_.TakeSnapshot()) {}

// The history and the selection belong to the old document, so both are dropped; the new document
// counts as saved.
void LevelEditor::Open(EditorDocument document) {
  document_ = std::move(document);
  history_.Clear();
  saved_ = document_.TakeSnapshot();
  selected_ = 0;
  dragging_ = false;
}

// Compares contents instead of counting edits, so undoing back to the saved state clears the mark.
bool LevelEditor::modified() const { return !document_.Matches(saved_); }

void LevelEditor::MarkSaved() { saved_ = document_.TakeSnapshot(); }

double LevelEditor::SnapValue(double v) {
  const double snapped = std::round(v / kGrid) * kGrid;
  return std::round(snapped * 1e6) / 1e6 + 0.0;  // no float noise, no -0
}

EditorPoint LevelEditor::Snap(EditorPoint p) const {
  if (!snap_) return p;
  return {SnapValue(p.x), SnapValue(p.y)};
}

template <class Fn>
bool LevelEditor::Edit(const std::string& label, const std::string& mergeKey, Fn&& change) {
  // Taken before the change runs, as this is the state an undo goes back to.
  EditorDocument::Snapshot before = document_.TakeSnapshot();
  if (!change(document_)) return false;
  EditorDocument::Snapshot after = document_.TakeSnapshot();
  // A change with no effect, such as moving an object to where it already is, succeeds but adds no
  // step to undo.
  if (after == before) return true;
  // The key is passed on only during a drag; outside one it is empty, so separate edits do not
  // share a key.
  history_.Record(std::move(before), std::move(after), label, dragging_ ? mergeKey : std::string());
  return true;
}

int LevelEditor::Add(EditorKind kind, EditorPoint at, Effector::Type effector) {
  if (kind == EditorKind::Other || !InRange(at)) return 0;
  // A type without a name has no prefab path to be made from.
  if (kind == EditorKind::Effector && !*Effector::TypeName(effector)) return 0;
  int id = 0;
  Edit(std::string("Add ") + EditorKindName(kind), {}, [&](EditorDocument& d) {
    id = d.Add(EditorDocument::MakeObject(kind, Snap(at), effector));
    return true;
  });
  selected_ = id;
  return id;
}

bool LevelEditor::MoveTo(int id, EditorPoint to) {
  const EditorObject* o = document_.Find(id);
  // Snapping comes first so that the range test sees the position that will be stored.
  to = Snap(to);
  if (!o || !InRange(to)) return false;
  // The label is built before the change runs, and the change looks the object up again by id in
  // the document it is given.
  return Edit("Move " + o->name, "move:" + std::to_string(id), [&](EditorDocument& d) {
    d.Find(id)->position = to;
    return true;
  });
}

bool LevelEditor::MoveBy(int id, EditorPoint delta) {
  const EditorObject* o = document_.Find(id);
  // The sum is snapped, not the delta: with snapping on, an object on the grid stays put for a
  // step below half a grid cell.
  return o && MoveTo(id, {o->position.x + delta.x, o->position.y + delta.y});
}

namespace {

bool AngleOk(double degrees) { return std::isfinite(degrees) && std::abs(degrees) <= 1e6; }

bool ScaleOk(EditorPoint s) {
  // Negative factors are allowed and mirror the object. Zero would flatten it, and ToLocal could
  // not undo that.
  const auto ok = [](double v) { return std::isfinite(v) && v != 0 && std::abs(v) <= kMaxScale; };
  return ok(s.x) && ok(s.y);
}

double Tidy(double v) { return std::round(v * 1e4) / 1e4 + 0.0; }

// Sets angle and scale so the object's pivot stays where it is on the level.
void TurnAboutPivot(EditorObject& o, double angle, EditorPoint scale) {
  const EditorPoint c = LocalPivot(o);
  // Must be read before angle and scale change, as ToWorld depends on both.
  const EditorPoint pivot = LevelEditor::ToWorld(o, c);
  o.angle = angle;
  o.scale = scale;
  if (c.x == 0 && c.y == 0) return;
  // Works out where the pivot would land and moves the position to make up for it. A rock at (0,
  // 0) with its centre at (10, 0), turned to 90 degrees, gets r = (0, 10) and position (10, -10),
  // which puts the centre back at (10, 0).
  const EditorPoint r = Rotated({c.x * scale.x, c.y * scale.y}, angle);
  o.position = {Tidy(pivot.x - r.x), Tidy(pivot.y - r.y)};
}

}  // namespace

bool LevelEditor::Rotate(int id, double angleDegrees) {
  const EditorObject* o = document_.Find(id);
  if (!o || !AngleOk(angleDegrees)) return false;
  return Edit("Rotate " + o->name, "rotate:" + std::to_string(id), [&](EditorDocument& d) {
    EditorObject& x = *d.Find(id);
    // The angle is stored as given, not wrapped to one turn: 370 stays 370.
    TurnAboutPivot(x, Tidy(angleDegrees), x.scale);
    return true;
  });
}

bool LevelEditor::Scale(int id, EditorPoint scale) {
  const EditorObject* o = document_.Find(id);
  if (!o || !ScaleOk(scale)) return false;
  return Edit("Scale " + o->name, "scale:" + std::to_string(id), [&](EditorDocument& d) {
    EditorObject& x = *d.Find(id);
    TurnAboutPivot(x, x.angle, {Tidy(scale.x), Tidy(scale.y)});
    return true;
  });
}

bool LevelEditor::Transform(int id, double angleDegrees, EditorPoint scale) {
  const EditorObject* o = document_.Find(id);
  if (!o || !AngleOk(angleDegrees) || !ScaleOk(scale)) return false;
  // One edit for both values, so a single undo takes back the turn and the scaling together.
  return Edit("Turn and scale " + o->name, "transform:" + std::to_string(id), [&](EditorDocument& d) {
    EditorObject& x = *d.Find(id);
    TurnAboutPivot(x, Tidy(angleDegrees), {Tidy(scale.x), Tidy(scale.y)});
    return true;
  });
}

bool LevelEditor::Delete(int id) {
  const EditorObject* o = document_.Find(id);
  if (!o) return false;
  // Cleared ahead of the removal so that selected_ does not name an object that is gone.
  if (selected_ == id) selected_ = 0;
  return Edit("Delete " + o->name, {}, [&](EditorDocument& d) { return d.Remove(id); });
}

int LevelEditor::Duplicate(int id, EditorPoint offset) {
  const EditorObject* o = document_.Find(id);
  if (!o) return 0;
  // A full copy, because adding to the document may move its objects and leave o dangling.
  EditorObject copy = *o;
  copy.position = Snap({o->position.x + offset.x, o->position.y + offset.y});
  // Portal links go both ways. The original's partner names the original, so the copy starts
  // unlinked.
  copy.partner = 0;
  if (!InRange(copy.position)) return 0;
  int newId = 0;
  Edit("Duplicate " + o->name, {}, [&](EditorDocument& d) {
    // The copy goes in right after the original, next to it in the order HitTest walks.
    newId = d.Add(copy, *d.IndexOf(id) + 1);
    return true;
  });
  selected_ = newId;
  return newId;
}

bool LevelEditor::Rename(int id, const std::string& name) {
  const EditorObject* o = document_.Find(id);
  // Content paths name objects by '/' and ':' (content/README.md), so a name must not hold them.
  if (!o || name.empty() || name.size() > 100 || name.find_first_of("/:") != std::string::npos) return false;
  const EditorObject* other = document_.FindByName(name);
  // Two objects may not share a name, but giving an object the name it already has is fine.
  if (other && other->id != id) return false;
  return Edit("Rename " + o->name, {}, [&](EditorDocument& d) {
    d.Find(id)->name = name;
    return true;
  });
}

bool LevelEditor::SetPartner(int id, int other) {
  const EditorObject* o = document_.Find(id);
  const EditorObject* p = other ? document_.Find(other) : nullptr;
  // Only two different existing portals can be linked; other = 0 is accepted and removes the link.
  if (!o || o->kind != EditorKind::Portal || (other && (!p || p->kind != EditorKind::Portal || other == id))) return false;
  // With A-B and C-D linked, linking A to C first clears B, which still names A, then D, which
  // still names C, and leaves only A-C. All of it is one step, so one undo restores both old
  // pairs.
  return Edit("Link " + o->name, {}, [&](EditorDocument& d) {
    EditorObject& self = *d.Find(id);
    // The old partners are left alone; each portal of a pair names the other.
    for (const EditorObject& x : d.objects())
      if (x.partner == id && x.id != other) d.Find(x.id)->partner = 0;
    if (self.partner && self.partner != other)
      if (EditorObject* old = d.Find(self.partner); old && old->partner == id) old->partner = 0;
    self.partner = other;
    if (other) {
      EditorObject& q = *d.Find(other);
      if (q.partner && q.partner != id)
        if (EditorObject* old = d.Find(q.partner); old && old->partner == other) old->partner = 0;
      q.partner = id;
    }
    return true;
  });
}

bool LevelEditor::SetLocked(int id, bool locked) {
  const EditorObject* o = document_.Find(id);
  if (!o || (o->kind != EditorKind::Effector && o->kind != EditorKind::Cannon)) return false;
  return Edit((locked ? "Lock " : "Unlock ") + o->name, {}, [&](EditorDocument& d) {
    d.Find(id)->locked = locked;
    return true;
  });
}

namespace {

// Overrides the typed fields write; set through them, so the two never disagree.
bool TypedOverride(const EditorObject& o, const std::string& target, const std::string& field) {
  if ((EditorKindHasOutline(o.kind) && target == "PolygonCollider2D" && field == "points") ||
      (EditorKindHasPolyline(o.kind) && target == "EdgeCollider2D" && field == "points"))
    return true;
  // A pair's portal positions live in points and are changed through MovePoint.
  if (o.kind == EditorKind::PortalPair && (target == "PortalIn" || target == "PortalOut") && field == "position") return true;
  if ((o.kind == EditorKind::Effector || o.kind == EditorKind::Cannon) && target == "Effector" && field == "isDefault") return true;
  return o.kind == EditorKind::Portal && target == "Portal" && field == "otherPortal";
}

}  // namespace

bool LevelEditor::SetOverride(int id, const std::string& target, const std::string& field, const nlohmann::ordered_json& value) {
  const EditorObject* o = document_.Find(id);
  if (!o || o->kind == EditorKind::Other || !o->source.is_object() || target.empty() || field.empty() ||
      TypedOverride(*o, target, field))
    return false;
  return Edit("Set " + o->name + " " + target + "." + field, "override:" + std::to_string(id) + ":" + target + "." + field,
              [&](EditorDocument& d) {
                nlohmann::ordered_json& source = d.Find(id)->source;
                // Indexing creates a missing entry, and a value that is not an object is replaced,
                // so the field can be set on a source that had no overrides.
                nlohmann::ordered_json& overrides = source["overrides"];
                if (!overrides.is_object()) overrides = nlohmann::ordered_json::object();
                nlohmann::ordered_json& t = overrides[target];
                if (!t.is_object()) t = nlohmann::ordered_json::object();
                // Null clears the field, then drops each level left empty, from the inside out.
                // Clearing the only field of the only target removes "overrides" altogether, and
                // no empty shells are written to the level.
                if (value.is_null()) {
                  t.erase(field);
                  if (t.empty()) overrides.erase(target);
                  if (overrides.empty()) source.erase("overrides");
                } else {
                  t[field] = value;
                }
                return true;
              });
}

// Gives null when any level of the path is missing or is not an object. SetOverride treats null as
// clearing, so a value read here can be passed back to it to restore the earlier setting.
nlohmann::ordered_json LevelEditor::Override(const EditorObject& o, const std::string& target, const std::string& field) {
  if (!o.source.is_object()) return nullptr;
  const auto overrides = o.source.find("overrides");
  if (overrides == o.source.end() || !overrides->is_object()) return nullptr;
  const auto t = overrides->find(target);
  if (t == overrides->end() || !t->is_object()) return nullptr;
  const auto f = t->find(field);
  return f == t->end() ? nlohmann::ordered_json(nullptr) : *f;
}

// The new point goes in front of index, and an index equal to the size appends. A portal pair is
// refused, since it has exactly one point for each of its two portals.
bool LevelEditor::InsertPoint(int id, size_t index, EditorPoint local) {
  const EditorObject* o = document_.Find(id);
  local = Snap(local);
  if (!o || !(EditorKindHasOutline(o->kind) || EditorKindHasPolyline(o->kind)) || index > o->points.size() ||
      o->points.size() >= 512 || !InRange(local))
    return false;
  return Edit("Add a point to " + o->name, {}, [&](EditorDocument& d) {
    auto& points = d.Find(id)->points;
    points.insert(points.begin() + static_cast<std::ptrdiff_t>(index), local);
    return true;
  });
}

// Takes portal pairs as well, where index 0 is PortalIn and 1 is PortalOut. The key includes the
// index, so drags of two different points do not share one.
bool LevelEditor::MovePoint(int id, size_t index, EditorPoint local) {
  const EditorObject* o = document_.Find(id);
  local = Snap(local);
  if (!o || !HasPoints(*o) || index >= o->points.size() || !InRange(local)) return false;
  return Edit("Move a point of " + o->name, "point:" + std::to_string(id) + ":" + std::to_string(index),
              [&](EditorDocument& d) {
                d.Find(id)->points[index] = local;
                return true;
              });
}

bool LevelEditor::RemovePoint(int id, size_t index) {
  const EditorObject* o = document_.Find(id);
  if (!o || index >= o->points.size()) return false;
  // An outline needs three points to enclose an area and a polyline two to form a line. SIZE_MAX
  // stands for kinds whose points cannot be removed.
  const size_t least = EditorKindHasOutline(o->kind) ? 3 : EditorKindHasPolyline(o->kind) ? 2 : SIZE_MAX;
  if (o->points.size() <= least || least == SIZE_MAX) return false;
  return Edit("Remove a point of " + o->name, {}, [&](EditorDocument& d) {
    auto& points = d.Find(id)->points;
    points.erase(points.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
  });
}

// Scale (2, 1), angle 90 and position (10, 0) take the local point (1, 0) to (2, 0), then (0, 2),
// then (10, 2).
EditorPoint LevelEditor::ToWorld(const EditorObject& o, EditorPoint local) {
  const EditorPoint r = Rotated({local.x * o.scale.x, local.y * o.scale.y}, o.angle);
  return {o.position.x + r.x, o.position.y + r.y};
}

// Undoes ToWorld in reverse order: shift, turn, scale. An axis with scale 0 has no inverse and
// gives 0.
EditorPoint LevelEditor::ToLocal(const EditorObject& o, EditorPoint world) {
  const EditorPoint r = Rotated({world.x - o.position.x, world.y - o.position.y}, -o.angle);
  return {o.scale.x != 0 ? r.x / o.scale.x : 0, o.scale.y != 0 ? r.y / o.scale.y : 0};
}

bool LevelEditor::SetBarCount(Effector::Type effector, int count) {
  if (count < 0 || count > kMaxBarCount || !*Effector::TypeName(effector)) return false;
  return Edit(std::string("Bar: ") + Effector::TypeName(effector), {}, [&](EditorDocument& d) {
    auto& bar = d.fields().bar;
    // A known effector keeps its place on the bar and only its count changes; a new one goes to
    // the end. Count 0 removes the button and does nothing if there is none.
    auto it = std::find_if(bar.begin(), bar.end(), [&](const EditorBarEntry& e) { return e.effector == effector; });
    if (count == 0) {
      if (it != bar.end()) bar.erase(it);
    } else if (it != bar.end()) {
      it->count = count;
    } else {
      bar.push_back({effector, count});
    }
    return true;
  });
}

bool LevelEditor::SetFields(const EditorLevelFields& fields, const std::string& label) {
  // Every entry is checked before Edit runs, so one bad bar entry or placement rejects the whole
  // set and leaves the fields as they were.
  if (!std::isfinite(fields.minimumTolerance)) return false;
  for (const EditorBarEntry& e : fields.bar)
    if (e.count < 0 || e.count > kMaxBarCount || !*Effector::TypeName(e.effector)) return false;
  for (const auto* list : {&fields.solution, &fields.threeStars})
    for (const EditorPlacement& p : *list)
      if (!InRange(p.position) || !std::isfinite(p.angle) || !*Effector::TypeName(p.effector)) return false;
  return Edit(label, {}, [&](EditorDocument& d) {
    d.fields() = fields;
    return true;
  });
}

bool LevelEditor::Undo() {
  // Ends any drag in progress, so edits made after the undo no longer carry its key.
  dragging_ = false;
  const bool done = history_.Undo(document_);
  // The step may have taken the selected object away, for instance when its Add is undone.
  if (done && !document_.Find(selected_)) selected_ = 0;
  return done;
}

bool LevelEditor::Redo() {
  dragging_ = false;
  const bool done = history_.Redo(document_);
  if (done && !document_.Find(selected_)) selected_ = 0;
  return done;
}

void LevelEditor::BeginDrag() {
  // Sealed at both ends because two drags of the same object use the same key, such as move:7, and
  // are still two actions.
  history_.Seal();
  dragging_ = true;
}

void LevelEditor::EndDrag() {
  history_.Seal();
  dragging_ = false;
}

EditorPoint LevelEditor::Pivot(const EditorObject& o) { return ToWorld(o, LocalPivot(o)); }

EditorPoint LevelEditor::RotateHandle(const EditorObject& o) {
  const auto [lo, hi] = LocalBox(o);
  // The half unit is added after scaling, so the gap to the object stays the same at any size: a
  // star of radius 0.3 at scale 2 has its handle 0.3 * 2 + 0.5 = 1.1 from the pivot. The absolute
  // value keeps a mirrored object's handle on the same side.
  const double above = (hi.y - LocalPivot(o).y) * std::abs(o.scale.y) + 0.5;
  const EditorPoint r = Rotated({0, above}, o.angle);
  const EditorPoint pivot = Pivot(o);
  return {pivot.x + r.x, pivot.y + r.y};
}

// Sits on the box corner with the largest local x and y, so it turns with the object and crosses
// over when a scale is negative.
EditorPoint LevelEditor::ScaleHandle(const EditorObject& o) {
  const auto box = LocalBox(o);
  return ToWorld(o, box.second);
}

std::pair<EditorPoint, EditorPoint> LevelEditor::Bounds(const EditorObject& o) {
  const auto [lo, hi] = LocalBox(o);
  // Starts inside out so that the first corner replaces both ends. All four corners are needed,
  // because a turned box reaches further: a unit box at 45 degrees extends about 0.707 from its
  // centre instead of 0.5.
  EditorPoint a{1e300, 1e300}, b{-1e300, -1e300};
  for (const EditorPoint c : {lo, hi, EditorPoint{lo.x, hi.y}, EditorPoint{hi.x, lo.y}}) {
    const EditorPoint w = ToWorld(o, c);
    a = {std::min(a.x, w.x), std::min(a.y, w.y)};
    b = {std::max(b.x, w.x), std::max(b.y, w.y)};
  }
  return {a, b};
}

bool LevelEditor::HitsBody(const EditorObject& o, EditorPoint world, double radius) const {
  // Inside the shape counts at any distance from its edges; outside, the click may be up to radius
  // away. An outline with fewer than three points is left to the circle test at the end.
  if (EditorKindHasOutline(o.kind) && o.points.size() >= 3) {
    const std::vector<EditorPoint> poly = WorldPoints(o);
    if (Inside(poly, world)) return true;
    for (size_t i = 0; i < poly.size(); ++i)
      if (SegmentDistance(world, poly[i], poly[(i + 1) % poly.size()]) <= radius) return true;
    return false;
  }
  if (EditorKindHasPolyline(o.kind) || o.kind == EditorKind::PortalPair) {
    const std::vector<EditorPoint> line = WorldPoints(o);
    if (o.kind == EditorKind::PortalPair) {
      // The two portals are hit separately, so a click halfway between distant ones misses the
      // pair.
      for (const EditorPoint& p : line)
        if (Distance(world, p) <= BodyRadius(EditorKind::Portal) + radius) return true;
      return false;
    }
    // Open line, so no segment joins the last point to the first. Adding 1 to i, not taking 1 from
    // the size, keeps an empty line from wrapping the unsigned count.
    for (size_t i = 0; i + 1 < line.size(); ++i)
      if (SegmentDistance(world, line[i], line[i + 1]) <= radius + 0.1) return true;
    return false;
  }
  if (o.kind == EditorKind::Water) {
    const EditorPoint local = ToLocal(o, world);
    // The click radius is in world units but the test is in the unit box, so it is divided by the
    // scale: radius 0.2 at scale (4, 2) widens the box by 0.05 and 0.1. The floor of 1e-9 avoids
    // dividing by zero.
    const double mx = radius / std::max(std::abs(o.scale.x), 1e-9), my = radius / std::max(std::abs(o.scale.y), 1e-9);
    return std::abs(local.x) <= 0.5 + mx && std::abs(local.y) <= 0.5 + my;
  }
  // The larger factor is used, so the circle covers the longer side of an unevenly scaled object.
  const double scale = std::max(std::abs(o.scale.x), std::abs(o.scale.y));
  return Distance(world, o.position) <= BodyRadius(o.kind) * scale + radius;
}

EditorHit LevelEditor::HitTest(EditorPoint world, double radius) const {
  // The selected object's handles, points and edges come before any body, so they can be grabbed
  // even where another object covers them. Points come before edges because each point also lies
  // on its edges.
  if (const EditorObject* s = document_.Find(selected_)) {
    if (Distance(world, RotateHandle(*s)) <= radius) return {EditorHit::What::RotateHandle, s->id, -1};
    if (Distance(world, ScaleHandle(*s)) <= radius) return {EditorHit::What::ScaleHandle, s->id, -1};
    if (HasPoints(*s)) {
      const std::vector<EditorPoint> points = WorldPoints(*s);
      for (size_t i = 0; i < points.size(); ++i)
        if (Distance(world, points[i]) <= radius) return {EditorHit::What::Point, s->id, static_cast<int>(i)};
      // Edge i runs from point i to the next, so a point placed on it goes in at i + 1. In a
      // closed outline of four, edge 3 leads back to point 0, and index 4 is one InsertPoint
      // accepts.
      const bool closed = EditorKindHasOutline(s->kind);
      if (closed || EditorKindHasPolyline(s->kind))
        for (size_t i = 0; i + (closed ? 0 : 1) < points.size(); ++i)
          if (SegmentDistance(world, points[i], points[(i + 1) % points.size()]) <= radius)
            return {EditorHit::What::Edge, s->id, static_cast<int>(i)};
    }
  }
  const auto& objects = document_.objects();
  // Walks from the last object to the first, so where bodies overlap the later one in the list
  // wins.
  for (auto it = objects.rbegin(); it != objects.rend(); ++it)
    if (it->kind != EditorKind::Other && HitsBody(*it, world, radius)) return {EditorHit::What::Object, it->id, -1};
  return {};
}

}  // namespace game
