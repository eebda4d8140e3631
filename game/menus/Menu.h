#pragma once
// Menu: the single component that owns the UI screens and the player's progress. This version
// holds what the level lifecycle drives: the game screen and its Start, back and clear-trail
// buttons, the fader that covers the view between levels, the colour-scheme blend, the level
// label, the finish screen's counters, the tutorial hints, the progress file read at start and
// written at every finish, and the three settings. The screen animations, the level select, the
// finish screen's sequence and the effector bar's buttons come with the menus issue.

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/reflect/Reflect.h"
#include "game/core/ProgressData.h"

namespace engine {
class GameObject;
class Image;
class Material;
class Text;
class Transform;
}  // namespace engine

namespace game {

class Level;
class MenuButton;

/// The top and bottom colours of a level's background gradient.
struct ColorScheme {
  engine::Color gradientTop{0, 0, 0, 0};
  engine::Color gradientBottom{0, 0, 0, 0};
  /// Carried by the records; no material reads it.
  engine::Color levelShape{0, 0, 0, 0};
  static void Reflect(engine::TypeBuilder<ColorScheme>& t);
};

class Menu : public engine::Component {
 public:
  WOBBLE_COMPONENT(Menu)

  static engine::Ref<Menu> main;

  // ---- screens (content) ----
  /// Full-view cover; its material's "_Slide" goes 0 (open) -> 1 (covered) -> 2 (open again).
  engine::Ref<engine::Image> img_Fader;
  /// The scenery behind the main menu, hidden while a level is shown.
  engine::Ref<engine::GameObject> menuScene;
  engine::Ref<engine::GameObject> scr_Main;
  engine::Ref<engine::GameObject> scr_Game;
  engine::Ref<engine::GameObject> scr_Levels;
  engine::Ref<engine::GameObject> scr_Finish;
  /// The four tutorial hints of level 1, under one overlay object.
  std::vector<engine::Ref<engine::GameObject>> instructions;
  /// The game screen's buttons.
  engine::Ref<MenuButton> mBtn_StartGame;
  engine::Ref<MenuButton> mBtn_BackToMenu;
  engine::Ref<MenuButton> mBtn_ClearTrail;
  /// The settings toggles (two states: 0 off, 1 on).
  engine::Ref<MenuButton> mBtn_SettingsSound;
  engine::Ref<MenuButton> mBtn_SettingsMusic;
  engine::Ref<MenuButton> mBtn_SettingsTooltips;
  /// The hint shown during a run.
  engine::Ref<engine::GameObject> tapAnywhere;
  /// "Level 7" on the game screen.
  engine::Ref<engine::Text> txt_LevelName;
  /// The finish screen's counters, "taken/total".
  engine::Ref<engine::Text> txt_finish_StarsBigCount;
  engine::Ref<engine::Text> txt_finish_StarsNormalCount;
  engine::Ref<engine::Text> txt_finish_StarsSecretCount;
  /// Parent of the effector bar's buttons.
  engine::Ref<engine::Transform> effectorButtons_Container;

  // ---- colour schemes (content) ----
  /// By level id.
  std::vector<ColorScheme> colorSchemes;
  /// Every material that follows the scheme; the first is where the colours on screen are read.
  std::vector<std::shared_ptr<engine::Material>> colorSchemeMaterials;

  // ---- progress ----
  ProgressData progressData;

  // ---- running routines ----
  engine::RoutineHandle cor_ColorScheme;
  /// The finish screen's star animation (comes with the menus issue; never running yet).
  engine::RoutineHandle cor_ShowStars;

  // ---- the level lifecycle's operations ----
  /// Builds the effector bar of `level` (no buttons in this version).
  void FillEffectorButtons(Level* level);
  /// Finish and level-select screens hidden, game screen and Start button shown, run hint hidden.
  void ResetGameButtons();
  /// Cover the view: "_Slide" 0 -> 1 over `duration` real seconds after `delay`.
  engine::Routine ScreenFadeIn_Coroutine(float duration, float delay);
  /// Uncover it: "_Slide" 1 -> 2, then the fader is hidden.
  engine::Routine ScreenFadeOut_Coroutine(float duration, float delay);
  /// The scheme of `id`, or an all-zero scheme when the table is shorter.
  ColorScheme SchemeOf(int id) const;
  /// Blends every scheme material to `scheme` over one real second.
  void SetColorScheme(const ColorScheme& scheme);
  void SetColorSchemeImmediately(const ColorScheme& scheme);
  /// Shows the finish screen (its animated sequence comes with the menus issue).
  void ShowFinishScreen();
  /// No level buttons exist yet; kept so the finish and the start follow the real order.
  void UpdateLevelButtons();

  // ---- progress and settings ----
  /// The progress in "savedata.json"; none when there is no usable file.
  std::optional<ProgressData> LoadScores();
  /// Writes `progressData`. False (logged) when the file could not be written; the flags stay
  /// in memory and the next finish writes them again.
  bool SaveScores();
  /// The toggles write their new state into Globals, apply it and store the settings.
  void ChangeSettingsSound();
  void ChangeSettingsMusic();
  /// Takes effect at the next level load.
  void ChangeSettingsTooltips();
  /// Stores the three settings from Globals.
  void SaveSettings();
  /// Puts the three toggles in the states of the Globals fields, without saving.
  void InitSettingsIcons();
  /// progressData from the file (or empty), then Globals::levelProgress.
  void LoadProgress();

  /// The colour darkened for the "_ColorDark" parameters (saturation -0.1, value -0.3).
  static engine::Color Darken(const engine::Color& color);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  /// Forgets the instance (Engine::Reset).
  static void ResetStatics();

 private:
  engine::Routine SetColorScheme_Coroutine(ColorScheme scheme);
  void WriteScheme(const engine::Color& top, const engine::Color& bottom);
  void SetFaderSlide(float slide);
  static void SetObjectActive(const engine::Ref<engine::GameObject>& object, bool active);
  static void SetObjectActive(const engine::Ref<MenuButton>& button, bool active);
};

}  // namespace game
