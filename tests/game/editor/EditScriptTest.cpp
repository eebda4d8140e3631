// A level made from nothing through the editor's own operations, saved as a draft, reloaded,
// played at once in the real game (a player's placement, scripted), its solution recorded from
// that run, saved again and checked by the installed checker as a child process, on a level file
// outside the content folder. The shipped level in the slot and the player's progress are left
// as they were.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/CommandLine.h"
#include "game/core/AutoPlay.h"
#include "game/core/Data.h"
#include "game/core/Globals.h"
#include "game/core/Level.h"
#include "game/editor/EditorPlaytest.h"
#include "game/editor/LevelCheckJob.h"
#include "game/editor/LevelValidator.h"
#include "game/editor/PlayerLevelStore.h"
#include "game/editor/SolutionRecorder.h"
#include "tests/game/support/HeadlessGame.h"

namespace {

namespace fs = std::filesystem;
using game::EditorKind;
using game::EditorPoint;
using game::LevelEditor;

// The steps share one process: BuildLevel fills an editor, BootGame loads the scene that the
// game's globals come from, and Play drives that loaded game. Play therefore needs BootGame first,
// while BuildLevel needs no game at all.
class EditScriptTest : public gamesupport::HeadlessGame {
 protected:
  EditScriptTest() : HeadlessGame("editor", WOBBLE_CONTENT_DIR) {}

  // A rock of four corners, drawn point by point.
  static void Rock(LevelEditor& e, const char* name, std::initializer_list<EditorPoint> corners) {
    // The rock is placed at the origin, unturned, so the corners given, which are relative to the
    // object, are also world coordinates.
    const int id = e.Add(EditorKind::Rock, {0, 0});
    size_t i = 0;
    // MovePoint changes a point that is already there and refuses an index past the end, so this
    // relies on a new rock starting with a point for each corner passed. Snapping is on here; the
    // corners used below are multiples of 0.05 and stay as written.
    for (const EditorPoint& p : corners) ASSERT_TRUE(e.MovePoint(id, i++, p));
    ASSERT_TRUE(e.Rename(id, name));
  }

  // The first level's ground, stars and finish, from a blank document.
  static void BuildLevel(LevelEditor& e) {
    // The fields are copied, changed and handed back whole, because SetFields replaces the full
    // set. The id decides which slot the level is tested in, which is why the test later expects
    // slot 1.
    game::EditorLevelFields fields = e.document().fields();
    fields.id = 1;
    ASSERT_TRUE(e.SetFields(fields));
    e.Add(EditorKind::BallStart, {-7.4, 3.6});
    Rock(e, "Slope", {{-8.6, 0.6}, {-8.6, -0.2}, {-3.6, -2.9}, {-3.6, -2.2}});
    // The ledge ends at x = -3.6 and the ground starts at x = -1.2, which leaves a gap 2.4 wide.
    // The player's platform at x = -2.35 goes near its middle, so moving either edge calls for a
    // new placement in the test.
    Rock(e, "Ledge", {{-3.6, -2.9}, {-3.6, -5.6}, {-4.4, -5.6}, {-4.4, -2.45}});
    Rock(e, "Ground", {{-1.2, -3.0}, {-1.2, -5.6}, {8.6, -5.6}, {8.6, -3.35}});
    Rock(e, "Wall", {{7.7, -3.3}, {8.6, -3.35}, {8.6, 0.4}, {7.9, 0.2}});
    e.Add(EditorKind::StarBig, {0.4, -2.55});
    e.Add(EditorKind::StarNormal, {-0.9, -2.55});
    e.Add(EditorKind::StarSecret, {-2.75, -3.35});
    e.Add(EditorKind::Finish, {5.8, -2.85});
    // One platform in the bar is what the scripted placement uses up.
    ASSERT_TRUE(e.SetBarCount(game::Effector::Type::Platform, 1));
  }

  void BootGame() {
    ASSERT_NO_FATAL_FAILURE(BootScene("scenes/main.json"));
    ASSERT_TRUE(game::Data::main);
  }

  // Plays slot `slot` with `placement` put in as a player would, and returns what the run ended
  // with, the placement read when Start was pressed.
  static game::EditorRunOutcome Play(int slot, std::vector<game::SolvedEffectorPosition> placement) {
    engine::CommandLineOptions options;
    options.level = slot;
    options.autoplay = true;
    game::AutoPlay* runner = game::AutoPlay::Attach(options);
    runner->placement = game::AutoPlay::Placement::Chosen;
    // The callback keeps its own copy of the placement, so it does not depend on this function's
    // parameter when the runner calls it on a later frame.
    runner->choose = [placement](const game::Level&) { return placement; };
    runner->printResult = false;
    // The process must outlive the run, since the test goes on with recording, saving and
    // checking.
    runner->quitWhenDone = false;
    game::EditorRunOutcome outcome;
    // Steps the game until the runner reports, within the limit of Frames(30). A negative count
    // means the limit was reached first.
    const int frames = StepUntil(
        [&] {
          // The empty check makes this a single reading: once a placement has been stored, later
          // frames leave it alone. Reading after the run instead could give positions that play
          // has changed.
          if (runner->started() && outcome.placement.empty() && game::Level::current)
            outcome.placement = game::SolutionRecorder::PlacementOf(*game::Level::current);
          return runner->reported();
        },
        gamesupport::Frames(30));
    // A fatal assertion cannot be used in a function that returns a value, so a run that times out
    // is noted here and the outcome is still filled in. The caller must check finished itself.
    EXPECT_GE(frames, 0) << "the run did not end";
    outcome.finished = runner->finished();
    outcome.stars = game::SolutionRecorder::CurrentStars();
    return outcome;
  }
};

TEST_F(EditScriptTest, ALevelBuiltSavedPlayedRecordedAndChecked) {
  LevelEditor editor;
  // An ASSERT inside a helper leaves that helper alone, so a failed Rock would let BuildLevel
  // carry on. This wrapper is what stops the test.
  ASSERT_NO_FATAL_FAILURE(BuildLevel(editor));
  const game::PlayerLevelStore store = game::PlayerLevelStore::InDataFolder();
  ASSERT_TRUE(store.usable());
  const std::string file = store.FreeFileName("First slope");
  std::string error;
  game::PlayerLevelInfo info;
  ASSERT_TRUE(store.Save(file, editor.document(), error, &info)) << error;
  // No solution stored yet: a draft, saved whole all the same.
  ASSERT_EQ(info.state, game::PlayerLevelInfo::State::Draft);
  // The missing solution must be the single complaint; a second problem would mean that BuildLevel
  // made a faulty level.
  ASSERT_EQ(info.problems.size(), 1u);
  EXPECT_EQ(info.problems[0].field, "Level.solvedEffectorPositions");
  game::EditorDocument reloaded;
  ASSERT_TRUE(store.Load(file, reloaded, error)) << error;
  EXPECT_EQ(reloaded.ToJson(), editor.document().ToJson());
  // From here on the editor works on the document that came from disk, so the play, the recording
  // and the second save also depend on the reload being right.
  editor.Open(reloaded);

  ASSERT_NO_FATAL_FAILURE(BootGame());
  // Taken before Begin, because afterwards slot 1 gives the level under test. The pointer is
  // compared again after End to see that the shipped template is back.
  const game::Level* shipped = game::Data::LevelTemplate(1);
  game::EditorPlaytest test;
  ASSERT_TRUE(test.Begin(editor.document(), error)) << error;
  EXPECT_EQ(test.slot(), 1);
  EXPECT_EQ(game::Data::LevelTemplate(1), test.level());
  EXPECT_TRUE(game::LevelValidator::ContentErrors(editor.document(), "editor/First_slope.json").empty());

  // The player's placement: a platform to bridge the gap.
  game::SolvedEffectorPosition platform;
  platform.type = game::Effector::Type::Platform;
  platform.position = {-2.35f, -2.95f};
  const game::EditorRunOutcome run = Play(1, {platform});
  ASSERT_TRUE(run.finished);
  // Taking every big star is a condition for Record to accept the run as a solution.
  EXPECT_EQ(run.stars.bigTaken, run.stars.big);
  ASSERT_EQ(run.placement.size(), 1u);
  EXPECT_NEAR(run.placement[0].position.x, -2.35, 0.01);
  EXPECT_NEAR(run.placement[0].position.y, -2.95, 0.01);
  // The finish of a level under test is not the shipped level's.
  EXPECT_EQ(game::Globals::levelProgress, 0);
  EXPECT_EQ(game::Globals::lastFinishedLevel, 0);
  // The globals above cover progress in memory; this covers the disk, where the run must not have
  // created a save file.
  EXPECT_FALSE(fs::exists(dataDir / "savedata.json"));

  // The document has no solution yet, so a run with every star would give Both. Solution alone
  // means that the run finished with all big stars but missed a normal or a secret one.
  EXPECT_EQ(game::SolutionRecorder::Record(editor, run), game::SolutionRecorder::Recorded::Solution);
  ASSERT_EQ(editor.document().fields().solution.size(), 1u);
  EXPECT_EQ(editor.document().fields().solution[0].effector, game::Effector::Type::Platform);
  test.End();
  EXPECT_EQ(game::Data::LevelTemplate(1), shipped);
  EXPECT_FALSE(game::Globals::testingLevel);

  // Each remaining problem becomes its own failure with its text, which tells more than a failed
  // count would.
  for (const game::EditorProblem& p : game::LevelValidator::Validate(editor.document())) ADD_FAILURE() << p.Text();
  ASSERT_TRUE(store.Save(file, editor.document(), error, &info)) << error;
  EXPECT_EQ(info.state, game::PlayerLevelInfo::State::Ok);

  game::LevelCheckJob check;
  game::LevelCheckOptions options;
  options.fairness = false;
  ASSERT_TRUE(check.Start(WOBBLE_LEVELCHECK, store.PathOf(file), options)) << check.result().error;
  // Blocks until the child process has ended. The result is read after this, when the report is
  // complete.
  check.Wait();
  const game::LevelCheckResult& result = check.result();
  std::string lines;
  for (const std::string& line : result.lines) lines += line + "\n";
  // A skipped proof, as the third one is below, does not keep the state from being Passed.
  ASSERT_EQ(result.state, game::LevelCheckResult::State::Passed) << result.error << "\n" << lines;
  EXPECT_DOUBLE_EQ(check.progress(), 1.0);
  EXPECT_TRUE(result.contentErrors.empty());
  ASSERT_EQ(result.proofs.size(), 3u);
  EXPECT_EQ(result.proofs[0].proof, 'A');
  EXPECT_EQ(result.proofs[0].verdict, game::LevelCheckProof::Verdict::Pass);
  EXPECT_EQ(result.proofs[1].verdict, game::LevelCheckProof::Verdict::Pass);
  EXPECT_NE(result.proofs[1].detail.find("finished in"), std::string::npos);
  EXPECT_EQ(result.proofs[2].verdict, game::LevelCheckProof::Verdict::Skipped);
  EXPECT_NE(lines.find("progress 2/2"), std::string::npos) << lines;
  // The level shares id 1 with the shipped one, so the path in the output is the evidence that
  // this file was checked. It is normalised first to match the printed form.
  EXPECT_NE(lines.find(fs::path(store.PathOf(file)).lexically_normal().string()), std::string::npos) << lines;
}

TEST(SolutionRecorder, ARunBecomesTheSolutionOrTheThreeStarPlacementByItsStars) {
  using R = game::SolutionRecorder::Recorded;
  // The totals are fixed at two big stars, one normal and one secret, so tally(2, 1, 1) is a full
  // collection and tally(2, 0, 1) misses the normal one.
  const auto tally = [](int bigTaken, int normalTaken, int secretTaken) {
    game::AutoPlay::Tally t;
    t.big = 2, t.normal = 1, t.secret = 1;
    t.bigTaken = bigTaken, t.normalTaken = normalTaken, t.secretTaken = secretTaken;
    return t;
  };
  const struct {
    const char* name;
    bool finished;
    game::AutoPlay::Tally stars;
    bool hadSolution;
    R recorded;
  } cases[] = {
      {"not finished", false, tally(2, 1, 1), true, R::Nothing},
      {"a big star missed", true, tally(1, 1, 1), true, R::Nothing},
      {"every big star", true, tally(2, 0, 1), true, R::Solution},
      {"every star", true, tally(2, 1, 1), true, R::ThreeStars},
      {"every star, no solution yet", true, tally(2, 1, 1), false, R::Both},
  };
  // The impulse comes first here while the bar below gets the platform first, so a recorder that
  // kept the run's order would fail.
  const std::vector<game::EditorPlacement> placed{{game::Effector::Type::Impulse, {1, 2}, 30},
                                                  {game::Effector::Type::Platform, {-1, 0}, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LevelEditor editor;
    ASSERT_TRUE(editor.SetBarCount(game::Effector::Type::Platform, 1));
    ASSERT_TRUE(editor.SetBarCount(game::Effector::Type::Impulse, 1));
    game::EditorLevelFields before = editor.document().fields();
    // The old solution differs from the placement played in its positions, so overwriting it and
    // leaving it alone cannot look the same.
    if (c.hadSolution) before.solution = {{game::Effector::Type::Platform, {0, 0}, 0}, {game::Effector::Type::Impulse, {0, 1}, 0}};
    ASSERT_TRUE(editor.SetFields(before));
    EXPECT_EQ(game::SolutionRecorder::Record(editor, {c.finished, c.stars, placed}), c.recorded);
    const game::EditorLevelFields& after = editor.document().fields();
    // Written in the bar's order: the platform first.
    const std::vector<game::EditorPlacement> inBarOrder{placed[1], placed[0]};
    const bool solution = c.recorded == R::Solution || c.recorded == R::Both;
    const bool three = c.recorded == R::ThreeStars || c.recorded == R::Both;
    // A field that the case does not name must keep its earlier value: a run with every star
    // leaves an existing solution as it was and fills in threeStars alone.
    EXPECT_EQ(after.solution, solution ? inBarOrder : before.solution);
    EXPECT_EQ(after.threeStars, three ? inBarOrder : before.threeStars);
    // One undo step puts it back.
    if (c.recorded != R::Nothing) {
      ASSERT_TRUE(editor.Undo());
      EXPECT_EQ(editor.document().fields(), before);
    }
  }
}

}  // namespace
