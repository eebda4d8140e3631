// The checker's own verdicts, on small fixture levels (fixtures/) played in a copy of the real
// content: a level that finishes without effectors and does not say so, content errors landing
// on the level whose file they name, solutions placed with the pointer (dragged from the bar,
// turned with the ring, refused below the bar), a missed star, and level files no slot lists.

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "tools/levelcheck/LevelChecker.h"

namespace contenttest {
namespace {

namespace fs = std::filesystem;
using levelcheck::Verdict;

levelcheck::LevelReport CheckFixture(const std::string& file) {
  levelcheck::CheckOptions options;
  options.contentDir = ContentWithFixtures();
  options.levelFiles = {file};
  levelcheck::LevelChecker checker(options);
  if (!checker.Survey()) return {};
  const levelcheck::LevelFacts* level = checker.FindFile(file);
  return level ? checker.Check(level->slot) : levelcheck::LevelReport{};
}

bool AnyContains(const std::vector<std::string>& lines, const std::string& fragment) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
}

struct Case {
  const char* file;
  /// Fragments every one of which some content error holds; none for clean content.
  std::vector<std::string> errors;
  Verdict a, b, c;
  /// Fragments every one of which some line of the report holds.
  std::vector<std::string> says;
  bool passes;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.file; }

// "fixtures/FinishesAlone.json" -> "FinishesAlone"
std::string CaseName(const ::testing::TestParamInfo<Case>& info) { return fs::path(info.param.file).stem().string(); }

class CheckerTest : public ContentFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(CheckerTest, GivesTheFixtureItsVerdicts) {
  const Case& c = GetParam();
  const levelcheck::LevelReport report = CheckFixture(c.file);
  const std::string text = Join(report.Lines());
  ASSERT_EQ(report.proofs.size(), 3u) << text;
  EXPECT_EQ(report.contentErrors.empty(), c.errors.empty()) << text;
  for (const std::string& fragment : c.errors) EXPECT_TRUE(AnyContains(report.contentErrors, fragment)) << fragment << "\n" << text;
  EXPECT_EQ(report.proofs[0].verdict, c.a) << text;
  EXPECT_EQ(report.proofs[1].verdict, c.b) << text;
  EXPECT_EQ(report.proofs[2].verdict, c.c) << text;
  for (const std::string& fragment : c.says) EXPECT_NE(text.find(fragment), std::string::npos) << fragment << "\n" << text;
  EXPECT_EQ(report.passed(), c.passes) << text;
  // Every run's result line is the autoplay's.
  EXPECT_EQ(report.proofs[0].resultLine.rfind("{\"level\":", 0), 0u) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, CheckerTest,
    ::testing::Values(
        // The ball rolls into the finish on its own and nothing says it may.
        Case{"fixtures/FinishesAlone.json", {}, Verdict::Fail, Verdict::Pass, Verdict::Skipped,
             {"A (no effector placed): FAIL: finished in"}, false},
        // A misspelt field and a solid rock with no physics material: errors of this level only.
        Case{"fixtures/Broken.json",
             {"fixtures/Broken.json: ", "finishesWithoutEfectors", "PhysicsMaterial is NULL! Object: Wall"},
             Verdict::Pass, Verdict::Pass, Verdict::Skipped, {"as finishesWithoutEffectors says"}, false},
        // A platform dragged from the bar and turned with its ring bridges the gap; it takes every star.
        Case{"fixtures/Bridge.json", {}, Verdict::Pass, Verdict::Pass, Verdict::Pass,
             {"not finished: the ball left the view", "with every star: big 1/1, normal 1/1, secret 1/1"}, true},
        // Two from one button: a spare dropped near the bar, then the bridge; the three-star
        // placement uses the bridge alone.
        Case{"fixtures/TwoPlatforms.json", {}, Verdict::Pass, Verdict::Pass, Verdict::Pass,
             {"with the 2 effector(s) of solvedEffectorPositions", "C (three-star placement): pass"}, true},
        // The solution drops one platform below the bar (refused and returned) and places one
        // more than the bar hands out: the level finishes, the proof does not hold.
        Case{"fixtures/MisplacedSolution.json",
             {"solvedEffectorPositions[0] (Platform at (-6, -4.7), 0 degrees): the drop there was refused",
              "places 2 Platform, but the bar (Level.effectors) hands out 1"},
             Verdict::Pass, Verdict::Fail, Verdict::Skipped, {"1 of the 2 records of solvedEffectorPositions"}, false},
        // A normal star nothing can reach: the solution finishes, the three-star proof fails.
        Case{"fixtures/StarOutOfReach.json", {}, Verdict::Pass, Verdict::Pass, Verdict::Fail,
             {"stars were missed: big 1/1, normal 1/2, secret 1/1"}, false}),
    CaseName);

TEST_F(ContentFixture, AnErrorOfOneLevelFileIsNotAnotherLevelsAndAStrayFileIsFound) {
  levelcheck::CheckOptions options;
  options.contentDir = ContentWithFixtures();
  options.levelFiles = {"fixtures/Broken.json", "fixtures/FinishesAlone.json"};
  levelcheck::LevelChecker checker(options);
  ASSERT_TRUE(checker.Survey()) << Join(checker.startErrors());
  EXPECT_FALSE(AnyContains(checker.sharedErrors(), "fixtures/Broken.json")) << Join(checker.sharedErrors());
  // The two fixtures take slots 31 and 32, so the level files those slots list are left out too.
  std::vector<std::string> unlisted{"levels/Stray.json"};
  for (const char* displaced : {"levels/Level31.json", "levels/Level32.json"})
    if (std::filesystem::exists(std::filesystem::path(options.contentDir) / displaced)) unlisted.push_back(displaced);
  std::sort(unlisted.begin(), unlisted.end());
  EXPECT_EQ(checker.unlistedFiles(), unlisted);
  const levelcheck::LevelFacts* alone = checker.FindFile("fixtures/FinishesAlone.json");
  ASSERT_NE(alone, nullptr);
  const levelcheck::LevelReport report = checker.Check(alone->slot);
  EXPECT_FALSE(AnyContains(report.contentErrors, "Broken")) << Join(report.Lines());
}

}  // namespace
}  // namespace contenttest

namespace contenttest {
namespace {

// Values a designer can mistype, each one content error naming file, object and field, found
// by the checker as the game meets them; none crashes, stalls or asks for gigabytes.
TEST_F(ContentFixture, OutOfRangeValuesAreContentErrorsInTheChecker) {
  const levelcheck::LevelReport report = CheckFixture("fixtures/Hostile.json");
  const std::string text = Join(report.Lines());
  for (const char* fragment : {
           "fixtures/Hostile.json: Level/Player: overrides[\"Player\"].details: expected an integer in 3..64",
           "fixtures/Hostile.json: Level/Deco: position: expected [x, y, z] in -1e+05..1e+05",
           "fixtures/Hostile.json: Level/Deco: VectorShape.segments: expected an integer in 0..1024",
           "fixtures/Hostile.json: Level/Deco: VectorShape.sides: expected an integer in 3..256",
           "fixtures/Hostile.json: Level/Deco: Rigidbody2D.bodyType: expected one of",
           "fixtures/Hostile.json: Level/Deco: Rigidbody2D.mass: expected a number in 0..1e+06",
           "fixtures/Hostile.json: Level_33/Slope: RockProcedural: the collider outline is 10019 units round",
           "fixtures/Hostile.json: Level/Wall: PhysicsMaterial is NULL!",
           "fixtures/Hostile.json: Level: Level.minimumTolerance: expected a number in 0.3..1",
       })
    EXPECT_TRUE(AnyContains(report.contentErrors, fragment)) << fragment << "\n" << text;
  EXPECT_FALSE(report.passed());
}

// The world objects' numbers: each value out of its range is one content error naming file,
// object and field, and the object keeps its default; the level still loads and plays (no Box2D
// assertion, no millions of water columns, grass blades or sub-steps).
TEST_F(ContentFixture, WorldObjectValuesOutOfRangeAreContentErrors) {
  const levelcheck::LevelReport report = CheckFixture("fixtures/HostileWorld.json");
  const std::string text = Join(report.Lines());
  const std::string file = "fixtures/HostileWorld.json: ";
  for (const char* fragment : {
           "Level/Player: overrides[\"PlayerEyes\"].eyes: expected an array of at most 16",
           "Level/Water: overrides[\"Water\"].spacing: expected a number in 0.01..100",
           "Level/Water: overrides[\"Water\"].spread: expected a number in 0..2000",
           "Level/Water: overrides[\"Water\"].damping: expected a number in 0..1",
           "Level/Water: overrides[\"Water\"].tension: expected a number in 0..5000",
           "Level/Stone: overrides[\"PhysSound\"].maxIterations: expected an integer in 1..32",
           "Level/Stone: overrides[\"PhysSound\"].range_ImpactPitch.min: expected a number in 0.05..4",
           "Level/Stone: overrides[\"PhysSound\"].range_ImpactPitch.max: expected a number in 0.05..4",
           "Level/Stone: overrides[\"HingeJoint2D\"].motor.motorSpeed: expected a number in -1e+06..1e+06",
           "Level/Barrel: overrides[\"PhysSound\"].range_ScrapeVolume.min: expected a number in 0..4",
           "Level/Grass: overrides[\"GrassProcedural\"].density: expected a number in 0..1",
           "Level_33/Grass: GrassProcedural: EdgeCollider2D.points: the polyline is too long: it needs more than 20000 blades",
           "Level_33/Spark: Particle Not Initializated",
           "Level/Spark: Particle.lifeTime: expected a number in 0..3600",
           "Level/Spark: Particle.drag: expected a number in 0..1000",
           "Level/Mover: CustomCirclePhysics2D.substeps: expected an integer in 1..64",
           "Level/Arrows: EffectorAnimation_InverseGravity.speed1: expected a number in -1000..1000",
           "Level/Arrows: EffectorAnimation_InverseGravity.rotationInterval: expected a number in 0..3600",
       })
    EXPECT_TRUE(AnyContains(report.contentErrors, file + fragment)) << fragment << "\n" << text;
  EXPECT_FALSE(report.passed());
}

}  // namespace
}  // namespace contenttest
