/*
 * Judges levels by playing them: a first start of the game collects facts about the filled slots,
 * and each later check of a slot runs the game anew for every distinct placement it has to try.
 * The facts are copies, so they outlive the game instance they came from, and the checks read them
 * instead of the live templates. Within a check, errors logged by the proof runs gather in the
 * report beside the errors found in the stored data, while the outcome of each run is turned into
 * a verdict with a sentence of detail. Fairness trials come last, and only after a non-empty
 * stored solution has finished. The report then passes or fails as a whole and renders itself as
 * text.
 */
#include "tools/levelcheck/LevelChecker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/reflect/AssetDatabase.h"
#include "game/core/Data.h"
#include "game/effectors/Effector.h"

namespace levelcheck {

using Placement = game::AutoPlay::Placement;

namespace {

std::string Seconds(float seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f s", static_cast<double>(seconds));
  return text;
}

std::string KindName(game::Effector::Type type) {
  // A type without a name comes back as an empty string; the number stands in, so a message about
  // such a type still says which one it means, for example "kind 7".
  const char* name = game::Effector::TypeName(type);
  return *name ? name : "kind " + std::to_string(static_cast<int>(type));
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  // An empty prefix matches nothing, although compare would call it a match. A text shorter than
  // the prefix is no match either, as compare clamps the length.
  return !prefix.empty() && text.compare(0, prefix.size(), prefix) == 0;
}

void AddUnique(std::vector<std::string>& list, const std::vector<std::string>& more) {
  // Keeps the order of first appearance. The runs of one level tend to log the same line again,
  // and the report should show it once.
  for (const std::string& line : more)
    if (std::find(list.begin(), list.end(), line) == list.end()) list.push_back(line);
}

bool SamePlacement(const std::vector<game::SolvedEffectorPosition>& a,
                   const std::vector<game::SolvedEffectorPosition>& b) {
  // Exact comparison on purpose: equality here means a run may be reused, so a tiny difference in
  // position or angle must count as another placement. Order matters too; the same records in
  // another order merely cost one more run.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].type != b[i].type || a[i].position.x != b[i].position.x || a[i].position.y != b[i].position.y ||
        a[i].angle != b[i].angle)
      return false;
  return true;
}

// How a run that did not finish ended.
std::string HowItEnded(const RunResult& run, float limitSeconds) {
  // Only the time-out uses limitSeconds; a stopped or finished run carries its own length.
  switch (run.outcome) {
    case RunOutcome::Stopped:
      return "the ball left the view after " + Seconds(run.seconds);
    case RunOutcome::TimedOut:
      return "still running when the " + Seconds(limitSeconds) + " limit passed";
    case RunOutcome::NeverStarted:
      return "the run never started (the level did not load, or placing its effectors did not end)";
    case RunOutcome::BootFailed:
      return "the game did not start";
    case RunOutcome::Finished:
      break;
  }
  return "finished in " + Seconds(run.seconds);
}

std::string StarCounts(const game::AutoPlay::Tally& s) {
  auto pair = [](int taken, int total) { return std::to_string(taken) + "/" + std::to_string(total); };
  return "big " + pair(s.bigTaken, s.big) + ", normal " + pair(s.normalTaken, s.normal) + ", secret " +
         pair(s.secretTaken, s.secret);
}

ProofResult Proof(char proof, Verdict verdict, std::string detail, const RunResult& run) {
  return {proof, verdict, std::move(detail), run.resultLine};
}

bool Started(const RunResult& run) {
  // The two outcomes left out say nothing about the level's play. Each proof asks this first, so
  // that a run that never began is not taken for one that was played and did not finish.
  return run.outcome != RunOutcome::NeverStarted && run.outcome != RunOutcome::BootFailed;
}

const char* ProofName(char proof) {
  switch (proof) {
    case 'A':
      return "A (no effector placed)";
    case 'B':
      return "B (stored solution)";
    default:
      return "C (three-star placement)";
  }
}

const char* VerdictName(Verdict verdict) {
  switch (verdict) {
    case Verdict::Pass:
      return "pass";
    case Verdict::Skipped:
      return "skipped";
    case Verdict::Fail:
      break;
  }
  return "FAIL";
}

}  // namespace

// ---- the report ----

bool LevelReport::passed() const {
  // A report without proofs fails, so a slot that was never played cannot pass. Skipped proofs do
  // no harm, and fairness counts only where it was measured.
  if (!contentErrors.empty() || proofs.empty() || !fairnessPassed()) return false;
  return std::none_of(proofs.begin(), proofs.end(), [](const ProofResult& p) { return p.verdict == Verdict::Fail; });
}

std::string LevelReport::Summary() const {
  std::string line = "level " + std::to_string(slot) + ": " + (passed() ? "pass" : "FAIL") + ": content " +
                     (contentErrors.empty() ? "ok" : "FAIL");
  // The std::string is needed: adding the char p.proof to a plain literal would be pointer
  // arithmetic.
  for (const ProofResult& p : proofs) line += std::string(", ") + p.proof + " " + VerdictName(p.verdict);
  if (fairnessMeasured) {
    line += ", " + figures.Text();
    // The bar is stored as fractions and shown as whole percents: a minTolerance of 0.5 prints as
    // 50%. It appears only when the figures miss it.
    if (!fairnessPassed()) line += " (the bar: tolerance at least " + std::to_string(std::lround(fairnessBar.minTolerance * 100)) +
                                   "%, triviality at most " + std::to_string(std::lround(fairnessBar.maxTriviality * 100)) + "%)";
    // Counts trials, not records, and is shown even when the figures pass, since such trials
    // influence how the figures read.
    if (figures.placementFailures > 0)
      line += ", " + std::to_string(figures.placementFailures) + " trial(s) not wholly placed";
  }
  line += ", finish " + (finishSeconds > 0 ? Seconds(finishSeconds) : std::string("none"));
  return line;
}

std::vector<std::string> LevelReport::Lines() const {
  const std::string level = "level " + std::to_string(slot);
  std::vector<std::string> lines;
  lines.push_back(level + " content (" + (file.empty() ? "no file" : file) + "): " +
                  (contentErrors.empty() ? "ok" : "FAIL: " + std::to_string(contentErrors.size()) + " error(s)"));
  // The content errors must come before the proofs, whose details refer to them as "content errors
  // above".
  for (const std::string& error : contentErrors) lines.push_back(level + " content error: " + error);
  for (const ProofResult& p : proofs) {
    lines.push_back(level + " " + ProofName(p.proof) + ": " + VerdictName(p.verdict) + ": " + p.detail);
    if (!p.resultLine.empty()) lines.push_back(p.resultLine);
  }
  lines.push_back(Summary());
  return lines;
}

// ---- the survey ----

LevelChecker::LevelChecker(CheckOptions options) : options_(std::move(options)) {}

bool LevelChecker::Survey() {
  // Set before the start is tried, so after a failed start Check does not try again for every
  // slot; it finds no level and reports the start errors instead.
  surveyed_ = true;
  // Level 0 opens the main menu with no autoplay, so nothing is placed or played here.
  RunSetup setup = SetupFor(0, Placement::Nothing);
  GameRun run(setup);
  const bool started = run.Boot();
  startErrors_ = run.BootErrors();
  if (!started) return false;
  // ReadLevels must come first: the other two steps look files up in levels_, and an error it adds
  // itself still has to be sorted. The local run keeps the game alive while all three read from
  // it.
  ReadLevels();
  FindUnlistedFiles();
  SortStartErrors();
  return true;
}

void LevelChecker::ReadLevels() {
  levels_.clear();
  if (!game::Data::main) {
    // Not a failed start: Survey still returns true, with no levels, and this line ends up among
    // the shared errors.
    startErrors_.push_back("the main scene has no Data: there are no levels");
    return;
  }
  // Starts at 1 because a RunSetup with level 0 means the main menu, so slot 0 could not be played
  // as a level.
  for (int slot = 1; slot < static_cast<int>(game::Data::main->levels.size()); ++slot) {
    const game::Level* level = game::Data::LevelTemplate(slot);
    // Empty slots are skipped, so an index into levels_ is not a slot number; use FindSlot.
    if (!level) continue;
    LevelFacts facts;
    facts.slot = slot;
    facts.id = level->id;
    facts.file = engine::AssetDatabase::Get().TemplatePathOf(level->gameObject());
    facts.rootName = level->gameObject()->name;
    facts.finishesWithoutEffectors = level->finishesWithoutEffectors;
    facts.minimumTolerance = level->minimumTolerance;
    facts.bar = level->effectors;
    facts.solution = level->solvedEffectorPositions;
    facts.threeStars = level->threeStarEffectorPositions;
    levels_.push_back(std::move(facts));
  }
}

void LevelChecker::FindUnlistedFiles() {
  namespace fs = std::filesystem;
  unlisted_.clear();
  std::error_code ec;
  // With the error code, a levels folder that cannot be opened yields an empty listing instead of
  // an exception. Subfolders are not entered.
  for (const fs::directory_entry& entry : fs::directory_iterator(engine::AssetDatabase::Get().contentRoot() / "levels", ec)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    // Rebuilt with a forward slash rather than taken from the entry's path, because FindFile
    // compares the text exactly with the content paths of the templates.
    const std::string file = "levels/" + entry.path().filename().string();
    if (!FindFile(file)) unlisted_.push_back(file);
  }
  // Directory order is unspecified; sorting makes the list the same on every machine.
  std::sort(unlisted_.begin(), unlisted_.end());
}

// A loader's line starts with the file it is about.
void LevelChecker::SortStartErrors() {
  sharedErrors_.clear();
  for (const std::string& error : startErrors_) {
    // The colon makes the whole file name match, so a longer name that merely begins with this one
    // is not mistaken for it.
    const bool ofLevel = std::any_of(levels_.begin(), levels_.end(),
                                     [&](const LevelFacts& l) { return StartsWith(error, l.file + ":"); });
    if (!ofLevel) sharedErrors_.push_back(error);
  }
}

const LevelFacts* LevelChecker::FindSlot(int slot) const {
  // The returned pointer points into levels_ and is invalid once another Survey refills it.
  for (const LevelFacts& level : levels_)
    if (level.slot == slot) return &level;
  return nullptr;
}

const LevelFacts* LevelChecker::FindFile(const std::string& file) const {
  for (const LevelFacts& level : levels_)
    if (level.file == file) return &level;
  return nullptr;
}

RunSetup LevelChecker::SetupFor(int slot, Placement placement) const {
  RunSetup setup;
  setup.contentDir = options_.contentDir;
  setup.level = slot;
  setup.placement = placement;
  setup.levelFiles = options_.levelFiles;
  // Frames are counted at 60 a second: the default 30 s gives 1800. Rounding keeps a value such as
  // 0.1 s from losing a frame to float error.
  setup.runLimitFrames = static_cast<int>(std::lround(options_.runSeconds * 60.0f));
  setup.drawEveryFrame = options_.drawEveryFrame;
  return setup;
}

// ---- one level ----

LevelReport LevelChecker::Check(int slot) {
  if (!surveyed_) Survey();
  LevelReport report;
  report.slot = slot;
  const LevelFacts* level = FindSlot(slot);
  if (!level) {
    report.contentErrors.push_back("slot " + std::to_string(slot) + " of Data.levels holds no level");
    // All start errors are added, whichever file they name, since any of them may explain why the
    // slot is empty.
    AddUnique(report.contentErrors, startErrors_);
    return report;
  }
  report.file = level->file;
  for (const std::string& error : startErrors_)
    if (StartsWith(error, level->file + ":")) report.contentErrors.push_back(error);
  AddUnique(report.contentErrors, sharedErrors_);
  AddUnique(report.contentErrors, StaticErrors(*level));

  // True only when proof C needs a run of its own; with a placement equal to the solution it is
  // judged on the run of B.
  const bool ownC = !level->threeStars.empty() && !SamePlacement(level->threeStars, level->solution);
  // The most runs this check can take. With a solution, a different three-star placement and 20 +
  // 10 trials that is 1 + 1 + 1 + 30 = 33.
  const int total = 1 + (level->solution.empty() ? 0 : 1) + (ownC ? 1 : 0) +
                    (options_.fairness ? options_.fairnessOptions.toleranceTrials + options_.fairnessOptions.trivialityTrials : 0);
  int done = 0;
  const auto ranOne = [&] {
    // done advances only when someone listens; nothing else reads it.
    if (options_.onProgress) options_.onProgress(slot, ++done, total);
  };
  auto play = [&](Placement placement) {
    RunResult run = GameRun(SetupFor(slot, placement)).Play();
    // An error logged during play fails the level through contentErrors, even when the proof
    // itself passes.
    AddUnique(report.contentErrors, run.runErrors);
    ranOne();
    return run;
  };
  const RunResult a = play(Placement::Nothing);
  // Without a solution B would place nothing, just as A does, so A's run serves both. Such a level
  // can pass both proofs only if finishesWithoutEffectors is set and the run finishes.
  const RunResult b = level->solution.empty() ? a : play(Placement::Solution);
  report.proofs.push_back(ProofA(*level, a));
  report.proofs.push_back(ProofB(*level, b));
  if (level->threeStars.empty()) {
    report.proofs.push_back({'C', Verdict::Skipped, "the level stores no three-star placement (threeStarEffectorPositions)", ""});
  } else {
    const RunResult c = SamePlacement(level->threeStars, level->solution) ? b : play(Placement::ThreeStars);
    report.proofs.push_back(ProofC(*level, c));
  }
  // The time stays 0 for a level without a solution even if it finishes by itself, which also
  // keeps the fairness trials below from running: there would be nothing to jitter.
  if (b.finished() && !level->solution.empty()) report.finishSeconds = b.seconds;
  if (options_.fairness && report.finishSeconds > 0) {
    report.fairnessMeasured = true;
    report.fairnessBar = options_.fairnessOptions;
    // The level's own minimum replaces the one from the options; the triviality limit stays that
    // of the options.
    report.fairnessBar.minTolerance = level->minimumTolerance;
    report.figures = MeasureFairness(*level, ranOne);
  }
  // When the trials were counted but not run, done stops short, say at 3 of 33; this last call
  // reports 33 of 33 so that a progress display can close.
  if (options_.onProgress && done < total) options_.onProgress(slot, total, total);
  return report;
}

// Errors of these runs are not the content's: a drawn placement may be refused, and the run then
// counts as not finished.
FairnessFigures LevelChecker::MeasureFairness(const LevelFacts& level, const std::function<void()>& ranOne) const {
  const FairnessOptions& o = options_.fairnessOptions;
  FairnessFigures f;
  auto run = [&](Fairness::Figure figure, int trial) {
    RunSetup setup = SetupFor(level.slot, Placement::Chosen);
    setup.drawLevelFrames = false;
    // Called back during Play, once the level is loaded. The references it holds stay valid
    // because Play ends before this lambda returns; figure and trial are copied.
    setup.choose = [&, figure, trial](const game::Level& built) {
      // A new generator for every trial, made from seed, slot, figure and trial number, so no
      // random state carries over and changing the number of trials leaves the others' draws
      // alone.
      std::mt19937 rng = Fairness::Generator(o.seed, level.slot, figure, trial);
      return figure == Fairness::Figure::Tolerance ? Fairness::Jittered(built.solvedEffectorPositions, o, rng)
                                                   : Fairness::RandomPlacement(built, rng);
    };
    RunResult result = GameRun(std::move(setup)).Play();
    // One per trial, however many of its records were refused.
    if (result.placementFailures > 0) ++f.placementFailures;
    ranOne();
    return result;
  };
  for (int i = 0; i < o.toleranceTrials; ++i) {
    const RunResult r = run(Fairness::Figure::Tolerance, i);
    ++f.toleranceRuns;
    // A kept trial needs the finish, every record placed and all big stars; normal and secret
    // stars are not asked for. In a level without big stars the last test is 0 == 0 and holds.
    if (r.finished() && r.placementFailures == 0 && r.stars.bigTaken == r.stars.big) ++f.toleranceKept;
  }
  for (int i = 0; i < o.trivialityTrials; ++i) {
    const RunResult r = run(Fairness::Figure::Triviality, i);
    ++f.trivialityRuns;
    if (r.finished()) ++f.trivialityFinished;
  }
  return f;
}

// What the template alone shows: its slot, and a solution that fits its bar.
std::vector<std::string> LevelChecker::StaticErrors(const LevelFacts& level) const {
  std::vector<std::string> errors;
  const std::string where = level.file + ": " + level.rootName + ": ";
  if (level.id != level.slot)
    errors.push_back(where + "Level.id: is " + std::to_string(level.id) + ", but the level sits in slot " +
                     std::to_string(level.slot) + " of Data.levels");
  struct Counts {
    int bar = 0, solution = 0, threeStars = 0;
  };
  // Holds every kind that occurs in any of the three lists, so an effector placed but absent from
  // the bar shows up with a bar count of 0. The map's order also fixes the order of the messages.
  std::map<int, Counts> kinds;
  // Adds counts instead of entries, as one bar element can hand out several effectors and a kind
  // may appear in more than one element.
  for (const game::EffectorElement& e : level.bar) kinds[static_cast<int>(e.effector)].bar += e.count;
  for (const auto& p : level.solution) ++kinds[static_cast<int>(p.type)].solution;
  for (const auto& p : level.threeStars) ++kinds[static_cast<int>(p.type)].threeStars;
  for (const auto& [kind, n] : kinds) {
    const std::string name = KindName(static_cast<game::Effector::Type>(kind));
    // The solution must use up the bar exactly: with 2 handed out, placing 1 is as much an error
    // as placing 3.
    if (n.solution != n.bar)
      errors.push_back(where + "Level.solvedEffectorPositions: places " + std::to_string(n.solution) + " " + name +
                       ", but the bar (Level.effectors) hands out " + std::to_string(n.bar));
    // The three-star placement may leave effectors unused: with 2 handed out, 1 is fine and 3 is
    // an error.
    if (n.threeStars > n.bar)
      errors.push_back(where + "Level.threeStarEffectorPositions: places " + std::to_string(n.threeStars) + " " + name +
                       ", but the bar (Level.effectors) hands out only " + std::to_string(n.bar));
  }
  return errors;
}

ProofResult LevelChecker::ProofA(const LevelFacts& level, const RunResult& run) const {
  // Has to come before the rest: a run that never began did not finish either, and would otherwise
  // reach the pass at the end.
  if (!Started(run)) return Proof('A', Verdict::Fail, HowItEnded(run, options_.runSeconds), run);
  if (run.finished() && level.finishesWithoutEffectors)
    return Proof('A', Verdict::Pass,
                 "finished in " + Seconds(run.seconds) + " with no effector placed, as finishesWithoutEffectors says", run);
  if (run.finished())
    return Proof('A', Verdict::Fail,
                 "finished in " + Seconds(run.seconds) +
                     " with no effector placed: a level must need its effectors (finishesWithoutEffectors is only "
                     "for the test levels that predate them)",
                 run);
  if (level.finishesWithoutEffectors)
    return Proof('A', Verdict::Fail,
                 "finishesWithoutEffectors is set, but the run did not finish: " + HowItEnded(run, options_.runSeconds), run);
  // Leaving the view and running out of time both count as the wanted failure to finish.
  return Proof('A', Verdict::Pass, "not finished: " + HowItEnded(run, options_.runSeconds), run);
}

ProofResult LevelChecker::ProofB(const LevelFacts& level, const RunResult& run) const {
  const std::string placed = level.solution.empty()
                                 ? "with nothing to place"
                                 : "with the " + std::to_string(level.solution.size()) + " effector(s) of solvedEffectorPositions";
  if (!Started(run)) return Proof('B', Verdict::Fail, HowItEnded(run, options_.runSeconds), run);
  // Tested before the finish, so a run that got there with part of the solution missing does not
  // prove the solution.
  if (run.placementFailures > 0)
    return Proof('B', Verdict::Fail,
                 std::to_string(run.placementFailures) + " of the " + std::to_string(level.solution.size()) +
                     " records of solvedEffectorPositions could not be placed (content errors above); then " +
                     HowItEnded(run, options_.runSeconds),
                 run);
  if (run.finished()) return Proof('B', Verdict::Pass, "finished in " + Seconds(run.seconds) + " " + placed, run);
  // Stars play no part in this proof; only proof C asks for them.
  return Proof('B', Verdict::Fail, "not finished " + placed + ": " + HowItEnded(run, options_.runSeconds), run);
}

ProofResult LevelChecker::ProofC(const LevelFacts& level, const RunResult& run) const {
  if (!Started(run)) return Proof('C', Verdict::Fail, HowItEnded(run, options_.runSeconds), run);
  // The record count fits a run shared with B as well, because sharing requires equal placements.
  if (run.placementFailures > 0)
    return Proof('C', Verdict::Fail,
                 std::to_string(run.placementFailures) + " of the " + std::to_string(level.threeStars.size()) +
                     " records of threeStarEffectorPositions could not be placed (content errors above)",
                 run);
  // The finish is checked before the stars, so a run that took them all but never arrived still
  // fails; its star counts are given to show how far it got.
  if (!run.finished())
    return Proof('C', Verdict::Fail, "not finished: " + HowItEnded(run, options_.runSeconds) + "; " + StarCounts(run.stars), run);
  if (!run.allStars())
    return Proof('C', Verdict::Fail, "finished in " + Seconds(run.seconds) + ", but stars were missed: " + StarCounts(run.stars), run);
  return Proof('C', Verdict::Pass, "finished in " + Seconds(run.seconds) + " with every star: " + StarCounts(run.stars), run);
}

}  // namespace levelcheck
