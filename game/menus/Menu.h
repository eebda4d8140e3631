#pragma once
// Menu: the single component that owns the UI screens and the player's progress.
//
// Screens are objects on the canvas, each with a CanvasGroup and a rectangle. They come and go
// with a short scale-and-fade on real time (ShowScreen, HideScreen); the fader covers and
// uncovers the whole view between levels; the camera glides between the main menu (0, 0, -10)
// and the level-select area (-24, 0, -10); ToMainMenu tears a level down behind the cover; the
// Escape key (the phone's back key) moves back one screen; the screens laid out at the canvas's
// reference width are scaled to the canvas width.
//
// It also keeps the progress file and the three settings, refreshes the level-select buttons,
// plays the finish screen's sequence, blends the colour schemes and builds the in-game effector
// bar with the curve that traces its top edge.
//
// Units: real-time seconds for screens and the fader, frame-clock seconds for the camera and the
// finish screen (the game never scales time, so both run at the same rate). The bar's offsets
// are in the container's units; the curve's keys are screen pixels (origin bottom-left, as the
// pointer), rebuilt whenever the container moves, so a drop below the bar is told at every
// window size.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/reflect/Reflect.h"
#include "game/core/ProgressData.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Graphic;
class Image;
class Material;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

class ButtonEffector;
class Level;
class LevelButton;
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

  /// Where the camera stands for the main menu and for the level select.
  static constexpr engine::Vector3 kMainCameraPosition{0, 0, -10};
  static constexpr engine::Vector3 kLevelsCameraPosition{-24, 0, -10};

  // ---- screens (content) ----
  /// Full-view cover; its material's "_Slide" goes 0 (open) -> 1 (covered) -> 2 (open again).
  engine::Ref<engine::Image> img_Fader;
  /// The scenery behind the main menu, hidden while a level is shown.
  engine::Ref<engine::GameObject> menuScene;
  engine::Ref<engine::GameObject> scr_Main;
  engine::Ref<engine::GameObject> scr_Game;
  engine::Ref<engine::GameObject> scr_Levels;
  engine::Ref<engine::GameObject> scr_Settings;
  engine::Ref<engine::GameObject> scr_Finish;
  engine::Ref<engine::GameObject> scr_Exit;
  engine::Ref<engine::GameObject> scr_GameComplete;
  /// The tutorial hints, under one overlay object: [0] at load, [1] over the first bar button,
  /// [2] while dragging, [3] over the Start button (level 1); [4] beside an effector's rotation
  /// ring (levels 2 and 3, with [1] and [3]; RingTutorial).
  std::vector<engine::Ref<engine::GameObject>> instructions;
  /// Screens laid out at the reference width, scaled to the canvas before the first frame.
  std::vector<engine::Ref<engine::RectTransform>> scrTransformsForAspectScale;
  /// The game screen's buttons.
  engine::Ref<MenuButton> mBtn_StartGame;
  engine::Ref<MenuButton> mBtn_BackToMenu;
  engine::Ref<MenuButton> mBtn_ClearTrail;
  /// The hint shown during a run.
  engine::Ref<engine::GameObject> tapAnywhere;
  /// The settings toggles (two states: 0 off, 1 on).
  engine::Ref<MenuButton> mBtn_SettingsSound;
  engine::Ref<MenuButton> mBtn_SettingsMusic;
  engine::Ref<MenuButton> mBtn_SettingsTooltips;
  /// "Level 7" on the game screen.
  engine::Ref<engine::Text> txt_LevelName;

  // ---- level select (content) ----
  /// By level id; slot 0 stays empty.
  std::vector<engine::Ref<LevelButton>> levelButtons;
  /// The level select's line on the best-run badges; shown while any level has a best run.
  engine::Ref<engine::GameObject> txt_BestRunHint;

  // ---- finish screen (content) ----
  engine::Ref<engine::Graphic> img_Finish_TintBackground;
  engine::Ref<engine::Graphic> img_Finish_MainBackground;
  engine::Ref<engine::RectTransform> rt_Finish_InfoContainer;
  engine::Ref<engine::RectTransform> rt_Finish_StarsContainer;
  engine::Ref<engine::RectTransform> rt_Finish_ButtonsContainer;
  /// The big, normal and secret star of the row.
  engine::Ref<engine::Graphic> finish_Star1;
  engine::Ref<engine::Graphic> finish_Star2;
  engine::Ref<engine::Graphic> finish_Star3;
  /// The counters, "taken/total" (written by the finish).
  engine::Ref<engine::Text> txt_finish_StarsBigCount;
  engine::Ref<engine::Text> txt_finish_StarsNormalCount;
  engine::Ref<engine::Text> txt_finish_StarsSecretCount;
  /// Authored; not changed by the game.
  engine::Ref<engine::Text> txt_Finish_LevelComplete;
  /// The finish screen's "Next" button, and the line shown in its place when no level follows
  /// yet (content).
  engine::Ref<MenuButton> mBtn_Finish_Next;
  engine::Ref<engine::Text> txt_Finish_LastLevel;
  /// The run's time and the level's best (FinishTime; written by the finish).
  engine::Ref<engine::Text> txt_Finish_Time;

  // ---- effector bar ----
  /// The buttons of the current level in bar order; empty when no level is shown.
  std::vector<engine::Ref<ButtonEffector>> effectorButtons;
  /// Parent of the buttons; its position is the origin of the layout.
  engine::Ref<engine::RectTransform> effectorButtons_Container;
  /// The bar's top edge: screen x -> screen y, pixels.
  engine::AnimationCurve effectorButtons_Curve;
  /// The game screen's other controls: a drop over them goes back to the bar.
  std::vector<engine::Ref<engine::RectTransform>> rectTransformsGameScreen;

  // ---- colour schemes (content) ----
  /// By level id.
  std::vector<ColorScheme> colorSchemes;
  /// Every material that follows the scheme; the first is where the colours on screen are read.
  std::vector<std::shared_ptr<engine::Material>> colorSchemeMaterials;

  // ---- progress ----
  ProgressData progressData;

  // ---- running routines (the one of each purpose started last) ----
  engine::RoutineHandle cor_HideScreen;
  engine::RoutineHandle cor_ShowScreen;
  engine::RoutineHandle cor_ToMainMenu;
  engine::RoutineHandle cor_SwitchScreen;
  engine::RoutineHandle cor_ColorScheme;
  engine::RoutineHandle cor_ShowFinish;
  engine::RoutineHandle cor_ShowStars;

  // ---- screens and navigation ----
  /// Scales a screen in from 1.5 times its size while it fades in, over 0.25 s after `delay`;
  /// it takes no input until it has settled.
  void ShowScreen(engine::GameObject* screen, float delay);
  /// With the default delay of 0.05 s (the form buttons bind).
  void ShowScreen(engine::GameObject* screen) { ShowScreen(screen, 0.05f); }
  /// Grows it to 1.5 times its size while it fades out, then deactivates it, ready to be shown
  /// again.
  void HideScreen(engine::GameObject* screen, float delay);
  /// At once (the form buttons bind).
  void HideScreen(engine::GameObject* screen) { HideScreen(screen, 0); }
  /// Main menu to level select, with the camera's glide.
  void ShowLevelsScreen();
  /// Level select or settings back to the main menu, with the camera's glide.
  void ShowMainScreen();
  /// Cover the view, switch to `screen` (the main, game, levels or finish screen), uncover.
  void SwitchScreenWithFader(engine::GameObject* screen);
  /// Moves the main camera to `position` in 1/3 s.
  void SetCameraPosition(engine::Vector3 position);
  /// Leaves the level (or the game-complete screen) for the main menu behind the cover.
  void ToMainMenu();
  /// Finish and level-select screens hidden, game screen and Start button shown, run hint hidden.
  void ResetGameButtons();
  /// Cover the view: "_Slide" 0 -> 1 over `duration` real seconds after `delay`.
  engine::Routine ScreenFadeIn_Coroutine(float duration, float delay);
  /// Uncover it: "_Slide" 1 -> 2, then the fader is hidden.
  engine::Routine ScreenFadeOut_Coroutine(float duration, float delay);
  void OpenURL(std::string url);
  void QuitGame();
  /// A show, hide, fade or camera glide is running: Escape is ignored.
  bool escapeLocked() const { return escLocked; }

  // ---- level select ----
  /// Every button's stars from the progress, and its lock from the button before it.
  void UpdateLevelButtons();

  // ---- finish screen ----
  /// Opens the finish screen and starts its sequence; the sequence's first step runs inside
  /// this call, so it sees the level's star flags from before this finish.
  void ShowFinishScreen();
  engine::Routine ShowFinishScreen_Coroutine(float delay);
  engine::Routine AnimateStars_Coroutine(float delay);

  // ---- effector bar ----
  /// Builds the bar of `level`: one "Button_Effector" per entry of its effector list, along the
  /// bar's curve, with counts and tooltips, and the curve of the bar's top edge.
  void FillEffectorButtons(Level* level);
  /// Destroys the bar's buttons and forgets them and the bar's curve.
  void ClearEffectorButtons();
  /// Both tangents of every key from its neighbours (the first key flat).
  static void SmoothCurveRuntime(engine::AnimationCurve& curve);

  // ---- colour schemes ----
  /// The scheme of `id`, or an all-zero scheme when the table is shorter.
  ColorScheme SchemeOf(int id) const;
  /// Blends every scheme material to `scheme` over one real second.
  void SetColorScheme(const ColorScheme& scheme);
  void SetColorSchemeImmediately(const ColorScheme& scheme);
  /// The colour darkened for the "_ColorDark" parameters (saturation -0.1, value -0.3).
  static engine::Color Darken(const engine::Color& color);

  // ---- progress and settings ----
  /// The progress in "savedata.json"; none when there is no usable file.
  std::optional<ProgressData> LoadScores();
  /// Writes `progressData`. False (logged) when the file could not be written; the flags stay
  /// in memory and the next finish writes them again.
  bool SaveScores();
  /// progressData from the file (or empty), then Globals::levelProgress.
  void LoadProgress();
  /// The toggles write their new state into Globals, apply it and store the settings.
  void ChangeSettingsSound();
  void ChangeSettingsMusic();
  /// Takes effect at the next level load.
  void ChangeSettingsTooltips();
  /// Stores the three settings from Globals.
  void SaveSettings();
  /// Puts the three toggles in the states of the Globals fields, without saving.
  void InitSettingsIcons();

  void Awake() override;
  void Start() override;
  /// Escape, and keeping the screens and the bar's curve in step with the window's size.
  void Update() override;
  void OnDestroy() override;

  /// Forgets the instance (Engine::Reset).
  static void ResetStatics();

 private:
  engine::Routine ShowScreen_Coroutine(engine::Ref<engine::GameObject> screen, float delay);
  engine::Routine HideScreen_Coroutine(engine::Ref<engine::GameObject> screen, float delay);
  engine::Routine SwitchScreen_Coroutine(engine::Ref<engine::GameObject> screen);
  /// The glide between the main menu and the level select; `half` is shown half-way.
  engine::Routine MenuCamera_Coroutine(engine::Vector3 target, engine::Ref<engine::GameObject> half);
  engine::Routine CameraMove_Coroutine(engine::Vector3 target);
  engine::Routine ToMainMenu_Coroutine();
  engine::Routine SetColorScheme_Coroutine(ColorScheme scheme);

  void EscapeKey();
  /// Scales the screens to the canvas when its size changed since the last time.
  void ApplyAspectScale();
  /// Rebuilds the curve's keys from the bar's layout when the container moved.
  void RefreshEffectorCurve();
  void RebuildEffectorCurve();
  /// Lifts each button of the filled bar that, with its count, would reach below the game
  /// screen's bottom edge just onto it; the content places the container for a short bar,
  /// which the sag of a long one would take below that edge.
  void LiftBarIntoView();
  void WriteScheme(const engine::Color& top, const engine::Color& bottom);
  void SetFaderSlide(float slide);
  void FinishScreenFrame(float t);
  void ShowFinishNextOrLastLevel();
  static engine::CanvasGroup* GroupOf(engine::GameObject* screen);
  static bool IsActive(const engine::Ref<engine::GameObject>& object);
  static void SetObjectActive(const engine::Ref<engine::GameObject>& object, bool active);
  static void SetObjectActive(const engine::Ref<MenuButton>& button, bool active);

  bool escLocked = false;
  // The finish screen's level and the flags it had before the finish.
  int finishLevelId_ = 0;
  bool finishStarredNormal_ = false, finishStarredSecret_ = false;
  bool finishStarsStarted_ = false;
  // The bar's key offsets inside the container (the last one is the closing key, whose value is
  // fixed), and the container's placement the keys were made with.
  std::vector<engine::Vector2> barKeyOffsets_;
  float barClosingValue_ = -1;
  uint64_t barContainerVersion_ = 0;
  engine::Vector2 aspectAppliedFor_{-1, -1};
};

}  // namespace game
