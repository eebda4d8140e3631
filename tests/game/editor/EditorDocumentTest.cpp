// The editor's document on the real level files: every shipped level read and written back
// unchanged, validated clean; edits written where the loader reads them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "game/editor/EditorDocument.h"
#include "game/editor/LevelValidator.h"

namespace {

namespace fs = std::filesystem;
using ojson = nlohmann::ordered_json;

// The ordered type keeps the keys in file order and compares them in that order, so a level
// written back with its keys shuffled counts as different. Text that does not parse throws, which
// fails the test.
ojson ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return ojson::parse(in);
}

fs::path LevelFile(int n) { return fs::path(WOBBLE_CONTENT_DIR) / "levels" / ("Level" + std::to_string(n) + ".json"); }

TEST(EditorDocument, EveryShippedLevelIsWrittenBackAsItWasReadAndValidatesClean) {
  // The upper bound is written out by hand: a level numbered above 35 is not covered until it is
  // raised.
  for (int n = 1; n <= 35; ++n) {
    SCOPED_TRACE("Level" + std::to_string(n));
    game::EditorDocument doc;
    std::string error;
    ASSERT_TRUE(doc.LoadFile(LevelFile(n).string(), error)) << error;
    EXPECT_EQ(doc.ToJson(), ReadJson(LevelFile(n)));
    // Reading what was written gives the same document again.
    game::EditorDocument again;
    // The second argument names the source in error messages; no file of that name is read.
    ASSERT_TRUE(again.FromJson(ojson::parse(doc.ToText()), "copy", error)) << error;
    EXPECT_EQ(again.fields(), doc.fields());
    // Fatal, because the loop below indexes both lists by the size of the first.
    ASSERT_EQ(again.objects().size(), doc.objects().size());
    for (size_t i = 0; i < doc.objects().size(); ++i) EXPECT_EQ(again.objects()[i], doc.objects()[i]);
    EXPECT_EQ(doc.fields().id, n);
    for (const game::EditorProblem& p : game::LevelValidator::Validate(doc)) ADD_FAILURE() << p.Text();
  }
}

// Level 17 supplies a locked effector and Level 7 water and a ball start, so the expected figures
// are tied to those files and change with them.
TEST(EditorDocument, ReadsEachKindsFieldsFromWhereTheLevelKeepsThem) {
  game::EditorDocument doc;
  std::string error;
  ASSERT_TRUE(doc.LoadFile(LevelFile(17).string(), error)) << error;
  const game::EditorObject* locked = doc.FindByName("LockedImpulse");
  ASSERT_TRUE(locked);
  EXPECT_EQ(locked->kind, game::EditorKind::Effector);
  EXPECT_EQ(locked->effector, game::Effector::Type::Impulse);
  EXPECT_TRUE(locked->locked);
  EXPECT_DOUBLE_EQ(locked->angle, -40);
  EXPECT_EQ(locked->position, (game::EditorPoint{-1.3, -1.2}));

  // Loading again replaces the document's content, so the pointer taken from Level 17 must not be
  // used past this point.
  ASSERT_TRUE(doc.LoadFile(LevelFile(7).string(), error)) << error;
  const auto water = std::find_if(doc.objects().begin(), doc.objects().end(),
                                  [](const game::EditorObject& o) { return o.kind == game::EditorKind::Water; });
  // Stops the test before the end iterator could be dereferenced.
  ASSERT_NE(water, doc.objects().end());
  EXPECT_EQ(water->scale, (game::EditorPoint{3.0, 2.6}));
  const auto ball = std::find_if(doc.objects().begin(), doc.objects().end(),
                                 [](const game::EditorObject& o) { return o.kind == game::EditorKind::BallStart; });
  EXPECT_NE(ball, doc.objects().end());
}

TEST(EditorDocument, ChangedFieldsAreWrittenWhereTheLoaderReadsThemAndOthersStay) {
  game::EditorDocument doc;
  std::string error;
  ASSERT_TRUE(doc.LoadFile(LevelFile(12).string(), error)) << error;
  // The id is kept because it stays valid while objects are added. The reference below is not used
  // after Add, which may move the objects in memory.
  const int slope = doc.FindByName("Slope")->id;
  game::EditorObject& o = *doc.Find(slope);
  o.points[0] = {-8.65, 2.05};
  o.angle = 15;
  const int pair = doc.Add(game::EditorDocument::MakeObject(game::EditorKind::PortalPair, {1, 1}));
  // For a pair, the second point is the PortalOut end. It is written as it stands, not added to
  // the pair's own position: (3, 0.5) stays (3, 0.5) although the pair is at (1, 1).
  doc.Find(pair)->points[1] = {3, 0.5};
  doc.fields().bar[0].count = 2;
  doc.fields().minimumTolerance = 0.4;

  const ojson out = doc.ToJson();
  // Found by its place in the file; the name check that follows shows at once if Level 12's
  // children were reordered.
  const ojson& slopeEntry = out["children"][1];
  EXPECT_EQ(slopeEntry["name"], "Slope");
  EXPECT_EQ(slopeEntry["overrides"]["PolygonCollider2D"]["points"][0], ojson::parse("[-8.65, 2.05]"));
  EXPECT_EQ(slopeEntry["overrides"]["PolygonCollider2D"]["sharedMaterial"]["friction"], 0.6);  // kept
  EXPECT_EQ(slopeEntry["rotation"], 15.0);
  // An added object is written after the existing children, so it is the last one.
  const ojson& pairEntry = out["children"].back();
  EXPECT_EQ(pairEntry["prefab"], "prefabs/PortalPair.json");
  EXPECT_EQ(pairEntry["name"], "PortalPair");
  EXPECT_EQ(pairEntry["position"], ojson::parse("[1.0, 1.0, 0]"));
  EXPECT_EQ(pairEntry["overrides"]["PortalOut"]["position"], ojson::parse("[3.0, 0.5, 0]"));
  EXPECT_FALSE(pairEntry["overrides"].contains("PortalIn"));  // still the prefab's
  const ojson& level = out["components"][0];
  EXPECT_EQ(level["effectors"][0], ojson::parse(R"({"name": "Weightless", "effector": "Weightless", "count": 2})"));
  EXPECT_EQ(level["minimumTolerance"], 0.4);
  // The key order of the file is kept: a designer reads the name first.
  EXPECT_EQ(out.begin().key(), "name");
}

// A valid level is loaded first so that a refused load has something to damage. The JSON is
// compared after each refused text and once more after the two file failures, which catches a
// reader that clears or half fills the document before it finds the error.
TEST(EditorDocument, RefusesWhatIsNoLevelAndKeepsItsState) {
  game::EditorDocument doc;
  std::string error;
  ASSERT_TRUE(doc.LoadFile(LevelFile(3).string(), error));
  const ojson before = doc.ToJson();
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"[1, 2]", "not a level"},
      {R"({"name": "Rock", "components": [{"type": "Rock"}]})", "Rock: has no Level component"},
      {R"({"name": "L", "components": [{"type": "Level"}], "children": 5})", "children: expected an array"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_FALSE(doc.FromJson(ojson::parse(c.text), "levels/X.json", error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_NE(error.find("levels/X.json"), std::string::npos) << error;
    EXPECT_EQ(doc.ToJson(), before);
  }
  // The process id in the name keeps test processes running side by side from writing over each
  // other's file.
  const fs::path bad = fs::temp_directory_path() / ("wobble_editor_bad_" + std::to_string(::getpid()) + ".json");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before LoadFile opens it.
  std::ofstream(bad) << "{\"name\": ";
  EXPECT_FALSE(doc.LoadFile(bad.string(), error));
  EXPECT_NE(error.find("not JSON"), std::string::npos);
  fs::remove(bad);
  EXPECT_FALSE(doc.LoadFile("/nonexistent/level.json", error));
  EXPECT_EQ(doc.ToJson(), before);
}

}  // namespace
