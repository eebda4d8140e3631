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
constexpr double kMaxOutlineLength = 200;
constexpr double kMinTolerance = 0.3, kMaxTolerance = 1.0;

double Cross(EditorPoint o, EditorPoint a, EditorPoint b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

int Side(double v) { return (v > 1e-12) - (v < -1e-12); }

bool OnSegment(EditorPoint p, EditorPoint a, EditorPoint b) {
  return std::min(a.x, b.x) - 1e-12 <= p.x && p.x <= std::max(a.x, b.x) + 1e-12 && std::min(a.y, b.y) - 1e-12 <= p.y &&
         p.y <= std::max(a.y, b.y) + 1e-12;
}

bool SegmentsMeet(EditorPoint a, EditorPoint b, EditorPoint c, EditorPoint d) {
  const int d1 = Side(Cross(c, d, a)), d2 = Side(Cross(c, d, b)), d3 = Side(Cross(a, b, c)), d4 = Side(Cross(a, b, d));
  if (d1 * d2 < 0 && d3 * d4 < 0) return true;
  return (d1 == 0 && OnSegment(a, c, d)) || (d2 == 0 && OnSegment(b, c, d)) || (d3 == 0 && OnSegment(c, a, b)) ||
         (d4 == 0 && OnSegment(d, a, b));
}

// Two edges that share the corner `b` fold back onto each other.
bool FoldsBack(EditorPoint a, EditorPoint b, EditorPoint c) {
  if (Side(Cross(a, b, c)) != 0) return false;
  return (a.x - b.x) * (c.x - b.x) + (a.y - b.y) * (c.y - b.y) > 0;
}

double Area(const std::vector<EditorPoint>& p) {
  double a = 0;
  for (size_t i = 0; i < p.size(); ++i) a += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
  return a / 2;
}

double Length(const std::vector<EditorPoint>& p, bool closed) {
  double len = 0;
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
  void Add(const EditorObject* o, std::string field, std::string message) {
    out_.push_back({o ? o->id : 0, o ? o->name : d_.rootName(), std::move(field), std::move(message)});
  }

  void CountSingles() {
    const auto count = [&](EditorKind kind) {
      return std::count_if(d_.objects().begin(), d_.objects().end(), [&](const EditorObject& o) { return o.kind == kind; });
    };
    if (count(EditorKind::BallStart) == 0) Add(nullptr, "children", "the level has no ball start (a Player)");
    if (count(EditorKind::Finish) == 0) Add(nullptr, "children", "the level has no finish");
    if (count(EditorKind::StarBig) == 0) Add(nullptr, "children", "the level has no big star");
    bool seenBall = false, seenFinish = false;
    for (const EditorObject& o : d_.objects()) {
      if (o.kind == EditorKind::BallStart && std::exchange(seenBall, true))
        Add(&o, "prefab", "a second ball start; the level has one ball");
      if (o.kind == EditorKind::Finish && std::exchange(seenFinish, true))
        Add(&o, "prefab", "a second finish; the game uses only the first");
    }
  }

  void Object(const EditorObject& o) {
    if (o.name.empty()) Add(&o, "name", "the object has no name");
    if (o.kind == EditorKind::Other) return;
    if (o.scale.x == 0 || o.scale.y == 0) Add(&o, "scale", "a scale of 0 makes the object vanish");
    if (EditorKindHasOutline(o.kind)) Outline(o);
    if (EditorKindHasPolyline(o.kind) && o.points.size() < 2)
      Add(&o, "EdgeCollider2D.points", "a grass line needs at least 2 points");
    if (o.kind == EditorKind::Portal) Portal(o);
    if (o.kind == EditorKind::PortalPair && o.points.size() == 2 && o.points[0] == o.points[1])
      Add(&o, "PortalIn.position", "both portals of the pair are at the same place");
    InView(o);
  }

  void Outline(const EditorObject& o) {
    const std::string field = "PolygonCollider2D.points";
    const auto& p = o.points;
    if (p.size() < 3) return Add(&o, field, "an outline needs at least 3 points, it has " + std::to_string(p.size()));
    if (p.size() > kMaxOutlinePoints)
      Add(&o, field, "an outline has at most " + std::to_string(kMaxOutlinePoints) + " points, it has " + std::to_string(p.size()));
    size_t at = 0;
    if (LevelValidator::SelfCrossing(p, &at))
      return Add(&o, field, "the outline crosses itself at point " + std::to_string(at) + " " + PointText(p[at]));
    if (std::abs(Area(p)) < 1e-4) Add(&o, field, "the outline encloses no area");
    const double length = Length(p, true) * std::max(std::abs(o.scale.x), std::abs(o.scale.y));
    if (o.kind == EditorKind::Rock && length > kMaxOutlineLength)
      Add(&o, field, "the outline is " + Number(std::round(length)) + " units round; a rock is at most 200");
  }

  void Portal(const EditorObject& o) {
    const EditorObject* other = o.partner ? d_.Find(o.partner) : nullptr;
    if (!other) return Add(&o, "Portal.otherPortal", "the portal has no partner portal");
    if (other->partner != o.id) Add(&o, "Portal.otherPortal", "its partner " + other->name + " leads to another portal");
  }

  void InView(const EditorObject& o) {
    const double hw = LevelValidator::kViewHalfWidth, hh = LevelValidator::kViewHalfHeight;
    const auto [lo, hi] = LevelEditor::Bounds(o);
    const bool solid = EditorKindHasOutline(o.kind) || o.kind == EditorKind::Water || EditorKindHasPolyline(o.kind);
    // Rocks and water may run past the edge of the view; what the ball or the player meets must
    // be seen.
    const bool outside = solid ? (hi.x < -hw || lo.x > hw || hi.y < -hh || lo.y > hh)
                               : (std::abs(o.position.x) > hw || std::abs(o.position.y) > hh);
    if (!outside && o.kind == EditorKind::PortalPair)
      for (const EditorPoint& p : o.points) {
        const EditorPoint w = LevelEditor::ToWorld(o, p);
        if (std::abs(w.x) > hw || std::abs(w.y) > hh) return Add(&o, "position", "a portal of the pair is outside the view");
      }
    if (outside) Add(&o, "position", PointText(o.position) + " is outside the view (x within ±8.9, y within ±5)");
  }

  void Names() {
    std::map<std::string, int> seen;
    for (const EditorObject& o : d_.objects())
      if (!o.name.empty() && seen[o.name]++ == 1 && (o.kind == EditorKind::Portal || o.name == "Effectors"))
        Add(&o, "name", "another object has the same name; a path names the first one only");
    if (!d_.FindByName("Effectors")) Add(nullptr, "Level.effectorsContainer", "the level has no \"Effectors\" object to hold the placed effectors");
  }

  void LevelFields() {
    const EditorLevelFields& f = d_.fields();
    if (f.id < 1 || f.id >= Data::kLevelSlots)
      Add(nullptr, "Level.id", std::to_string(f.id) + " names no slot of Data.levels (1.." + std::to_string(Data::kLevelSlots - 1) + ")");
    if (!(f.minimumTolerance >= kMinTolerance && f.minimumTolerance <= kMaxTolerance))
      Add(nullptr, "Level.minimumTolerance", Number(f.minimumTolerance) + " is outside 0.3..1");
    std::map<Effector::Type, int> bar;
    int total = 0;
    for (const EditorBarEntry& e : f.bar) {
      if (e.count <= 0) Add(nullptr, "Level.effectors", std::string(Effector::TypeName(e.effector)) + ": a count of " + std::to_string(e.count));
      bar[e.effector] += e.count;
      total += std::max(e.count, 0);
    }
    if (total == 0 && !f.finishesWithoutEffectors) Add(nullptr, "Level.effectors", "the bar hands out no effector");
    Placement("Level.solvedEffectorPositions", f.solution, bar, true);
    Placement("Level.threeStarEffectorPositions", f.threeStars, bar, false);
  }

  // The checker's rule: a stored placement places one effector per effector the bar hands out,
  // kind by kind.
  void Placement(const std::string& field, const std::vector<EditorPlacement>& list, const std::map<Effector::Type, int>& bar,
                 bool required) {
    if (list.empty()) {
      if (required && !d_.fields().finishesWithoutEffectors) Add(nullptr, field, "the level stores no solution");
      return;
    }
    std::map<Effector::Type, int> placed;
    for (const EditorPlacement& p : list) {
      ++placed[p.effector];
      if (std::abs(p.position.x) > LevelValidator::kViewHalfWidth || std::abs(p.position.y) > LevelValidator::kViewHalfHeight)
        Add(nullptr, field, std::string(Effector::TypeName(p.effector)) + " at " + PointText(p.position) + " is outside the view");
    }
    std::map<Effector::Type, int> all = bar;
    for (const auto& [type, n] : placed) all.emplace(type, 0);
    for (const auto& [type, n] : all) {
      const auto it = placed.find(type);
      const int have = it == placed.end() ? 0 : it->second;
      const int want = std::max(n, 0);
      if (have != want)
        Add(nullptr, field, std::string(Effector::TypeName(type)) + ": places " + std::to_string(have) + ", the bar hands out " +
                                std::to_string(want));
    }
  }

  const EditorDocument& d_;
  std::vector<EditorProblem> out_;
};

}  // namespace

std::string EditorProblem::Text() const { return object + ": " + field + ": " + message; }

bool LevelValidator::SelfCrossing(const std::vector<EditorPoint>& p, size_t* at) {
  const size_t n = p.size();
  if (n < 3) return false;
  const auto report = [&](size_t i) {
    if (at) *at = i;
    return true;
  };
  for (size_t i = 0; i < n; ++i) {
    if (p[i] == p[(i + 1) % n]) return report((i + 1) % n);
    if (FoldsBack(p[(i + n - 1) % n], p[i], p[(i + 1) % n])) return report(i);
  }
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // the closing edge shares point 0
      if (SegmentsMeet(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return report(j);
    }
  return false;
}

std::vector<EditorProblem> LevelValidator::Validate(const EditorDocument& document) { return Checks(document).Run(); }

std::vector<std::string> LevelValidator::ContentErrors(const EditorDocument& document, const std::string& file) {
  engine::LogCapture capture;
  const nlohmann::json doc = nlohmann::json::parse(document.ToJson().dump());
  // Built as a dormant template: nothing of it wakes, so the running game is not touched.
  engine::GameObject* root = engine::ContentLoader::BuildTemplate(doc, file);
  std::vector<std::string> errors;
  for (const engine::LogLine& line : capture.lines())
    if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
  if (root) engine::Object::DestroyImmediate(root);
  return errors;
}

}  // namespace game
