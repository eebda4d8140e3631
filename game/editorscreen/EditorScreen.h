#pragma once
// EditorScreen: the level editor, reached from the main menu ("Editor") and from "My levels".
// The level is drawn as the game draws it (EditorPreview), framed in the part of the window the
// controls leave free; a toolbar at the top (back, undo, redo, grid snap, delete, duplicate,
// save, test, record solution, check), a palette of every world object and the bar's contents
// at the bottom, and a line naming the selection and the level's first problem. Every edit goes
// through LevelEditor (one undoable step each, a drag one step), so the screen only turns
// pointer, touch and keys into its calls:
//   press on an object: select and drag it; on a point of the selected outline or polyline:
//   drag the point; on an edge of it: insert a point there and drag it; right press on a
//   point: remove it; the green handle turns, the blue one scales; two fingers turn and scale
//   the selection; a palette button arms a kind, the next press in the level places it.
//   Ctrl+Z undo, Ctrl+Y (or Ctrl+Shift+Z) redo, Delete remove, Ctrl+D duplicate, Ctrl+S save,
//   G grid snap, Q / E turn by 15 degrees, F2 rename, F fit, Escape back.
// The view pans and zooms: the wheel zooms about the pointer, a middle drag or Space with a
// drag pans, two fingers pan and pinch when nothing is selected; "Fit" (F) goes back to the
// level's designed view. Picking, handles and snapping work in the view's world units, the
// pick radius in the screen's. Renaming is a file operation (PlayerLevelStore::Rename), not an
// undo step: a level never saved is saved under the new name.
// "Test" plays the level as a player would and comes back with the same selection and view;
// a run that finished with every big star (or every star) can then be recorded as the
// solution. "Check" runs the level checker in the background with a progress bar and shows a
// line per proof. Saving writes to the player's levels (PlayerLevelStore); a level with
// problems is saved as a draft, and leaving the editor saves what changed.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"
#include "game/editor/LevelCheckJob.h"
#include "game/editor/LevelEditor.h"
#include "game/editor/PlayerLevelStore.h"
#include "game/editorscreen/EditorDialog.h"
#include "game/editorscreen/EditorOverlay.h"
#include "game/editorscreen/EditorPreview.h"
#include "game/editorscreen/EditorTestRun.h"

namespace engine {
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class MenuButton;
class MyLevelsScreen;
class UIShape;

class EditorScreen : public engine::Component {
 public:
  WOBBLE_COMPONENT(EditorScreen)

  static engine::Ref<EditorScreen> main;

  /// The "My levels" screen a play from its list returns to (content).
  engine::Ref<MyLevelsScreen> myLevels;

  /// Palette entries: the kinds of world objects, in the order shown.
  static const std::vector<EditorKind>& PaletteKinds();

  // ---- opening and leaving ----
  /// A new, empty level.
  void OpenNew();
  /// A player level of the store; false (message on My levels) when it cannot be read.
  bool OpenFile(const std::string& fileName, std::string& error);
  /// A shipped level as a copy (saved among the player's levels, never over the shipped file).
  bool OpenShippedCopy(int levelId, std::string& error);
  /// Plays a player level at once and comes back to My levels.
  bool PlayFile(const std::string& fileName, std::string& error);
  /// Saves what changed and goes back to the main menu.
  void Back();

  // ---- the toolbar ----
  void Undo();
  void Redo();
  void ToggleSnap();
  void DeleteSelected();
  void DuplicateSelected();
  /// Writes the level into the player's levels (as a draft when it has problems).
  bool Save();
  /// Save for a button (events call methods without a result).
  void SaveFromButton() { Save(); }
  void Test();
  void RecordSolution();
  void Check();
  void CloseCheck();
  /// Asks for a new name for the level (the file is renamed at once).
  void Rename();
  /// The rename as the dialog's OK does it: "" when done, else the reason shown.
  std::string RenameTo(const std::string& typed);
  /// Back to the level's designed view.
  void Fit();
  /// Zooms by `factor` keeping the world point under `screen` where it is.
  void ZoomAt(engine::Vector2 screen, float factor);
  /// Moves the view so the level moves by `pixels` on the screen.
  void PanBy(engine::Vector2 pixels);
  /// Arms a palette kind: the next press in the level places one there.
  void Arm(EditorKind kind);
  /// The bar editor: which effector kind it shows, and its count.
  void CycleBarKind(int step);
  void ChangeBarCount(int step);

  // ---- state (tests and the screen's own lines) ----
  LevelEditor& editor() { return editor_; }
  const std::string& fileName() const { return fileName_; }
  /// The level's name as the title shows it.
  const std::string& levelName() const { return baseName_; }
  /// The view: 1 and (0, 0) at the designed view; the world point at the level band's centre.
  float zoom() const { return zoom_; }
  EditorPoint viewCentre() const { return {pan_.x, pan_.y}; }
  EditorDialog& dialog() { return dialog_; }
  const std::string& message() const { return message_; }
  bool open() const { return open_; }
  bool testing() const { return testRun_.active(); }
  bool checkShown() const;
  const LevelCheckJob& checkJob() const { return check_; }
  const EditorRunOutcome& lastRun() const { return lastRun_; }
  std::optional<EditorKind> armed() const { return armed_; }
  Effector::Type barKind() const { return barKind_; }
  /// The world point under a screen point, and back, with the editor's framing.
  engine::Vector2 WorldOf(engine::Vector2 screen) const;
  engine::Vector2 ScreenOf(EditorPoint world) const;
  /// The button of the toolbar or palette named `name` ("Undo", "Palette_Rock").
  MenuButton* ButtonNamed(const std::string& name) const;

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  static void ResetStatics();

 private:
  enum class Drag { None, Move, Rotate, Scale, Point, Pinch, Pan, ViewPinch };

  void Build();
  void Layout();
  void Enter();
  void Leave();
  void ShowControls(bool shown);
  void OpenDocument(EditorDocument document, std::string fileName, std::string baseName);
  void FrameCamera();
  void RestoreCamera();
  void Changed();
  void RefreshTexts();
  void Say(std::string text);
  bool OverControls(engine::Vector2 screen) const;

  void PointerInput();
  void PointerDown(engine::Vector2 screen, bool right);
  void PointerDrag(engine::Vector2 screen);
  void PointerUp();
  void TouchInput();
  bool ViewInput();
  void ViewPinch();
  /// The pan kept within reach, and the camera set to the view.
  void Reframe();
  void KeyInput();
  void UpdateCheck();
  void UpdateTestRun();
  void ShowCheckResult();

  LevelEditor editor_;
  PlayerLevelStore store_{""};
  EditorPreview preview_;
  EditorOverlay overlay_;
  EditorTestRun testRun_;
  EditorDialog dialog_;
  LevelCheckJob check_;
  EditorRunOutcome lastRun_;
  bool returnToMyLevels_ = false;

  std::string fileName_;
  std::string baseName_;
  std::string message_;
  std::vector<EditorProblem> problems_;
  bool open_ = false;
  bool built_ = false;
  bool rebuild_ = false;
  int framesSinceBuild_ = 0;
  std::optional<EditorKind> armed_;
  Effector::Type barKind_ = Effector::Type::Impulse;

  // The pointer's drag.
  Drag drag_ = Drag::None;
  int point_ = -1;
  engine::Vector2 dragStartWorld_;
  EditorPoint startPosition_;
  EditorPoint startPivot_;
  double startAngle_ = 0;
  EditorPoint startScale_;
  float pinchDistance_ = 0, pinchAngle_ = 0;
  engine::Vector2 pinchMiddle_;
  engine::Vector2 panFrom_;
  float startZoom_ = 1;
  engine::Vector2 startPan_;

  // The view over the designed framing.
  float zoom_ = 1;
  engine::Vector2 pan_;
  float fittedPixelsPerUnit_ = 1;
  engine::Vector2 bandCentre_;

  // The camera as the menus had it.
  float cameraSize_ = 5, cameraMinHalfWidth_ = 0;
  engine::Vector3 cameraPosition_;
  engine::Vector2 framedFor_{-1, -1};
  engine::Vector2 canvasFor_{-1, -1};

  // Controls, under one child that comes and goes with the screen.
  engine::Ref<engine::RectTransform> panel_;
  engine::Ref<engine::RectTransform> top_;
  engine::Ref<engine::RectTransform> bottom_;
  engine::Ref<engine::RectTransform> infoPanel_;
  engine::Ref<engine::Text> info_;
  std::vector<engine::Ref<MenuButton>> toolbar_;
  std::vector<engine::Ref<MenuButton>> palette_;
  engine::Ref<MenuButton> snapButton_;
  engine::Ref<MenuButton> recordButton_;
  engine::Ref<MenuButton> barKindButton_;
  engine::Ref<engine::RectTransform> checkPanel_;
  engine::Ref<engine::Text> checkTitle_;
  engine::Ref<engine::Text> checkLines_;
  engine::Ref<UIShape> checkBar_;
  engine::Ref<MenuButton> checkClose_;
};

}  // namespace game
