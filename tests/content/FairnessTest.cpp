// The fairness figures on the real game: the drawn placements keep to their bounds (a tolerance
// trial moves and turns within 0.1 units and 3 degrees, a random one lands where the pointer may
// drop it, off rock and apart), the figures repeat exactly for a seed, and the bar decides the
// verdict. Previews and the parallel command line run the same checks.

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/core/Level.h"
#include "game/core/SolutionPlacer.h"
#include "game/effectors/Effector.h"
#include "tools/levelcheck/Fairness.h"
#include "tools/levelcheck/GameRun.h"
#include "tools/levelcheck/LevelChecker.h"
#include "tools/levelcheck/Preview.h"
#include "tools/levelcheck/TempFolder.h"
#include "tools/levelcheck/WorkerPool.h"

namespace contenttest {
namespace {

using levelcheck::Fairness;
using levelcheck::FairnessOptions;

// A booted game with level `slot` loaded, before anything is placed.
struct LoadedLevel {
  // Ticks until the autoplay reports its (empty) placement done, a tick fails or 600 frames have
  // run. A constructor cannot return a failure, so each test asserts that level() is not null
  // before using it.
  explicit LoadedLevel(int slot) : run(Setup(slot)) {
    if (!run.Boot() || !run.autoplay()) return;
    run.autoplay()->holdStart = true;
    while (!run.autoplay()->placed() && run.framesRun() < 600 && run.Tick()) {
    }
  }
  static levelcheck::RunSetup Setup(int slot) {
    levelcheck::RunSetup setup;
    setup.level = slot;
    setup.placement = game::AutoPlay::Placement::Nothing;
    return setup;
  }
  const game::Level* level() const { return game::Level::current.get(); }
  levelcheck::GameRun run;
};

class FairnessTest : public ContentFixture {};

TEST_F(FairnessTest, ATrialMovesEveryEffectorWithinItsBoundsAndTurnsOnlyTheKindsThatTurn) {
  LoadedLevel loaded(5);  // an Impulse-free level: two rotations, which do not turn
  ASSERT_NE(loaded.level(), nullptr);
  std::vector<game::SolvedEffectorPosition> solution = loaded.level()->solvedEffectorPositions;
  // The level's own effectors do not turn, so an Impulse at 30 degrees is added; without it the
  // turn limit below would go untested.
  solution.push_back({"", game::Effector::Type::Impulse, {1, 1}, 30});
  const FairnessOptions options;
  for (int trial = 0; trial < 50; ++trial) {
    // Each trial seeds its own generator from the seed, slot, figure and trial number, so its draw
    // does not depend on the trials run before it.
    std::mt19937 rng = Fairness::Generator(options.seed, 5, Fairness::Figure::Tolerance, trial);
    const auto moved = Fairness::Jittered(solution, options, rng);
    ASSERT_EQ(moved.size(), solution.size());
    for (size_t i = 0; i < moved.size(); ++i) {
      // The small slack allows for float rounding when the shift is added to the position and the
      // distance is measured back.
      EXPECT_LE(engine::Vector2::Distance(moved[i].position, solution[i].position), options.maxShift + 1e-5f);
      EXPECT_EQ(moved[i].type, solution[i].type);
      const float turn = std::fabs(moved[i].angle - solution[i].angle);
      if (Fairness::Turnable(moved[i].type)) EXPECT_LE(turn, options.maxTurn + 1e-4f);
      else EXPECT_EQ(turn, 0.0f) << "a " << game::Effector::TypeName(moved[i].type) << " has no ring";
    }
  }
  EXPECT_TRUE(Fairness::Turnable(game::Effector::Type::Impulse));
  EXPECT_FALSE(Fairness::Turnable(game::Effector::Type::LeftRotation));
}

TEST_F(FairnessTest, ARandomPlacementIsOneDropPerBarEffectorWhereThePointerMayDropOffRockAndApart) {
  for (int slot : {2, 5}) {
    SCOPED_TRACE(slot);
    // SetUp resets the engine only once per test, so the second slot needs its own reset before
    // its game boots.
    engine::Engine::Reset();
    LoadedLevel loaded(slot);
    const game::Level* level = loaded.level();
    ASSERT_NE(level, nullptr);
    // One bar entry can hand out several effectors, so counts are summed: entries of 2 and 1 call
    // for three drops.
    int handedOut = 0;
    for (const game::EffectorElement& e : level->effectors) handedOut += e.count;
    std::vector<engine::Collider2D*> rocks;
    // Solid colliders outside the ball's layer count as rock; triggers do not block a drop.
    for (engine::Collider2D* c : level->gameObject()->GetComponentsInChildren<engine::Collider2D>())
      if (!c->isTrigger() && c->gameObject()->layer != game::Effector::kBallLayer) rocks.push_back(c);
    // With no rock found, the overlap checks below would pass without testing a thing.
    ASSERT_FALSE(rocks.empty());
    for (int trial = 0; trial < 30; ++trial) {
      std::mt19937 rng = Fairness::Generator(1, slot, Fairness::Figure::Triviality, trial);
      const auto placed = Fairness::RandomPlacement(*level, rng);
      ASSERT_EQ(static_cast<int>(placed.size()), handedOut);
      for (size_t i = 0; i < placed.size(); ++i) {
        EXPECT_TRUE(game::SolutionPlacer::ClearForPointer(placed[i].position));
        for (const engine::Collider2D* rock : rocks) EXPECT_FALSE(rock->OverlapPoint(placed[i].position));
        // Running j below i meets each pair once: for three drops, (1,0), (2,0) and (2,1).
        for (size_t j = 0; j < i; ++j)
          EXPECT_GE(engine::Vector2::Distance(placed[i].position, placed[j].position), 1.5f);
      }
      // A new generator from the same inputs is needed, since rng has already moved on; the repeat
      // must then match exactly.
      std::mt19937 again = Fairness::Generator(1, slot, Fairness::Figure::Triviality, trial);
      const auto repeated = Fairness::RandomPlacement(*level, again);
      ASSERT_EQ(repeated.size(), placed.size());
      for (size_t i = 0; i < placed.size(); ++i) {
        EXPECT_EQ(repeated[i].position.x, placed[i].position.x);
        EXPECT_EQ(repeated[i].angle, placed[i].angle);
      }
    }
  }
}

// Surveys a content copy with just this fixture added and checks it under the given fairness
// options. If the survey fails or the file has no slot, the caller gets a default report, so the
// first use asserts that fairness was measured.
levelcheck::LevelReport CheckBridge(const FairnessOptions& fairness, const std::string& file = "fixtures/Bridge.json") {
  levelcheck::CheckOptions options;
  options.contentDir = ContentWithFixtures();
  options.levelFiles = {file};
  options.fairnessOptions = fairness;
  levelcheck::LevelChecker checker(options);
  if (!checker.Survey()) return {};
  const levelcheck::LevelFacts* level = checker.FindFile(file);
  return level ? checker.Check(level->slot) : levelcheck::LevelReport{};
}

// Twelve trials keep the test short but make the figures coarse: a triviality limit of 10% lets
// one trial finish (1/12, about 8%) but not two (17%), and a tolerance of 50% needs six kept.
FairnessOptions Few() {
  FairnessOptions o;
  o.toleranceTrials = 12;
  o.trivialityTrials = 12;
  return o;
}

TEST_F(FairnessTest, TheFiguresRepeatForASeedAndTheBarDecidesTheVerdict) {
  const levelcheck::LevelReport fair = CheckBridge(Few());
  ASSERT_TRUE(fair.fairnessMeasured) << Join(fair.Lines());
  EXPECT_TRUE(fair.passed()) << Join(fair.Lines());
  EXPECT_EQ(fair.figures.toleranceRuns, 12);
  EXPECT_EQ(fair.figures.trivialityRuns, 12);
  EXPECT_GE(fair.figures.tolerance(), 0.5);
  EXPECT_LE(fair.figures.triviality(), 0.1);
  // The summary shows a rounded percentage beside the raw count, so 11 kept of 12 reads "tolerance
  // 92% (11/12)".
  EXPECT_NE(fair.Summary().find("tolerance " + std::to_string(std::lround(fair.figures.tolerance() * 100)) + "% (" +
                                std::to_string(fair.figures.toleranceKept) + "/12), triviality "),
            std::string::npos)
      << fair.Summary();
  EXPECT_NE(fair.Summary().find(", finish "), std::string::npos) << fair.Summary();

  engine::Engine::Reset();
  const levelcheck::LevelReport again = CheckBridge(Few());
  EXPECT_EQ(again.figures.toleranceKept, fair.figures.toleranceKept);
  EXPECT_EQ(again.figures.trivialityFinished, fair.figures.trivialityFinished);

  // Placed up to 2.5 units off and turned by up to 90 degrees, the bridge mostly misses.
  engine::Engine::Reset();
  // Starts from the same seed and trial counts, so only the wider bounds can change the tolerance.
  FairnessOptions sloppy = Few();
  sloppy.maxShift = 2.5f;
  sloppy.maxTurn = 90.0f;
  const levelcheck::LevelReport rough = CheckBridge(sloppy);
  EXPECT_LT(rough.figures.tolerance(), 0.5) << rough.Summary();
  EXPECT_FALSE(rough.passed());
  EXPECT_NE(rough.Summary().find("(the bar: tolerance at least 50%, triviality at most 10%)"), std::string::npos)
      << rough.Summary();

  // The same level whose file asks for 30 % (as the finale may) is held to that, and only that.
  engine::Engine::Reset();
  const levelcheck::LevelReport finale = CheckBridge(sloppy, "fixtures/BridgeFinale.json");
  // The same count kept shows that the file's own bar changes the verdict and not the trials.
  EXPECT_EQ(finale.figures.toleranceKept, rough.figures.toleranceKept);
  EXPECT_FLOAT_EQ(static_cast<float>(finale.fairnessBar.minTolerance), 0.3f);
  // The expected verdict is worked out from the measured figures, because the rough trials may
  // land on either side of 30%: 4 kept of 12 (33%) reaches it, 3 (25%) does not.
  EXPECT_EQ(finale.passed(), finale.figures.tolerance() >= 0.3 && finale.figures.triviality() <= 0.1) << finale.Summary();
  if (!finale.passed()) {
    EXPECT_NE(finale.Summary().find("(the bar: tolerance at least 30%"), std::string::npos) << finale.Summary();
  }
}

TEST_F(FairnessTest, APreviewIsAPictureOfTheScreen) {
  const levelcheck::TempFolder folder("wobble_preview_test_");
  const std::string file = (folder.path() / "level02.png").string();
  std::string error;
  levelcheck::RunSetup setup;
  setup.level = 2;
  ASSERT_TRUE(levelcheck::Preview(setup).Write(file, error)) << error;
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // This must stop the test on a short file, as substr throws when its start lies past the end.
  ASSERT_GT(bytes.size(), 1000u);
  // A PNG file opens with one non-text byte followed by these three letters, so the comparison
  // starts at index 1.
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
}

TEST(WorkerPoolTest, HandsBackEveryOutputAndExitCodeInTheOrderGiven) {
  std::vector<std::vector<std::string>> commands;
  // Earlier jobs sleep longer, from 0.05 s for job 0 down to 0.01 s for job 4, so with three
  // workers job 2 tends to end before job 0. Results stored in order of completion would fail the
  // checks below.
  for (int i = 0; i < 5; ++i)
    commands.push_back({"/bin/sh", "-c", "sleep 0.0" + std::to_string(5 - i) + "; echo job " + std::to_string(i) +
                                             "; exit " + std::to_string(i)});
  // A program that cannot be started must still fill its place in the results, with a non-zero
  // exit code, and leave the other jobs' results intact.
  commands.push_back({"/no/such/program"});
  const auto results = levelcheck::WorkerPool(3).Run(commands);
  ASSERT_EQ(results.size(), commands.size());
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(results[static_cast<size_t>(i)].output, "job " + std::to_string(i) + "\n");
    EXPECT_EQ(results[static_cast<size_t>(i)].exitCode, i);
  }
  EXPECT_NE(results.back().exitCode, 0);
}

}  // namespace
}  // namespace contenttest
