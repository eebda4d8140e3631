#pragma once
// Globals: the process-wide state every part of the game reads: the game state, the progress
// counters, the three settings and the UI canvas lookups. The component in the main scene fills
// them: at creation it finds the canvas and enters the menu state; before the first frame (when
// Menu and MusicPlayer exist) it reads the last finished level and the settings from the
// key-value store and applies them.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"
#include "game/core/State.h"

namespace engine {
class Canvas;
class CanvasScaler;
class RectTransform;
}  // namespace engine

namespace game {

class Globals : public engine::Component {
 public:
  WOBBLE_COMPONENT(Globals)

  /// The canvas of the object named "Canvas", its rectangle (the screen in canvas units) and
  /// its scaler; null when the scene has no such object.
  static engine::Ref<engine::Canvas> canvas;
  static engine::Ref<engine::RectTransform> rt_Canvas;
  static engine::Ref<engine::CanvasScaler> canvasScaler;

  /// Id of the level finished most recently (stored as "LastFinishedLevel").
  static int lastFinishedLevel;
  /// Highest n such that levels 1..n are all finished.
  static int levelProgress;
  /// One of the State values.
  static int gameState;
  /// 1 on, 0 off; a value above 0 counts as on.
  static int settings_Sound;
  static int settings_Music;
  static int settings_Tooltips;
  /// The editor is playing a level under test (EditorPlaytest): a finish is not saved into the
  /// player's progress.
  static bool testingLevel;

  void Awake() override;
  void Start() override;

  /// Back to the values of a fresh start (Engine::Reset).
  static void ResetStatics();

 private:
  static void FindCanvas();
  static void LoadStoredValues();
  static void ApplySettings();
};

}  // namespace game
