#include "game/services/Anal.h"

#include <string>

#include "engine/core/Log.h"

namespace game {

bool Anal::initialized_ = false;

void Anal::Reflect(engine::TypeBuilder<Anal>& t) {}

void Anal::ResetStatics() { initialized_ = false; }

void Anal::Start() { InitializeAnalytics(); }

void Anal::InitializeAnalytics() {
  if (initialized_) return;
  initialized_ = true;
  engine::Log::Info("Analytics initialized (events go to the log)");
}

void Anal::SendFinishLevelEvent(int levelID, int levelTime) {
  if (!initialized_) {
    engine::Log::Warning("Analytics not initialized, cannot send event!");
    return;
  }
  engine::Log::Info("Event_FinishLevel level_id=" + std::to_string(levelID) + " level_time=" + std::to_string(levelTime));
}

}  // namespace game
