/*
 * Turns a count of Update calls into a frame rate. Start opens a measuring window on the real-time
 * clock, and Update closes it once it has lasted longer than updateInterval, then opens the next.
 */
#include "game/toolkit/FPS.h"

#include <charconv>
#include <string>

#include "engine/core/Time.h"
#include "engine/ui/TextGraphic.h"

namespace game {

namespace {
// Two decimals with a '.' whatever the process locale says.
std::string TwoDecimals(float v) {
  char buf[48];
  const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2).ptr;
  return std::string(buf, end);
}
}  // namespace

void FPS::Reflect(engine::TypeBuilder<FPS>& t) {
  t.Field("updateInterval", &FPS::updateInterval).Limits(0.01, 3600).Field("text", &FPS::text);
}

void FPS::Start() {
  lastInterval_ = engine::Time::realtimeSinceStartup();
  frames_ = 0;
}

void FPS::Update() {
  ++frames_;
  const float now = engine::Time::realtimeSinceStartup();
  // The strict comparison keeps the divisor below above zero.
  if (now > lastInterval_ + updateInterval) {
    fps = static_cast<float>(frames_) / (now - lastInterval_);
    frames_ = 0;
    lastInterval_ = now;
  }
  if (engine::TextGraphic* label = text.get()) label->text = "Fps: " + TwoDecimals(fps);
}

}  // namespace game
