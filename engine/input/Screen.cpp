/*
 * Keeps one shared record of the drawing area's size and the display's density. The getters read
 * it directly, because the setters replace unusable values on the way in: sizes stay at least 1
 * and both densities stay finite and positive. The record and its engine reset hook are both set
 * up the first time anything here is called.
 */
#include "engine/input/Screen.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace engine {

namespace {
constexpr float kDesktopDpi = 96.0f;
// Phones reach about 600 dpi; anything outside this range is a driver making it up.
constexpr float kMinPlausibleDpi = 50.0f;
constexpr float kMaxPlausibleDpi = 1000.0f;

struct ScreenState {
  int width = 1280, height = 720;
  float dpi = kDesktopDpi;
  float pixelsPerPoint = 1;
};

ScreenState& State() {
  static ScreenState state;
  // A function-local static is initialised once, so however often State() runs, a single reset
  // hook is registered.
  static const bool hooked = [] {
    Engine::Get().hooks.onReset.push_back([] { Screen::Reset(); });
    return true;
  }();
  (void)hooked;
  return state;
}
}  // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
float Screen::dpi() { return State().dpi; }
float Screen::pixelsPerPoint() { return State().pixelsPerPoint; }

void Screen::SetSize(int width, int height, float pixelsPerPoint) {
  ScreenState& s = State();
  s.width = std::max(width, 1);
  s.height = std::max(height, 1);
  // NaN, infinity, zero and negatives become 1, so callers can divide by this value.
  s.pixelsPerPoint = std::isfinite(pixelsPerPoint) && pixelsPerPoint > 0 ? pixelsPerPoint : 1.0f;
}

void Screen::SetDpi(float dpi) { State().dpi = ChooseDpi(dpi); }

float Screen::ChooseDpi(float reported) {
  // Both limits are inclusive: 50 and 1000 pass, while 0, 1200 or NaN give 96.
  return std::isfinite(reported) && reported >= kMinPlausibleDpi && reported <= kMaxPlausibleDpi ? reported
                                                                                                : kDesktopDpi;
}

float Screen::DisplayDpi(int displayIndex) {
  float diagonal = 0;
  if (SDL_GetDisplayDPI(displayIndex, &diagonal, nullptr, nullptr) != 0) return kDesktopDpi;
  return ChooseDpi(diagonal);
}

void Screen::Reset() { State() = ScreenState{}; }

}  // namespace engine
