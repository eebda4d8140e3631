// Validation names the object and the field of each fault, on a real shipped level broken one
// way at a time.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>
#include <functional>

#include "game/editor/LevelEditor.h"
#include "game/editor/LevelValidator.h"

namespace {

using game::EditorKind;
using game::LevelEditor;

// Parses the shipped file afresh on each call, so what one case breaks never reaches the next. A
// failed load is recorded but does not stop the run: the function returns a value, so gtest's
// ASSERT macros cannot be used here, and the caller goes on with whatever the document holds.
LevelEditor Level12() {
  game::EditorDocument doc;
  std::string error;
  EXPECT_TRUE(doc.LoadFile((std::filesystem::path(WOBBLE_CONTENT_DIR) / "levels/Level12.json").string(), error));
  return LevelEditor(std::move(doc));
}

// The result of the lookup is dereferenced at once, so the name has to exist in the level. A
// rename of "Cliff", "Slope" or "StarSecret" in the shipped file has to be followed here.
int IdOf(const LevelEditor& e, const char* name) { return e.document().FindByName(name)->id; }

void DeleteKind(LevelEditor& e, EditorKind kind) {
  // Walks a copy of the list, because deleting from the document's own objects during the loop
  // would invalidate its iterators.
  for (const auto& o : std::vector<game::EditorObject>(e.document().objects()))
    if (o.kind == kind) e.Delete(o.id);
}

// Table-driven: each row applies one breakage to a fresh level, validates the result and looks for
// its text among the problems.
TEST(LevelValidator, EachFaultIsNamedByObjectAndField) {
  const struct {
    const char* name;
    std::function<void(LevelEditor&)> breakIt;
    // Compared as a prefix, so a row may stop early: "outline folding back" leaves out the point
    // number and coordinates that "self-crossing rock" spells out.
    const char* text;  // the whole problem line, or its start
  } cases[] = {
      {"self-crossing rock",
       [](LevelEditor& e) { e.MovePoint(IdOf(e, "Cliff"), 0, {-3.0, -1.2}); },
       "Cliff: PolygonCollider2D.points: the outline crosses itself at point 3 (-2.6, 0.2)"},
      {"outline folding back",
       [](LevelEditor& e) { e.InsertPoint(IdOf(e, "Cliff"), 1, {-5.4, 1.0}); },
       "Cliff: PolygonCollider2D.points: the outline crosses itself"},
      {"lone portal", [](LevelEditor& e) { e.Add(EditorKind::Portal, {0, 0}); },
       "Portal: Portal.otherPortal: the portal has no partner portal"},
      {"no finish", [](LevelEditor& e) { DeleteKind(e, EditorKind::Finish); }, "Level: children: the level has no finish"},
      {"no ball start", [](LevelEditor& e) { DeleteKind(e, EditorKind::BallStart); },
       "Level: children: the level has no ball start"},
      {"second ball", [](LevelEditor& e) { e.Add(EditorKind::BallStart, {0, 2}); },
       "Player2: prefab: a second ball start"},
      {"star outside the view", [](LevelEditor& e) { e.MoveTo(IdOf(e, "StarSecret"), {9.5, 0}); },
       "StarSecret: position: (9.5, 0) is outside the view"},
      {"rock wholly outside the view", [](LevelEditor& e) { e.MoveTo(IdOf(e, "Slope"), {0, -20}); },
       "Slope: position: (0, -20) is outside the view"},
      {"bar count and solution differ",
       [](LevelEditor& e) { e.SetBarCount(game::Effector::Type::Weightless, 2); },
       "Level: Level.solvedEffectorPositions: Weightless: places 1, the bar hands out 2"},
      {"three-star placement of another kind",
       [](LevelEditor& e) {
         // `auto` makes a copy, so the edits below reach the document only through SetFields.
         auto f = e.document().fields();
         // Only the first placement changes kind. The bar has no Impulse, hence "places 1, the bar
         // hands out 0".
         f.threeStars[0].effector = game::Effector::Type::Impulse;
         e.SetFields(f);
       },
       "Level: Level.threeStarEffectorPositions: Impulse: places 1, the bar hands out 0"},
      {"no solution",
       [](LevelEditor& e) {
         auto f = e.document().fields();
         f.solution.clear();
         e.SetFields(f);
       },
       "Level: Level.solvedEffectorPositions: the level stores no solution"},
      {"id out of the slots",
       [](LevelEditor& e) {
         auto f = e.document().fields();
         // One past the last slot, 35, so the upper bound itself is tested.
         f.id = 36;
         e.SetFields(f);
       },
       "Level: Level.id: 36 names no slot of Data.levels (1..35)"},
      {"tolerance out of range",
       [](LevelEditor& e) {
         auto f = e.document().fields();
         f.minimumTolerance = 0.1;
         e.SetFields(f);
       },
       "Level: Level.minimumTolerance: 0.1 is outside 0.3..1"},
      {"empty bar",
       [](LevelEditor& e) {
         // Both kinds have to drop to zero, since the problem concerns the bar as a whole and one
         // kind left over would still hand something out.
         e.SetBarCount(game::Effector::Type::Weightless, 0);
         e.SetBarCount(game::Effector::Type::CancelAllEffects, 0);
       },
       "Level: Level.effectors: the bar hands out no effector"},
      {"grass of one point",
       [](LevelEditor& e) {
         const int g = e.Add(EditorKind::Grass, {0, 0});
         // The point list is cut in a copy of the document, which Open then puts back into the
         // editor; the id from Add finds the same object in the copy.
         game::EditorDocument d = e.document();
         d.Find(g)->points.resize(1);
         e.Open(d);
       },
       "Grass: EdgeCollider2D.points: a grass line needs at least 2 points"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LevelEditor editor = Level12();
    c.breakIt(editor);
    const std::vector<game::EditorProblem> problems = game::LevelValidator::Validate(editor.document());
    // Also guards problems[0], which the failure message below reads.
    ASSERT_FALSE(problems.empty());
    bool found = false;
    // rfind with position 0 can match only at the start, which makes it a prefix test. One
    // breakage may cause several problems, so the expected one may stand anywhere in the list.
    for (const game::EditorProblem& p : problems) found = found || p.Text().rfind(c.text, 0) == 0;
    EXPECT_TRUE(found) << problems[0].Text();
    // The problem points at the object to select.
    for (const game::EditorProblem& p : problems) {
      // A zero id gives no object to look up, so such a problem is skipped.
      if (p.objectId) {
        EXPECT_EQ(editor.document().Find(p.objectId)->name, p.object);
      }
    }
  }
}

TEST(LevelValidator, SelfCrossingOutlines) {
  using P = std::vector<game::EditorPoint>;
  // In the bow tie, the edges (0,0)-(1,1) and (1,0)-(0,1) meet at (0.5, 0.5). A mere touch counts
  // too: the point (1,0) lies on the edge (0,0)-(2,0). The concave shape passes because its notch
  // at (1, 0.5) stays above the bottom edge.
  const struct {
    const char* name;
    P points;
    bool crossing;
  } cases[] = {
      {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, false},
      {"concave", {{0, 0}, {2, 0}, {2, 2}, {1, 0.5}, {0, 2}}, false},
      {"bow tie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, true},
      {"repeated point", {{0, 0}, {1, 0}, {1, 0}, {0, 1}}, true},
      {"touching its own edge", {{0, 0}, {2, 0}, {2, 2}, {1, 0}, {0, 2}}, true},
      {"triangle", {{0, 0}, {1, 0}, {0, 1}}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(game::LevelValidator::SelfCrossing(c.points), c.crossing) << c.name;
}

}  // namespace

namespace {

// The editor shows each message through the string table: every key the validator uses is there
// in both languages, its English the validator's own text, its Russian with the same "{n}"
// slots; a problem's message is its template filled with its args.
TEST(LevelValidatorMessages, EveryMessageIsInTheStringTableInBothLanguages) {
  std::ifstream in(std::filesystem::path(WOBBLE_CONTENT_DIR) / "strings/strings.json");
  const auto table = nlohmann::json::parse(in);
  std::map<std::string, std::pair<std::string, std::string>> strings;
  // Keyed by string name, with the English first and the Russian second in the pair.
  for (const auto& e : table["langStrings"]) strings[e["name"]] = {e["eng"], e["rus"]};
  // A multiset ignores the order of the slots, which a translation may change, but still counts a
  // slot used twice.
  const auto slots = [](const std::string& text) {
    std::multiset<std::string> out;
    // Takes three characters from each brace, enough for a one-digit slot such as "{0}".
    for (size_t i = text.find('{'); i != std::string::npos; i = text.find('{', i + 1)) out.insert(text.substr(i, 3));
    return out;
  };
  for (const auto& [key, english] : game::LevelValidator::MessageTemplates()) {
    SCOPED_TRACE(key);
    // Has to stop here on a missing key: operator[] below would insert an empty pair and report
    // misleading differences.
    ASSERT_TRUE(strings.count(key));
    EXPECT_EQ(strings[key].first, english);
    // Equal texts would mean the Russian entry still holds the English.
    EXPECT_NE(strings[key].second, english);
    EXPECT_EQ(slots(strings[key].second), slots(english));
  }

  LevelEditor editor = Level12();
  DeleteKind(editor, EditorKind::Finish);
  // Together with the missing finish this gives one problem of the level and one of an object, so
  // the loop below covers at least two messages.
  editor.Add(EditorKind::Rock, {20, 0});
  const auto problems = game::LevelValidator::Validate(editor.document());
  ASSERT_GE(problems.size(), 2u);
  for (const game::EditorProblem& p : problems) {
    EXPECT_FALSE(p.key.empty()) << p.Text();
    // Rebuilds the message from its key and args alone, as a screen showing another language has
    // to.
    EXPECT_EQ(game::LevelValidator::Format(game::LevelValidator::MessageTemplate(p.key), p.args), p.message);
  }
  // Slots are filled by index, not by order of appearance, and {2}, which has no third argument,
  // becomes empty text.
  EXPECT_EQ(game::LevelValidator::Format("{1} then {0}{2}", {"a", "b"}), "b then a");
}

}  // namespace
