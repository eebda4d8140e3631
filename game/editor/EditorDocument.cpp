/*
 * Turns a level file into editable objects and fields, and back into JSON. Reading goes from
 * LoadFile through FromJson to ReadObject and ReadFields, which fill typed values and keep the
 * JSON they came from beside them. Writing goes from ToText through ToJson to WriteObject and
 * WriteFields, which read that kept JSON again and overwrite just the values that now differ, so
 * keys the editor does not know survive. Portals are linked by id in memory and by name in the
 * file, so FromJson resolves names after the last object is read and ToJson looks them up again.
 */
#include "game/editor/EditorDocument.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/reflect/JsonText.h"

namespace game {

using ojson = nlohmann::ordered_json;

namespace {

// A level file is a few kilobytes; anything this big is no level.
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

// Numbers go back to the file with no float noise: a coordinate typed as 0.15 stays 0.15.
double Clean(double v) {
  // Six decimals are kept, so 0.15000000001 becomes 0.15.
  const double r = std::round(v * 1e6) / 1e6;
  // Negative zero compares equal to zero, so a tiny negative such as -0.0000001 is written as 0.0
  // and not as -0.0.
  return r == 0 ? 0.0 : r;
}

// On a missing or non-numeric value `out` keeps what it held, so callers set their default first
// and may ignore the result.
bool ReadNumber(const ojson* j, double& out) {
  if (!j || !j->is_number()) return false;
  out = j->get<double>();
  return true;
}

// Numbers after the second are ignored, so a position with a z reads as its x and y. On failure
// `p` is left as it was.
bool ReadPoint(const ojson* j, EditorPoint& p) {
  if (!j || !j->is_array() || j->size() < 2 || !(*j)[0].is_number() || !(*j)[1].is_number()) return false;
  p = {(*j)[0].get<double>(), (*j)[1].get<double>()};
  return true;
}

// All or nothing: the list is gathered apart, and one bad point leaves `out` with the caller's
// default points.
bool ReadPoints(const ojson* j, std::vector<EditorPoint>& out) {
  if (!j || !j->is_array()) return false;
  std::vector<EditorPoint> points;
  for (const ojson& e : *j) {
    EditorPoint p;
    if (!ReadPoint(&e, p)) return false;
    points.push_back(p);
  }
  out = std::move(points);
  return true;
}

ojson PointJson(EditorPoint p) { return ojson::array({Clean(p.x), Clean(p.y)}); }

ojson PointsJson(const std::vector<EditorPoint>& points) {
  ojson out = ojson::array();
  for (const EditorPoint& p : points) out.push_back(PointJson(p));
  return out;
}

// Writes [x, y] over the first two numbers of a vector member, keeping its z when it has one.
void SetVector(ojson& object, const char* key, EditorPoint p, double z) {
  // A missing key is inserted here as null, which fails the array test below, so the `z` passed in
  // is used.
  ojson& v = object[key];
  // Moving an object from [1, 2, -3] to (4, 5) gives [4.0, 5.0, -3.0]: the editor has no z of its
  // own and must not flatten the one in the file.
  if (v.is_array() && v.size() >= 3 && v[2].is_number()) z = v[2].get<double>();
  v = ojson::array({Clean(p.x), Clean(p.y), z == 0 ? ojson(0) : ojson(z)});
}

// Accepts null and non-objects, so lookups can be nested without a check at each level.
const ojson* Member(const ojson* j, const char* key) {
  if (!j || !j->is_object()) return nullptr;
  auto it = j->find(key);
  return it == j->end() ? nullptr : &*it;
}

// Reads entry.overrides.target.field; a gap anywhere on that path gives null.
const ojson* Override(const ojson& entry, const char* target, const char* field) {
  return Member(Member(Member(&entry, "overrides"), target), field);
}

// The writing counterpart of Override: it creates the missing levels and replaces any that are not
// objects. Assign through the reference at once, because a later insertion into the same ordered
// object may move its members.
ojson& OverrideSlot(ojson& entry, const char* target, const char* field) {
  ojson& overrides = entry["overrides"];
  if (!overrides.is_object()) overrides = ojson::object();
  ojson& t = overrides[target];
  if (!t.is_object()) t = ojson::object();
  return t[field];
}

// Both names stay null for a kind whose points are not held in a collider override; callers test
// `component` before using them.
struct PointsPlace {
  const char* component = nullptr;
  const char* field = nullptr;
};

PointsPlace PlaceOf(EditorKind kind) {
  if (EditorKindHasOutline(kind)) return {"PolygonCollider2D", "points"};
  if (EditorKindHasPolyline(kind)) return {"EdgeCollider2D", "points"};
  return {};
}

// The points an instance has when its entry overrides none: its prefab's.
std::vector<EditorPoint> DefaultPoints(EditorKind kind) {
  // These lists are also the baseline WriteObject compares with when an entry has no override, so
  // changing a number here changes which outlines count as edited. The Rock outline is a box from
  // -2.2 to 2.2 by -0.5 to 0.5 with its corners cut in small steps.
  switch (kind) {
    case EditorKind::Rock:
      return {{1.85, -0.5},  {1.984, -0.473},  {2.097, -0.397},  {2.173, -0.284},  {2.2, -0.15},
              {2.2, 0.15},   {2.173, 0.284},   {2.097, 0.397},   {1.984, 0.473},   {1.85, 0.5},
              {-1.85, 0.5},  {-1.984, 0.473},  {-2.097, 0.397},  {-2.173, 0.284},  {-2.2, 0.15},
              {-2.2, -0.15}, {-2.173, -0.284}, {-2.097, -0.397}, {-1.984, -0.473}, {-1.85, -0.5}};
    case EditorKind::HingeStone: return {{-1.5, -0.2}, {1.5, -0.2}, {1.5, 0.2}, {-1.5, 0.2}};
    case EditorKind::Grass: return {{-1, 0}, {1, 0}};
    case EditorKind::PortalPair: return {{-2, 0}, {2, 0}};
    default: return {};
  }
}

// Index 0 goes with points[0] of a PortalPair and index 1 with points[1], in reading and in
// writing.
const char* kPortalEnds[2] = {"PortalIn", "PortalOut"};

// One child entry read into the typed fields; the partner portal by name until ids are known.
struct Parsed {
  EditorObject object;
  std::string partnerName;
};

// Fills the typed fields from one entry and never fails: a field that is absent or malformed keeps
// its default. WriteObject calls this too, to learn what the kept source says, so a field added
// here needs its matching write there.
Parsed ReadObject(const ojson& entry) {
  Parsed parsed;
  EditorObject& o = parsed.object;
  // The raw entry is stored even when it is not an object, so WriteObject can give it back in its
  // place among the children.
  o.source = entry;
  if (!entry.is_object()) return parsed;
  if (const ojson* prefab = Member(&entry, "prefab"); prefab && prefab->is_string())
    o.kind = EditorKindOfPrefab(prefab->get<std::string>(), &o.effector);
  if (const ojson* name = Member(&entry, "name"); name && name->is_string()) o.name = name->get<std::string>();
  ReadPoint(Member(&entry, "position"), o.position);
  // Rotation may be a plain number or an [x, y, z] array, of which the third number is the angle
  // used here.
  if (const ojson* rotation = Member(&entry, "rotation"); rotation && rotation->is_array() && rotation->size() >= 3)
    ReadNumber(&(*rotation)[2], o.angle);
  else
    ReadNumber(rotation, o.angle);
  // The kind must be known by now, because the scale an entry leaves out depends on it; an
  // explicit scale then replaces the default.
  o.scale = EditorKindDefaultScale(o.kind);
  ReadPoint(Member(&entry, "scale"), o.scale);
  const PointsPlace place = PlaceOf(o.kind);
  o.points = DefaultPoints(o.kind);
  if (place.component) ReadPoints(Override(entry, place.component, place.field), o.points);
  // The ends of a pair come from position overrides on two named targets. DefaultPoints gives two
  // points for this kind, so an end without an override keeps (-2, 0) or (2, 0).
  if (o.kind == EditorKind::PortalPair)
    for (int end = 0; end < 2; ++end) ReadPoint(Override(entry, kPortalEnds[end], "position"), o.points[end]);
  if (o.kind == EditorKind::Effector || o.kind == EditorKind::Cannon)
    if (const ojson* locked = Override(entry, "Effector", "isDefault"); locked && locked->is_boolean())
      o.locked = locked->get<bool>();
  if (o.kind == EditorKind::Portal)
    if (const ojson* other = Override(entry, "Portal", "otherPortal"); other && other->is_string())
      parsed.partnerName = other->get<std::string>();
  return parsed;
}

// The entry of `o`: its source with every typed field that differs from what the source says
// written over it, so an object the editor did not change is written exactly as it was read.
ojson WriteObject(const EditorObject& o, const std::string& partnerName) {
  if (!o.source.is_object()) return o.source;
  ojson out = o.source;
  // Comparing with a fresh reading of the source, and not with a changed flag, means a value
  // edited and then put back counts as unchanged. It also keeps unedited numbers out of Clean, so
  // their extra decimals stay.
  const Parsed was = ReadObject(out);
  const EditorObject& w = was.object;
  if (w.kind != o.kind || w.effector != o.effector) out["prefab"] = EditorKindPrefab(o.kind, o.effector);
  if (w.name != o.name) out["name"] = o.name;
  if (w.position != o.position) SetVector(out, "position", o.position, 0);
  if (w.angle != o.angle) {
    // The form found in the file is kept: [0, 0, 30] turned to 45 becomes [0, 0, 45.0], while a
    // plain or missing rotation becomes a plain number.
    ojson& rotation = out["rotation"];
    if (rotation.is_array() && rotation.size() >= 3) rotation[2] = Clean(o.angle);
    else rotation = Clean(o.angle);
  }
  if (w.scale != o.scale) SetVector(out, "scale", o.scale, 1);
  const PointsPlace place = PlaceOf(o.kind);
  if (place.component && w.points != o.points) OverrideSlot(out, place.component, place.field) = PointsJson(o.points);
  // Each end is compared alone, so dragging one end adds no override for the other.
  if (o.kind == EditorKind::PortalPair && o.points.size() == 2)
    for (int end = 0; end < 2; ++end)
      if (w.points.size() != 2 || w.points[end] != o.points[end]) {
        ojson& position = OverrideSlot(out, kPortalEnds[end], "position");
        position = ojson::array({Clean(o.points[end].x), Clean(o.points[end].y), 0});
      }
  if ((o.kind == EditorKind::Effector || o.kind == EditorKind::Cannon) && w.locked != o.locked)
    OverrideSlot(out, "Effector", "isDefault") = o.locked;
  // Null and an absent link both read as an empty name, so an unlinked portal that stays unlinked
  // is not touched.
  if (o.kind == EditorKind::Portal && was.partnerName != partnerName)
    OverrideSlot(out, "Portal", "otherPortal") = partnerName.empty() ? ojson(nullptr) : ojson(partnerName);
  return out;
}

// Takes either the type's integer value, from 0 to kTypeCount - 1, or its name. On false `type` is
// unchanged.
bool ReadEffectorType(const ojson* j, Effector::Type& type) {
  if (!j) return false;
  if (j->is_number_integer()) {
    const auto v = j->get<int64_t>();
    if (v < 0 || v >= Effector::kTypeCount) return false;
    type = static_cast<Effector::Type>(v);
    return true;
  }
  if (!j->is_string()) return false;
  const std::optional<Effector::Type> named = Effector::TypeNamed(j->get<std::string>());
  if (named) type = *named;
  return named.has_value();
}

std::vector<EditorBarEntry> ReadBar(const ojson* j) {
  std::vector<EditorBarEntry> bar;
  if (!j || !j->is_array()) return bar;
  // Each element yields one entry, even when its effector or count is unreadable, so positions in
  // the result match positions in the JSON; KeptEntry relies on that.
  for (const ojson& e : *j) {
    EditorBarEntry entry;
    ReadEffectorType(Member(&e, "effector"), entry.effector);
    // Clamping is done in 64 bits before the cast, so 5000000000 becomes 1000000 and does not wrap
    // in an int.
    if (const ojson* count = Member(&e, "count"); count && count->is_number_integer())
      entry.count = static_cast<int>(std::clamp<int64_t>(count->get<int64_t>(), -1000000, 1000000));
    bar.push_back(entry);
  }
  return bar;
}

std::vector<EditorPlacement> ReadPlacements(const ojson* j) {
  std::vector<EditorPlacement> out;
  if (!j || !j->is_array()) return out;
  // As in ReadBar, malformed elements are kept with default values so that the indexes still line
  // up with the source list.
  for (const ojson& e : *j) {
    EditorPlacement p;
    ReadEffectorType(Member(&e, "type"), p.effector);
    ReadPoint(Member(&e, "position"), p.position);
    ReadNumber(Member(&e, "angle"), p.angle);
    out.push_back(p);
  }
  return out;
}

// An entry of a list kept where it is still the same kind (its label and flags stay).
ojson KeptEntry(const ojson* old, size_t i, const char* typeKey, Effector::Type type) {
  // Old and new entries are matched by index alone. If the first of two different effectors is
  // removed, the second moves to index 0, finds another type there and gets a fresh entry.
  if (old && old->is_array() && i < old->size()) {
    Effector::Type was{};
    if ((*old)[i].is_object() && ReadEffectorType(Member(&(*old)[i], typeKey), was) && was == type) return (*old)[i];
  }
  ojson e = ojson::object();
  e["name"] = Effector::TypeName(type);
  e[typeKey] = Effector::TypeName(type);
  return e;
}

ojson BarJson(const std::vector<EditorBarEntry>& bar, const ojson* old) {
  ojson out = ojson::array();
  // The count is written over the kept entry, whose other keys stay as they were.
  for (size_t i = 0; i < bar.size(); ++i) {
    ojson e = KeptEntry(old, i, "effector", bar[i].effector);
    e["count"] = bar[i].count;
    out.push_back(std::move(e));
  }
  return out;
}

ojson PlacementsJson(const std::vector<EditorPlacement>& list, const ojson* old) {
  ojson out = ojson::array();
  for (size_t i = 0; i < list.size(); ++i) {
    ojson e = KeptEntry(old, i, "type", list[i].effector);
    e["position"] = PointJson(list[i].position);
    e["angle"] = Clean(list[i].angle);
    out.push_back(std::move(e));
  }
  return out;
}

EditorLevelFields ReadFields(const ojson& level) {
  EditorLevelFields f;
  if (const ojson* id = Member(&level, "id"); id && id->is_number_integer())
    f.id = static_cast<int>(std::clamp<int64_t>(id->get<int64_t>(), -1000000, 1000000));
  f.bar = ReadBar(Member(&level, "effectors"));
  f.solution = ReadPlacements(Member(&level, "solvedEffectorPositions"));
  f.threeStars = ReadPlacements(Member(&level, "threeStarEffectorPositions"));
  if (const ojson* b = Member(&level, "finishesWithoutEffectors"); b && b->is_boolean()) f.finishesWithoutEffectors = b->get<bool>();
  ReadNumber(Member(&level, "minimumTolerance"), f.minimumTolerance);
  return f;
}

ojson WriteFields(const ojson& source, const EditorLevelFields& f) {
  ojson out = source;
  // Like WriteObject, this compares with the source read again, so each key is written only on a
  // real difference. The old lists are taken from `source`, which stays unmodified while `out`
  // gains and loses keys.
  const EditorLevelFields was = ReadFields(out);
  if (was.id != f.id) out["id"] = f.id;
  if (was.bar != f.bar) out["effectors"] = BarJson(f.bar, Member(&source, "effectors"));
  if (was.solution != f.solution)
    out["solvedEffectorPositions"] = PlacementsJson(f.solution, Member(&source, "solvedEffectorPositions"));
  if (was.threeStars != f.threeStars) {
    // An emptied list removes its key, and a false finishesWithoutEffectors below does the same;
    // absent reads back as empty or false.
    if (f.threeStars.empty()) out.erase("threeStarEffectorPositions");
    else out["threeStarEffectorPositions"] = PlacementsJson(f.threeStars, Member(&source, "threeStarEffectorPositions"));
  }
  if (was.finishesWithoutEffectors != f.finishesWithoutEffectors) {
    if (f.finishesWithoutEffectors) out["finishesWithoutEffectors"] = true;
    else out.erase("finishesWithoutEffectors");
  }
  if (was.minimumTolerance != f.minimumTolerance) out["minimumTolerance"] = Clean(f.minimumTolerance);
  return out;
}

bool IsLevelComponent(const ojson& c) {
  if (!c.is_object()) return false;
  // The `component` key decides when present; `type` is looked at only without it.
  const ojson* named = Member(&c, "component");
  if (!named) named = Member(&c, "type");
  return named && named->is_string() && named->get<std::string>() == "Level";
}

ojson NewLevelRoot() {
  ojson level = ojson::object();
  level["type"] = "Level";
  level["id"] = 1;
  // Must equal the name of the child the constructor adds, since the link between them is by name.
  level["effectorsContainer"] = "Effectors";
  level["effectors"] = ojson::array();
  level["solvedEffectorPositions"] = ojson::array();
  ojson root = ojson::object();
  root["name"] = "Level";
  root["components"] = ojson::array({level});
  return root;
}

}  // namespace

// Builds the starting level through FromJson, so it follows the same path as a loaded one. The
// container child becomes the first object with id 1. The error can be ignored because this root
// has the shape FromJson asks for.
EditorDocument::EditorDocument() {
  std::string error;
  ojson root = NewLevelRoot();
  ojson container = ojson::object();
  container["name"] = "Effectors";
  root["children"] = ojson::array({container});
  FromJson(root, "", error);
}

// Every check that can fail comes before the first member is assigned, which is what leaves the
// document unchanged on false.
bool EditorDocument::FromJson(const ojson& doc, const std::string& file, std::string& error) {
  const std::string where = file.empty() ? std::string("level") : file;
  if (!doc.is_object()) {
    error = where + ": not a level: expected an object with name, components, children";
    return false;
  }
  const ojson* components = Member(&doc, "components");
  const ojson* level = nullptr;
  if (components && components->is_array())
    for (const ojson& c : *components)
      if (IsLevelComponent(c)) level = &c;
  std::string name = "Level";
  if (const ojson* n = Member(&doc, "name"); n && n->is_string()) name = n->get<std::string>();
  if (!level) {
    error = where + ": " + name + ": has no Level component";
    return false;
  }
  const ojson* children = Member(&doc, "children");
  // Missing children are accepted as an empty level; a value of any other type, null included, is
  // refused.
  if (children && !children->is_array()) {
    error = where + ": " + name + ": children: expected an array";
    return false;
  }
  rootName_ = name;
  levelSource_ = *level;
  fields_ = ReadFields(*level);
  rootSource_ = doc;
  // The children live on in objects_, each with its own source, so keeping them here would store
  // them twice.
  rootSource_.erase("children");
  objects_.clear();
  // Ids start again from 1, so ids held from the previous level must not be used after this.
  nextId_ = 1;
  std::vector<std::string> partners;
  if (children)
    for (const ojson& child : *children) {
      Parsed parsed = ReadObject(child);
      parsed.object.id = nextId_++;
      objects_.push_back(std::move(parsed.object));
      partners.push_back(std::move(parsed.partnerName));
    }
  // A second pass is needed because a portal may name one listed after it. A name that matches
  // nothing, a non-portal or the portal itself gives no partner; with duplicate names the first
  // object is the one considered.
  for (size_t i = 0; i < objects_.size(); ++i)
    if (const EditorObject* other = partners[i].empty() ? nullptr : FindByName(partners[i]);
        other && other->kind == EditorKind::Portal && other->id != objects_[i].id)
      objects_[i].partner = other->id;
  return true;
}

bool EditorDocument::LoadFile(const std::string& path, std::string& error) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || !std::filesystem::is_regular_file(path, ec)) {
    error = path + ": cannot be read";
    return false;
  }
  // Checked before reading, so an oversized file is never pulled into memory. The bound is
  // 16777216 bytes, and a file of exactly that size passes.
  if (size > kMaxFileBytes) {
    error = path + ": " + std::to_string(size) + " bytes is too big for a level file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in && !in.eof()) {
    error = path + ": cannot be read";
    return false;
  }
  // The game's bounds on outside JSON first (nesting, number range): a player's file may be
  // anything, and a document nested a million deep would overflow the stack when copied.
  nlohmann::json checked;
  std::string why;
  if (!engine::JsonText::Parse(text.str(), checked, why, /*allowComments=*/true)) {
    error = path + ": not JSON: " + why;
    return false;
  }
  // The text is parsed again because ordered_json keeps the file's key order, which plain json
  // would sort. `checked` serves only for the test above. With exceptions off, a failure comes
  // back as a discarded value.
  const ojson doc = ojson::parse(text.str(), nullptr, false, /*ignore_comments=*/true);
  if (doc.is_discarded()) {
    error = path + ": not JSON";
    return false;
  }
  return FromJson(doc, path, error);
}

ojson EditorDocument::ToJson() const {
  ojson out = rootSource_;
  if (!Member(&out, "name") || out["name"] != rootName_) out["name"] = rootName_;
  ojson& components = out["components"];
  if (!components.is_array()) components = ojson::array();
  bool written = false;
  for (ojson& c : components)
    if (IsLevelComponent(c) && !written) {
      c = WriteFields(levelSource_, fields_);
      written = true;
    }
  if (!written) components.push_back(WriteFields(levelSource_, fields_));
  ojson children = ojson::array();
  for (const EditorObject& o : objects_) {
    // The name is looked up at write time, so renaming a portal also updates the entry of the
    // portal linked to it.
    const EditorObject* partner = o.partner ? Find(o.partner) : nullptr;
    children.push_back(WriteObject(o, partner ? partner->name : std::string()));
  }
  // FromJson erased this key from the root, so it is added back as the last one.
  out["children"] = std::move(children);
  return out;
}

std::string EditorDocument::ToText() const { return ToJson().dump(2) + "\n"; }

// The pointer goes into the objects_ vector: do not hold it across Add, Remove, FromJson or
// RestoreSnapshot. Hold the id instead.
EditorObject* EditorDocument::Find(int id) {
  for (EditorObject& o : objects_)
    if (o.id == id) return &o;
  return nullptr;
}

// The cast is sound because the other overload only searches and changes nothing.
const EditorObject* EditorDocument::Find(int id) const { return const_cast<EditorDocument*>(this)->Find(id); }

const EditorObject* EditorDocument::FindByName(const std::string& name) const {
  for (const EditorObject& o : objects_)
    if (o.name == name) return &o;
  return nullptr;
}

std::optional<size_t> EditorDocument::IndexOf(int id) const {
  for (size_t i = 0; i < objects_.size(); ++i)
    if (objects_[i].id == id) return i;
  return std::nullopt;
}

// Numbers are appended to `base` as it stands: with Rock and Rock2 taken, "Rock" gives Rock3, but
// "Rock2" gives Rock22.
std::string EditorDocument::FreeName(const std::string& base) const {
  if (!FindByName(base)) return base;
  for (int n = 2;; ++n) {
    std::string name = base + std::to_string(n);
    if (!FindByName(name)) return name;
  }
}

int EditorDocument::Add(EditorObject object, std::optional<size_t> index) {
  object.id = nextId_++;
  // A taken name is itself the base of the new one; the kind's name is used only when the name is
  // empty.
  if (object.name.empty() || FindByName(object.name))
    object.name = FreeName(object.name.empty() ? EditorKindName(object.kind) : object.name);
  // Id 0 means no partner, and real ids start at 1. A link to an object no longer here is dropped.
  if (object.partner && !Find(object.partner)) object.partner = 0;
  // An index past the end is clamped to the end.
  const size_t at = index ? std::min(*index, objects_.size()) : objects_.size();
  objects_.insert(objects_.begin() + static_cast<std::ptrdiff_t>(at), std::move(object));
  return objects_[at].id;
}

bool EditorDocument::Remove(int id) {
  const std::optional<size_t> at = IndexOf(id);
  if (!at) return false;
  objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(*at));
  // Clearing these links keeps the rule that a nonzero partner names an existing object.
  for (EditorObject& o : objects_)
    if (o.partner == id) o.partner = 0;
  return true;
}

EditorDocument::Snapshot EditorDocument::TakeSnapshot() const {
  return Snapshot{rootName_, fields_, objects_, rootSource_, levelSource_, nextId_};
}

bool EditorDocument::Matches(const Snapshot& s) const {
  // The cheap comparisons come first, so most differences are found before the JSON trees are
  // walked.
  return rootName_ == s.rootName && nextId_ == s.nextId && fields_ == s.fields && objects_ == s.objects &&
         rootSource_ == s.rootSource && levelSource_ == s.levelSource;
}

void EditorDocument::RestoreSnapshot(const Snapshot& s) {
  rootName_ = s.rootName;
  fields_ = s.fields;
  objects_ = s.objects;
  rootSource_ = s.rootSource;
  levelSource_ = s.levelSource;
  // The counter goes back with the objects, so restored objects keep their ids and later additions
  // are numbered as they were from that state.
  nextId_ = s.nextId;
}

// Builds a small source entry and reads it with ReadObject, so typed fields and source agree from
// the start. Position and name are set afterwards, and WriteObject then sees them as edits.
EditorObject EditorDocument::MakeObject(EditorKind kind, EditorPoint at, Effector::Type effector) {
  if (kind == EditorKind::Cannon) effector = Effector::Type::Cannon;
  ojson entry = ojson::object();
  entry["prefab"] = EditorKindPrefab(kind, effector);
  entry["name"] = "";
  entry["position"] = ojson::array({0, 0, 0});
  if (kind == EditorKind::Water) entry["scale"] = ojson::array({4, 2, 1});
  if (kind == EditorKind::Rock) {
    ojson material = ojson::object();
    material["friction"] = 0.6;
    material["bounciness"] = 0.1;
    // A plain box 2 wide and 1 high takes the place of the 20-point default, leaving four corners
    // to edit.
    OverrideSlot(entry, "PolygonCollider2D", "points") = PointsJson({{-1, -0.5}, {1, -0.5}, {1, 0.5}, {-1, 0.5}});
    OverrideSlot(entry, "PolygonCollider2D", "sharedMaterial") = material;
  }
  if (kind == EditorKind::Effector || kind == EditorKind::Cannon) OverrideSlot(entry, "Effector", "isDefault") = true;
  if (kind == EditorKind::Portal) OverrideSlot(entry, "Portal", "otherPortal") = nullptr;
  EditorObject o = ReadObject(entry).object;
  // Set again so the object has the kind and effector asked for, whatever the prefab name reads
  // back as.
  o.kind = kind;
  o.effector = effector;
  o.position = at;
  // Left empty so that Add picks a free name.
  o.name.clear();
  return o;
}

}  // namespace game
