#pragma once
// Anal: the analytics event of a finished level. No analytics service is linked into this build,
// so the event is written to the debug log as one line ("Event_FinishLevel level_id=.. level_time=..");
// the component in the main scene marks the service ready before the first frame.

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace game {

class Anal : public engine::Component {
 public:
  WOBBLE_COMPONENT(Anal)

  /// Makes the service ready (at once: the log needs no start-up).
  static void InitializeAnalytics();
  /// "Event_FinishLevel" with "level_id" and "level_time"; dropped with a warning before the
  /// service is ready.
  static void SendFinishLevelEvent(int levelID, int levelTime);
  static bool initialized() { return initialized_; }

  void Start() override;

  static void ResetStatics();

 private:
  static bool initialized_;
};

}  // namespace game
