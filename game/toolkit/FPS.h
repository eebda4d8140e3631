#pragma once
// FPS: a diagnostic frame-rate label, not part of any screen. It counts frames and, once more
// than `updateInterval` seconds of real time have passed since the last measurement, sets `fps`
// to frames / elapsed and starts counting again. Every frame it shows "Fps: " and the value with
// two decimals in its label.

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class TextGraphic;
}

namespace game {

class FPS : public engine::Component {
 public:
  WOBBLE_COMPONENT(FPS)

  /// Seconds of real time per measurement.
  float updateInterval = 0.5f;
  /// Where the rate is written; nothing is shown without one.
  engine::Ref<engine::TextGraphic> text;
  /// Frames per second of the last measurement (0 before the first).
  float fps = 0;

  void Start() override;
  void Update() override;

 private:
  int frames_ = 0;
  float lastInterval_ = 0;
};

}  // namespace game
