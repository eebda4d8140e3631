#pragma once
// Screen: the size of the drawing area in pixels and the display's dots per inch. The app sets
// them from the window (and on every resize); headless runs keep the defaults or set their own.
// Engine::Reset restores the defaults: 1280 x 720 pixels, 96 dpi, one pixel per window point.

namespace engine {

class Screen {
 public:
  static int width();
  static int height();
  static float dpi();
  /// Pixels per window coordinate unit; above 1 on high-density displays, where SDL reports
  /// mouse positions in points.
  static float pixelsPerPoint();

  /// Sizes below 1 pixel are taken as 1.
  static void SetSize(int width, int height, float pixelsPerPoint = 1.0f);
  /// Takes `dpi` through ChooseDpi.
  static void SetDpi(float dpi);
  /// A reported DPI if it is plausible for a real screen, else 96 (the desktop convention):
  /// X11 often reports nothing or nonsense.
  static float ChooseDpi(float reported);
  /// The DPI SDL reports for a display, through ChooseDpi.
  static float DisplayDpi(int displayIndex = 0);

  static void Reset();
};

}  // namespace engine
