/*
 * Records a finished level as a log line and as one JSON line appended to a file. Events are
 * dropped until InitializeAnalytics has run, and after a failed write only the log line remains.
 * Both flags are static and hold until ResetStatics.
 */
#include "game/services/Anal.h"

#include <nlohmann/json.hpp>

#include <string>

#include "engine/app/DataFolder.h"
#include "engine/core/Log.h"
#include "game/core/GameController.h"
#include "game/core/Star.h"

namespace game {

bool Anal::initialized_ = false;
bool Anal::fileFailed_ = false;

void Anal::Reflect(engine::TypeBuilder<Anal>& t) {}

void Anal::ResetStatics() {
  initialized_ = false;
  fileFailed_ = false;
}

void Anal::Start() { InitializeAnalytics(); }

void Anal::InitializeAnalytics() {
  if (initialized_) return;
  initialized_ = true;
  engine::Log::Info("Analytics initialized (events go to the log and to " + std::string(kEventFile) + ")");
}

std::string Anal::FinishLevelLine(int levelID, int levelTime) {
  // The counters read below are static, so they are recounted first to match the stars at this
  // moment.
  Star::CountStars();
  const bool solveUsed = GameController::main && GameController::main->solveUsed();
  // Each star kind becomes a two-element array, taken first: 2 of 3 big stars give "big":[2,3].
  // dump() without an indent adds no line breaks, so an event stays on one line.
  const nlohmann::json line = {
      {"event", "Event_FinishLevel"},
      {"level_id", levelID},
      {"level_time", levelTime},
      {"stars",
       {{"big", {Star::countBigTaken, Star::countBig}},
        {"normal", {Star::countNormalTaken, Star::countNormal}},
        {"secret", {Star::countSecretTaken, Star::countSecret}}}},
      {"solveUsed", solveUsed},
  };
  return line.dump() + "\n";
}

void Anal::SendFinishLevelEvent(int levelID, int levelTime) {
  if (!initialized_) {
    engine::Log::Warning("Analytics not initialized, cannot send event!");
    return;
  }
  engine::Log::Info("Event_FinishLevel level_id=" + std::to_string(levelID) + " level_time=" + std::to_string(levelTime));
  if (fileFailed_) return;
  if (!engine::DataFolder::AppendText(kEventFile, FinishLevelLine(levelID, levelTime))) {
    // The data folder said why; one line is enough for the whole run.
    fileFailed_ = true;
    engine::Log::Warning(std::string("Analytics: ") + kEventFile + " is not written for the rest of this run");
  }
}

}  // namespace game
