#pragma once
// Anal: the analytics event of a finished level. No analytics network is linked into this build:
// the event "Event_FinishLevel" (level_id, level_time) is written to the debug log, and as one
// JSON line to "analytics.jsonl" in the data folder with the stars taken and whether the
// solution reveal was used on this visit, so a level designer can see where players struggle.
// Nothing leaves the machine. The component in the main scene makes the service ready before the
// first frame. A failed write is logged once; the run goes on without the file.

#include <string>

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace game {

class Anal : public engine::Component {
 public:
  WOBBLE_COMPONENT(Anal)

  /// The local event log in the data folder.
  static constexpr const char* kEventFile = "analytics.jsonl";

  /// Makes the service ready (at once: the log needs no start-up).
  static void InitializeAnalytics();
  /// "Event_FinishLevel" with "level_id" and "level_time"; dropped with a warning before the
  /// service is ready.
  static void SendFinishLevelEvent(int levelID, int levelTime);
  static bool initialized() { return initialized_; }
  /// The JSON line of a finished level, from the star counters and the controller's reveal flag.
  static std::string FinishLevelLine(int levelID, int levelTime);

  void Start() override;

  static void ResetStatics();

 private:
  static bool initialized_;
  static bool fileFailed_;
};

}  // namespace game
