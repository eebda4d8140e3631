/*
 * Turns a test run into placements stored in the edited level. PlacementOf captures the effectors
 * before the run and CurrentStars reads the star counts; together with the finished flag they make
 * up an EditorRunOutcome. Record asks Qualifies what that outcome is worth, sorts the placement
 * and writes it through the editor.
 */
#include "game/editor/SolutionRecorder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "game/core/Level.h"
#include "game/core/Star.h"

namespace game {

namespace {

// Float noise of the placement off, well below anything a pointer places (0.1 mm in a 10 m view).
double Round(double v) { return std::round(v * 1e4) / 1e4 + 0.0; }

// Brings an angle into the range above -180 up to 180, so equal rotations are stored alike: 270
// becomes -90, and -180 becomes 180.
double Signed(double degrees) {
  double a = std::fmod(degrees, 360.0);
  if (a > 180) a -= 360;
  if (a <= -180) a += 360;
  return a;
}

}  // namespace

std::vector<EditorPlacement> SolutionRecorder::PlacementOf(const Level& level) {
  std::vector<EditorPlacement> out;
  for (const engine::Ref<Effector>& effector : level.list_effectorsAdded) {
    if (!effector) continue;
    const engine::Vector3 p = effector->transform()->position();
    out.push_back({effector->type, {Round(p.x), Round(p.y)}, Round(Signed(effector->transform()->eulerAngles().z))});
  }
  return out;
}

AutoPlay::Tally SolutionRecorder::CurrentStars() {
  AutoPlay::Tally t;
  t.bigTaken = Star::countBigTaken, t.big = Star::countBig;
  t.normalTaken = Star::countNormalTaken, t.normal = Star::countNormal;
  t.secretTaken = Star::countSecretTaken, t.secret = Star::countSecret;
  return t;
}

SolutionRecorder::Recorded SolutionRecorder::Qualifies(const EditorRunOutcome& run) {
  const AutoPlay::Tally& s = run.stars;
  // In a level without big stars, finishing alone is enough.
  if (!run.finished || s.bigTaken < s.big) return Recorded::Nothing;
  // Kinds the level lacks compare 0 >= 0, so with only big stars a solution is also a three-star
  // run.
  const bool every = s.normalTaken >= s.normal && s.secretTaken >= s.secret;
  return every ? Recorded::ThreeStars : Recorded::Solution;
}

SolutionRecorder::Recorded SolutionRecorder::Record(LevelEditor& editor, const EditorRunOutcome& run) {
  Recorded what = Qualifies(run);
  if (what == Recorded::Nothing) return what;
  // Bar order, then the order they were placed in: the file reads like the bar.
  std::vector<EditorPlacement> placement = run.placement;
  const auto& bar = editor.document().fields().bar;
  // An effector missing from the bar gets the bar's size as its rank and sorts last.
  const auto rank = [&](Effector::Type t) {
    const auto it = std::find_if(bar.begin(), bar.end(), [&](const EditorBarEntry& e) { return e.effector == t; });
    return it - bar.begin();
  };
  std::stable_sort(placement.begin(), placement.end(),
                   [&](const EditorPlacement& a, const EditorPlacement& b) { return rank(a.effector) < rank(b.effector); });
  // Changes go into a copy handed over in one SetFields call, so filling both placements is still
  // one edit.
  EditorLevelFields fields = editor.document().fields();
  if (what == Recorded::ThreeStars) {
    fields.threeStars = placement;
    // A solution already stored is kept; only an empty one is filled from the three-star run.
    if (fields.solution.empty()) {
      fields.solution = placement;
      what = Recorded::Both;
    }
  } else {
    fields.solution = placement;
  }
  editor.SetFields(fields, what == Recorded::Solution ? "Record solution" : "Record three-star solution");
  return what;
}

}  // namespace game
