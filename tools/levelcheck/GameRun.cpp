/*
 * Plays one level in a headless Application and reports how it went. Boot starts the application,
 * puts the setup's level files into Data's slots and attaches AutoPlay; Play then ticks until
 * AutoPlay has reported, a frame limit is reached or the application stops, and Result gathers the
 * figures. The log capture is split at bootLines_: errors before that mark are boot errors, later
 * ones run errors.
 */
#include "tools/levelcheck/GameRun.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/app/Application.h"
#include "engine/app/CommandLine.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/reflect/JsonText.h"
#include "game/GameTypes.h"
#include "game/core/Data.h"
#include "game/core/Globals.h"
#include "game/core/Level.h"

namespace levelcheck {

namespace {
// A level file is a few kilobytes; a bigger file on disk is no level.
constexpr std::uintmax_t kMaxLevelFileBytes = 16u << 20;
}  // namespace

// A kind of star the level does not have passes as 0 of 0.
bool RunResult::allStars() const {
  return stars.bigTaken == stars.big && stars.normalTaken == stars.normal && stars.secretTaken == stars.secret;
}

GameRun::GameRun(RunSetup setup) : setup_(std::move(setup)), dataFolder_("wobble_levelcheck_") {}

// The Application goes first: its shutdown may still log, into this run's capture.
GameRun::~GameRun() { app_.reset(); }

// Runs once. A later call only repeats the first answer, so a failed boot is not tried again.
bool GameRun::Boot() {
  if (booted_) return app_ != nullptr;
  booted_ = true;
  engine::CommandLineOptions options;
  options.headless = true;
  options.contentDir = setup_.contentDir;
  options.dataDir = dataFolder_.path().string();
  options.level = setup_.level;
  options.autoplay = setup_.level > 0;
  options.drawEveryFrame = setup_.drawEveryFrame;
  app_ = std::make_unique<engine::Application>(options, &game::RegisterGameTypes);
  if (!app_->Init()) {
    // Marked before the reset, so whatever the teardown logs falls after the boot lines.
    bootLines_ = log_.lines().size();
    app_.reset();
    return false;
  }
  // Done before the mark is taken, so a bad level file shows up among the boot errors, and before
  // the first tick, so the slots are filled when play begins.
  UseLevelFiles();
  bootLines_ = log_.lines().size();
  autoplay_ = game::AutoPlay::Attach(options);
  if (autoplay_) {
    autoplay_->placement = setup_.placement;
    autoplay_->choose = setup_.choose;
    autoplay_->printResult = false;
    autoplay_->quitWhenDone = false;
  }
  return true;
}

// The prefix alone decides: "levels/a.json" names content, "./levels/a.json" a file on disk.
bool IsFileOnDisk(const std::string& path) {
  return path.starts_with("/") || path.starts_with("./") || path.starts_with("../");
}

// Content paths come back unchanged. From the working directory /work, "./a/../b.json" becomes
// "/work/b.json"; if the absolute path cannot be had, the given one is only tidied.
std::string LevelFileName(const std::string& path) {
  if (!IsFileOnDisk(path)) return path;
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return (ec ? std::filesystem::path(path) : absolute).lexically_normal().generic_string();
}

namespace {

// A level file outside the content, read as the loader reads content files (JsonText's bounds)
// and built as a template known by its absolute path.
engine::GameObject* LoadFileOnDisk(const std::string& path) {
  const std::string name = LevelFileName(path);
  std::error_code ec;
  // The size is checked before anything is read into memory. When file_size fails it returns the
  // largest value of its type, so that case is refused here too.
  if (!std::filesystem::is_regular_file(name, ec) || std::filesystem::file_size(name, ec) > kMaxLevelFileBytes) {
    engine::Log::Error(name + ": not a level file that can be read");
    return nullptr;
  }
  std::ifstream in(name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json doc;
  std::string error;
  // A file that did not open skips the parser and leaves error empty, which is why the message
  // falls back to "cannot be read".
  if (!in || !engine::JsonText::Parse(text.str(), doc, error, /*allowComments=*/true)) {
    engine::Log::Error(name + ": not JSON: " + (error.empty() ? std::string("cannot be read") : error));
    return nullptr;
  }
  return engine::ContentLoader::BuildTemplate(doc, name);
}

}  // namespace

// A file that fails is logged and skipped, and the rest still load. Of two files with the same
// Level.id, the later one takes the slot.
void GameRun::UseLevelFiles() const {
  for (const std::string& file : setup_.levelFiles) {
    engine::GameObject* root = IsFileOnDisk(file) ? LoadFileOnDisk(file) : engine::ContentLoader::LoadPrefab(file);
    game::Level* level = root ? root->GetComponent<game::Level>() : nullptr;
    if (!level) {
      if (root) engine::Log::Error(LevelFileName(file) + ": " + root->name + ": has no Level component");
      continue;
    }
    if (!game::Data::main || level->id <= 0 || level->id >= game::Data::kLevelSlots) {
      engine::Log::Error(LevelFileName(file) + ": " + root->name + ": Level.id: " + std::to_string(level->id) +
                         " names no slot of Data.levels (1.." + std::to_string(game::Data::kLevelSlots - 1) + ")");
      continue;
    }
    auto& slots = game::Data::main->levels;
    // Grows the list just far enough: id 7 with 5 slots makes it 8 long, with slots 5 and 6 left
    // empty.
    if (static_cast<int>(slots.size()) <= level->id) slots.resize(static_cast<size_t>(level->id) + 1);
    slots[static_cast<size_t>(level->id)] = level;
  }
}

// Asks for at most three frames: the first, the first with a loaded level and the first after the
// run has started. The two flags keep the last two from repeating. Tick calls this before the
// application's own tick, so the request is in place for that frame.
void GameRun::ChooseDrawing() {
  if (!setup_.drawLevelFrames) return;
  bool draw = frames_ == 0;
  if (!levelShown_ && game::Level::current && game::Globals::gameState == game::State::gameLoaded)
    draw = levelShown_ = true;
  if (!runShown_ && autoplay_ && autoplay_->started()) draw = runShown_ = true;
  if (draw) app_->DrawNextFrame();
}

bool GameRun::Tick() {
  if (!app_) return false;
  ChooseDrawing();
  const bool goOn = app_->Tick();
  ++frames_;
  return goOn;
}

// Two limits apply in turn: startLimitFrames counts from the first tick until the run starts, then
// runLimitFrames counts from the start. A run started at frame 100 with a limit of 600 is given up
// at frame 700.
RunResult GameRun::Play() {
  if (!Boot()) return Result(RunOutcome::BootFailed);
  if (!autoplay_) return Result(RunOutcome::NeverStarted);
  int startFrame = -1;
  while (!autoplay_->reported()) {
    if (autoplay_->started() && startFrame < 0) startFrame = frames_;
    if (startFrame >= 0 && frames_ - startFrame >= setup_.runLimitFrames) {
      autoplay_->GiveUp();
      return Result(RunOutcome::TimedOut);
    }
    // Leaving the loop here or below is no verdict yet; the outcome is chosen after it from what
    // AutoPlay says.
    if (startFrame < 0 && frames_ >= setup_.startLimitFrames) break;
    if (!Tick()) break;
  }
  autoplay_->GiveUp();  // nothing when it has reported
  if (!autoplay_->started()) return Result(RunOutcome::NeverStarted);
  return Result(autoplay_->finished() ? RunOutcome::Finished : RunOutcome::Stopped);
}

// Parsing without exceptions turns an empty or broken result line into a value that is no object,
// so seconds then keeps its default.
RunResult GameRun::Result(RunOutcome outcome) const {
  RunResult r;
  r.outcome = outcome;
  if (autoplay_) {
    r.resultLine = autoplay_->resultLine();
    r.stars = autoplay_->tally();
    r.placementFailures = autoplay_->placementFailures();
    const nlohmann::json line = nlohmann::json::parse(r.resultLine, nullptr, false);
    if (line.is_object() && line.contains("time") && line["time"].is_number()) r.seconds = line["time"].get<float>();
  }
  r.bootErrors = BootErrors();
  r.runErrors = RunErrors();
  return r;
}

namespace {
// Covers from up to but not including to, cut off at the end of the log; warnings are left out.
std::vector<std::string> Errors(const std::vector<engine::LogLine>& lines, size_t from, size_t to) {
  std::vector<std::string> out;
  for (size_t i = from; i < to && i < lines.size(); ++i)
    if (lines[i].level == engine::LogLevel::Error) out.push_back(lines[i].text);
  return out;
}
}  // namespace

// Before Boot has run, every line counts as a boot line and RunErrors is empty, so no error
// appears in both lists.
std::vector<std::string> GameRun::BootErrors() const {
  return Errors(log_.lines(), 0, booted_ ? bootLines_ : log_.lines().size());
}

std::vector<std::string> GameRun::RunErrors() const {
  return booted_ ? Errors(log_.lines(), bootLines_, log_.lines().size()) : std::vector<std::string>{};
}

}  // namespace levelcheck
