/*
 * Finds what is wrong with an edited level in two separate ways. Validate makes a Checks object
 * over the document and runs its passes in turn: required objects, each object's own geometry,
 * names, then the level fields. Every finding goes through Add into one list, so the list follows
 * the order of the passes. The English text is built from a key, its template and the arguments,
 * and both key and arguments stay beside it in the problem. ContentErrors instead has the engine's
 * loader build the document and collects the error lines logged meanwhile.
 */
#include "game/editor/LevelValidator.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/ContentLoader.h"
#include "game/core/Data.h"
#include "game/editor/LevelEditor.h"

namespace game {

namespace {

// The limits RockProcedural checks when it builds (content/README.md): longer outlines are refused.
constexpr size_t kMaxOutlinePoints = 256;
// Checked for rocks only, while the point limit covers every kind with an outline.
constexpr double kMaxOutlineLength = 200;
constexpr double kMinTolerance = 0.3, kMaxTolerance = 1.0;

// Twice the signed area of the triangle o, a, b: positive when b lies left of the line from o to
// a, zero when the three are in line. (0,0), (1,0), (0,1) gives 1.
double Cross(EditorPoint o, EditorPoint a, EditorPoint b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// The sign as -1, 0 or 1. The 1e-12 band lets points that are collinear except for rounding still
// read as 0.
int Side(double v) { return (v > 1e-12) - (v < -1e-12); }

// Tests only the bounding box of a and b, so it answers correctly only for a p already known to be
// on their line.
bool OnSegment(EditorPoint p, EditorPoint a, EditorPoint b) {
  return std::min(a.x, b.x) - 1e-12 <= p.x && p.x <= std::max(a.x, b.x) + 1e-12 && std::min(a.y, b.y) - 1e-12 <= p.y &&
         p.y <= std::max(a.y, b.y) + 1e-12;
}

bool SegmentsMeet(EditorPoint a, EditorPoint b, EditorPoint c, EditorPoint d) {
  // Each value tells on which side of one segment's line an end of the other lies. Ends on
  // opposite sides give a product of -1, and a proper crossing needs that for both segments.
  const int d1 = Side(Cross(c, d, a)), d2 = Side(Cross(c, d, b)), d3 = Side(Cross(a, b, c)), d4 = Side(Cross(a, b, d));
  if (d1 * d2 < 0 && d3 * d4 < 0) return true;
  // A 0 puts an end on the other segment's endless line, so OnSegment still has to confirm that it
  // falls within the segment. This catches T-shaped touches and collinear overlaps.
  return (d1 == 0 && OnSegment(a, c, d)) || (d2 == 0 && OnSegment(b, c, d)) || (d3 == 0 && OnSegment(c, a, b)) ||
         (d4 == 0 && OnSegment(d, a, b));
}

// Two edges that share the corner `b` fold back onto each other.
bool FoldsBack(EditorPoint a, EditorPoint b, EditorPoint c) {
  if (Side(Cross(a, b, c)) != 0) return false;
  // The dot product is positive when both neighbours lie the same way from b. With a = (0,0) and b
  // = (2,0), c = (1,0) gives 2 and folds back, while c = (3,0) gives -2 and runs straight on.
  return (a.x - b.x) * (c.x - b.x) + (a.y - b.y) * (c.y - b.y) > 0;
}

// Shoelace sum over the closed outline; the sign depends on the winding direction, so callers take
// the absolute value.
double Area(const std::vector<EditorPoint>& p) {
  double a = 0;
  for (size_t i = 0; i < p.size(); ++i) a += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
  return a / 2;
}

double Length(const std::vector<EditorPoint>& p, bool closed) {
  double len = 0;
  // An open line has one edge fewer than points. Adding 1 to i, rather than subtracting it from
  // the unsigned size, keeps an empty list from wrapping round.
  for (size_t i = 0; i + (closed ? 0 : 1) < p.size(); ++i)
    len += std::hypot(p[(i + 1) % p.size()].x - p[i].x, p[(i + 1) % p.size()].y - p[i].y);
  return len;
}

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

std::string PointText(EditorPoint p) { return "(" + Number(p.x) + ", " + Number(p.y) + ")"; }

// Holds the document by reference, so the document must outlive it, and serves for one Run, which
// moves the collected list out.
class Checks {
 public:
  explicit Checks(const EditorDocument& d) : d_(d) {}

  std::vector<EditorProblem> Run() {
    CountSingles();
    for (const EditorObject& o : d_.objects()) Object(o);
    Names();
    LevelFields();
    return std::move(out_);
  }

 private:
  // A null object means the level as a whole: id 0 and the root's name. The message must be
  // formatted first, because key and args are moved into the problem afterwards.
  void Add(const EditorObject* o, std::string field, std::string key, std::vector<std::string> args = {}) {
    std::string message = LevelValidator::Format(LevelValidator::MessageTemplate(key), args);
    out_.push_back({o ? o->id : 0, o ? o->name : d_.rootName(), std::move(field), std::move(message), std::move(key),
                    std::move(args)});
  }

  void CountSingles() {
    const auto count = [&](EditorKind kind) {
      return std::count_if(d_.objects().begin(), d_.objects().end(), [&](const EditorObject& o) { return o.kind == kind; });
    };
    if (count(EditorKind::BallStart) == 0) Add(nullptr, "children", "Problem_NoBall");
    if (count(EditorKind::Finish) == 0) Add(nullptr, "children", "Problem_NoFinish");
    if (count(EditorKind::StarBig) == 0) Add(nullptr, "children", "Problem_NoBigStar");
    bool seenBall = false, seenFinish = false;
    for (const EditorObject& o : d_.objects()) {
      // exchange returns the old flag, so the first ball start passes and each later one is
      // reported.
      if (o.kind == EditorKind::BallStart && std::exchange(seenBall, true))
        Add(&o, "prefab", "Problem_SecondBall");
      if (o.kind == EditorKind::Finish && std::exchange(seenFinish, true))
        Add(&o, "prefab", "Problem_SecondFinish");
    }
  }

  void Object(const EditorObject& o) {
    if (o.name.empty()) Add(&o, "name", "Problem_NoName");
    // Objects of kind Other get the name check alone; the geometry checks below do not apply to
    // them.
    if (o.kind == EditorKind::Other) return;
    if (o.scale.x == 0 || o.scale.y == 0) Add(&o, "scale", "Problem_ZeroScale");
    if (EditorKindHasOutline(o.kind)) Outline(o);
    if (EditorKindHasPolyline(o.kind) && o.points.size() < 2)
      Add(&o, "EdgeCollider2D.points", "Problem_GrassPoints");
    if (o.kind == EditorKind::Portal) Portal(o);
    if (o.kind == EditorKind::PortalPair && o.points.size() == 2 && o.points[0] == o.points[1])
      Add(&o, "PortalIn.position", "Problem_PortalsTogether");
    InView(o);
  }

  void Outline(const EditorObject& o) {
    const std::string field = "PolygonCollider2D.points";
    const auto& p = o.points;
    // The crossing and area checks need at least a triangle, so nothing further is tested here.
    if (p.size() < 3) return Add(&o, field, "Problem_OutlineFew", {std::to_string(p.size())});
    if (p.size() > kMaxOutlinePoints)
      Add(&o, field, "Problem_OutlineMany", {std::to_string(kMaxOutlinePoints), std::to_string(p.size())});
    size_t at = 0;
    // Has to come before the area check: the lobes of a crossing outline can cancel out. (0,0),
    // (1,1), (1,0), (0,1) crosses itself and has a signed area of 0.
    if (LevelValidator::SelfCrossing(p, &at))
      return Add(&o, field, "Problem_OutlineCrosses", {std::to_string(at), PointText(p[at])});
    if (std::abs(Area(p)) < 1e-4) Add(&o, field, "Problem_OutlineNoArea");
    // The larger scale factor stretches the whole length, which gives an upper bound when the two
    // factors differ. Points are in the object's frame, so a length of 50 at scale (2, 5) counts
    // as 250.
    const double length = Length(p, true) * std::max(std::abs(o.scale.x), std::abs(o.scale.y));
    if (o.kind == EditorKind::Rock && length > kMaxOutlineLength)
      Add(&o, field, "Problem_OutlineLong", {Number(std::round(length))});
  }

  void Portal(const EditorObject& o) {
    // A partner id that no longer finds an object is treated like no partner at all.
    const EditorObject* other = o.partner ? d_.Find(o.partner) : nullptr;
    if (!other) return Add(&o, "Portal.otherPortal", "Problem_NoPartner");
    // The link must hold both ways. If A names B but B names C, the problem is put on A and names
    // B.
    if (other->partner != o.id) Add(&o, "Portal.otherPortal", "Problem_PartnerElsewhere", {other->name});
  }

  void InView(const EditorObject& o) {
    const double hw = LevelValidator::kViewHalfWidth, hh = LevelValidator::kViewHalfHeight;
    // For the solid kinds only a box entirely past an edge counts as outside: one spanning x 8 to
    // 12 passes, as 8 is within 8.9. Other kinds are judged by their position alone.
    const auto [lo, hi] = LevelEditor::Bounds(o);
    const bool solid = EditorKindHasOutline(o.kind) || o.kind == EditorKind::Water || EditorKindHasPolyline(o.kind);
    // Rocks and water may run past the edge of the view; what the ball or the player meets must
    // be seen.
    const bool outside = solid ? (hi.x < -hw || lo.x > hw || hi.y < -hh || lo.y > hh)
                               : (std::abs(o.position.x) > hw || std::abs(o.position.y) > hh);
    if (!outside && o.kind == EditorKind::PortalPair)
      for (const EditorPoint& p : o.points) {
        // The pair's points are in its own frame, so each portal can lie outside although the
        // pair's position is inside. One problem is added for the pair, even if both are out.
        const EditorPoint w = LevelEditor::ToWorld(o, p);
        if (std::abs(w.x) > hw || std::abs(w.y) > hh) return Add(&o, "position", "Problem_PortalOutside");
      }
    if (outside) Add(&o, "position", "Problem_Outside", {PointText(o.position)});
  }

  void Names() {
    // The count before the increment is 1 exactly at the second object of a name, so a third adds
    // no further problem.
    std::map<std::string, int> seen;
    for (const EditorObject& o : d_.objects())
      if (!o.name.empty() && seen[o.name]++ == 1 && (o.kind == EditorKind::Portal || o.name == "Effectors"))
        Add(&o, "name", "Problem_SameName");
    if (!d_.FindByName("Effectors")) Add(nullptr, "Level.effectorsContainer", "Problem_NoEffectors");
  }

  void LevelFields() {
    const EditorLevelFields& f = d_.fields();
    if (f.id < 1 || f.id >= Data::kLevelSlots)
      Add(nullptr, "Level.id", "Problem_BadSlot", {std::to_string(f.id), std::to_string(Data::kLevelSlots - 1)});
    // Written as a negated range so that a NaN, which fails every comparison, is reported too.
    if (!(f.minimumTolerance >= kMinTolerance && f.minimumTolerance <= kMaxTolerance))
      Add(nullptr, "Level.minimumTolerance", "Problem_Tolerance", {Number(f.minimumTolerance)});
    std::map<Effector::Type, int> bar;
    int total = 0;
    for (const EditorBarEntry& e : f.bar) {
      if (e.count <= 0) Add(nullptr, "Level.effectors", "Problem_BadCount", {Effector::TypeName(e.effector), std::to_string(e.count)});
      bar[e.effector] += e.count;
      total += std::max(e.count, 0);
    }
    if (total == 0 && !f.finishesWithoutEffectors) Add(nullptr, "Level.effectors", "Problem_EmptyBar");
    // The solution is required unless the level finishes without effectors; the three-star
    // placement may be left empty.
    Placement("Level.solvedEffectorPositions", f.solution, bar, true);
    Placement("Level.threeStarEffectorPositions", f.threeStars, bar, false);
  }

  // The checker's rule: a stored placement places one effector per effector the bar hands out,
  // kind by kind.
  void Placement(const std::string& field, const std::vector<EditorPlacement>& list, const std::map<Effector::Type, int>& bar,
                 bool required) {
    if (list.empty()) {
      if (required && !d_.fields().finishesWithoutEffectors) Add(nullptr, field, "Problem_NoSolution");
      return;
    }
    std::map<Effector::Type, int> placed;
    for (const EditorPlacement& p : list) {
      ++placed[p.effector];
      if (std::abs(p.position.x) > LevelValidator::kViewHalfWidth || std::abs(p.position.y) > LevelValidator::kViewHalfHeight)
        Add(nullptr, field, "Problem_PlacementOutside", {Effector::TypeName(p.effector), PointText(p.position)});
    }
    std::map<Effector::Type, int> all = bar;
    // Adds kinds that were placed but are not on the bar, wanting 0 of them; emplace leaves the
    // bar's own counts alone. A bar of two Impulse with three placed reports 3 against 2.
    for (const auto& [type, n] : placed) all.emplace(type, 0);
    for (const auto& [type, n] : all) {
      const auto it = placed.find(type);
      const int have = it == placed.end() ? 0 : it->second;
      const int want = std::max(n, 0);
      if (have != want)
        Add(nullptr, field, "Problem_PlacementCount", {Effector::TypeName(type), std::to_string(have), std::to_string(want)});
    }
  }

  const EditorDocument& d_;
  std::vector<EditorProblem> out_;
};

}  // namespace

std::string EditorProblem::Text() const { return object + ": " + field + ": " + message; }

// The English of each message; the string table holds it under the same key in both languages.
const std::vector<std::pair<std::string, std::string>>& LevelValidator::MessageTemplates() {
  // Limits such as 200, 0.3..1 and the view size are written out in these texts, so changing the
  // constants means changing them here too.
  static const std::vector<std::pair<std::string, std::string>> table = {
      {"Problem_NoBall", "the level has no ball start (a Player)"},
      {"Problem_NoFinish", "the level has no finish"},
      {"Problem_NoBigStar", "the level has no big star"},
      {"Problem_SecondBall", "a second ball start; the level has one ball"},
      {"Problem_SecondFinish", "a second finish; the game uses only the first"},
      {"Problem_NoName", "the object has no name"},
      {"Problem_ZeroScale", "a scale of 0 makes the object vanish"},
      {"Problem_GrassPoints", "a grass line needs at least 2 points"},
      {"Problem_PortalsTogether", "both portals of the pair are at the same place"},
      {"Problem_OutlineFew", "an outline needs at least 3 points, it has {0}"},
      {"Problem_OutlineMany", "an outline has at most {0} points, it has {1}"},
      {"Problem_OutlineCrosses", "the outline crosses itself at point {0} {1}"},
      {"Problem_OutlineNoArea", "the outline encloses no area"},
      {"Problem_OutlineLong", "the outline is {0} units round; a rock is at most 200"},
      {"Problem_NoPartner", "the portal has no partner portal"},
      {"Problem_PartnerElsewhere", "its partner {0} leads to another portal"},
      {"Problem_PortalOutside", "a portal of the pair is outside the view"},
      {"Problem_Outside", "{0} is outside the view (x within -8.9..8.9, y within -5..5)"},
      {"Problem_SameName", "another object has the same name; a path names the first one only"},
      {"Problem_NoEffectors", "the level has no \"Effectors\" object to hold the placed effectors"},
      {"Problem_BadSlot", "{0} names no slot of Data.levels (1..{1})"},
      {"Problem_Tolerance", "{0} is outside 0.3..1"},
      {"Problem_BadCount", "{0}: a count of {1}"},
      {"Problem_EmptyBar", "the bar hands out no effector"},
      {"Problem_NoSolution", "the level stores no solution"},
      {"Problem_PlacementOutside", "{0} at {1} is outside the view"},
      {"Problem_PlacementCount", "{0}: places {1}, the bar hands out {2}"},
  };
  return table;
}

std::string LevelValidator::MessageTemplate(std::string_view key) {
  for (const auto& [k, text] : MessageTemplates())
    if (k == key) return text;
  // An unknown key comes back as its own text, so the problem still shows something.
  return std::string(key);
}

std::string LevelValidator::Format(std::string_view text, const std::vector<std::string>& args) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Only a single digit between braces is a placeholder; "{12}" is copied as it stands. Inserted
    // arguments are not scanned again, so an object name containing "{0}" stays intact.
    if (text[i] == '{' && i + 2 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9' && text[i + 2] == '}') {
      const size_t n = static_cast<size_t>(text[i + 1] - '0');
      if (n < args.size()) out += args[n];
      i += 2;
      continue;
    }
    out += text[i];
  }
  return out;
}

bool LevelValidator::SelfCrossing(const std::vector<EditorPoint>& p, size_t* at) {
  const size_t n = p.size();
  if (n < 3) return false;
  const auto report = [&](size_t i) {
    if (at) *at = i;
    return true;
  };
  // Neighbouring edges always share a corner, so they are tested here for repeated points and
  // folding back, not with SegmentsMeet, which would report every corner.
  for (size_t i = 0; i < n; ++i) {
    if (p[i] == p[(i + 1) % n]) return report((i + 1) % n);
    if (FoldsBack(p[(i + n - 1) % n], p[i], p[(i + 1) % n])) return report(i);
  }
  // Compares each pair of edges that share no corner, and reports the start of the later edge. In
  // (0,0), (1,1), (1,0), (0,1), edges 0 and 2 cross, so the index is 2. The work grows with the
  // square of the point count.
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // the closing edge shares point 0
      if (SegmentsMeet(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return report(j);
    }
  return false;
}

std::vector<EditorProblem> LevelValidator::Validate(const EditorDocument& document) { return Checks(document).Run(); }

std::vector<std::string> LevelValidator::ContentErrors(const EditorDocument& document, const std::string& file) {
  // Must exist before the build starts, since the errors are read from the lines it captures.
  engine::LogCapture capture;
  const nlohmann::json doc(document.ToJson());
  // Built as a dormant template: nothing of it wakes, so the running game is not touched.
  engine::GameObject* root = engine::ContentLoader::BuildTemplate(doc, file);
  std::vector<std::string> errors;
  for (const engine::LogLine& line : capture.lines())
    if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
  // The build may yield no root. Destroying comes after the lines are copied, so anything logged
  // by it does not enter the result.
  if (root) engine::Object::DestroyImmediate(root);
  return errors;
}

}  // namespace game
