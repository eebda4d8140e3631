#pragma once
// UI_LabelEasing: makes a UI element (panel, popup, button, caption) appear and disappear with an
// eased animation of its anchored position, scale and group opacity, on unscaled real time (so it
// plays while the game clock stands). A label may put a dimming full-screen background
// ("LabelHider") directly beneath itself that swallows clicks, may lift itself to the top of the
// canvas while shown, and may be closed with the back key (Escape): only the topmost shown label
// closes per key press.
//
// Every label that initialised is in `collection`; the shown ones are in `collectionShowed`,
// sorted by sibling index after every change (the last is the topmost). The main UI canvas is the
// scene object named "Canvas".
//
// Content binds the no-argument operations by their names ("Show", "Hide", "ShowHide",
// "ShowForced", "HideForced", "RestoreDeafultValues", "ActionBackgroundClick"), `SetActive` with a
// bool, and the delayed forms as "ShowDelayed", "HideDelayed", "ShowHideDelayed" with a number of
// seconds.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/reflect/Reflect.h"
#include "game/toolkit/Ease.h"

namespace engine {
class Canvas;
class CanvasGroup;
class Image;
class PointerDownTrigger;
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

class UI_LabelEasing : public engine::Component {
 public:
  WOBBLE_COMPONENT(UI_LabelEasing)

  /// When false every show and hide request is ignored.
  bool interactable = true;
  /// The state the label takes when it initialises itself before its first frame.
  bool startHided = true;
  /// Current logical state: true while hidden or hiding.
  bool isHided = false;
  /// While shown, the label is the last child of the canvas root (drawn over everything).
  bool alwaysOnTop = true;
  Easing::EaseFunction ShowFunction = Easing::EaseFunction::Linear;
  Easing::EaseFunction HideFunction = Easing::EaseFunction::Linear;
  /// Anchored position (canvas units) and scale (x, y; z is set to 0) when shown.
  engine::Vector2 showedPosition{};
  engine::Vector2 showedScale{};
  /// Group opacity when shown.
  float showedAlpha = 0;
  /// Seconds of real time.
  float showDuration = 1;
  engine::Vector2 hidedPosition{};
  engine::Vector2 hidedScale{};
  float hidedAlpha = 0;
  float hideDuration = 1;
  /// The authored targets, copied at initialisation, for RestoreDeafultValues.
  engine::Vector2 defaultShowedPosition{};
  engine::Vector2 defaultShowedScale{};
  engine::Vector2 defaultHidedPosition{};
  engine::Vector2 defaultHidedScale{};
  /// The back key may close this label.
  bool allowEscapeHide = true;
  /// Raised after the back key closed this label.
  engine::EventList OnEscapeDown;
  /// The object is deactivated when a hide animation ends.
  bool deactivateOnHided = true;
  /// Put a full-screen dimming background beneath the label (a modal popup).
  bool blockBackground = false;
  /// A press on that background hides the label.
  bool hideOnBackgroundClick = true;
  /// The background's colour while the label is shown.
  engine::Color tintColor{0.121f, 0.121f, 0.121f, 0.604f};
  /// Raised when the background is pressed.
  engine::EventList OnBackgroundClick;
  /// The label's own rectangle, found at initialisation.
  engine::Ref<engine::RectTransform> rectTransform;
  /// True while a show or hide animation runs.
  bool inProcess = false;

  /// Every label that initialised, in that order (destroyed ones read as null).
  static std::vector<engine::Ref<UI_LabelEasing>> collection;
  /// The labels shown now, by sibling index ascending; the last is the topmost.
  static std::vector<engine::Ref<UI_LabelEasing>> collectionShowed;
  /// Some label consumed the back key in this frame.
  static bool escPressed;

  /// One-time set-up; the show and hide operations call it first.
  void Init(bool hided);
  void Show();
  void Show(float delay);
  void Hide();
  void Hide(float delay);
  void ShowHide();
  /// Toggles the state and animates to it, starting after `delay` seconds of real time.
  void ShowHide(float delay);
  /// Jump to the end state at once, without animation.
  void ShowForced();
  void HideForced();
  /// True when a label is not hidden and, with isAllowedEscapeOnly, may be closed by the back key.
  static bool IsAnyLabelShowed(bool isAllowedEscapeOnly);
  void RestoreDeafultValues();
  /// Sets `interactable`.
  void SetActive(bool state);
  /// Raises OnBackgroundClick.
  void ActionBackgroundClick();

  void Start() override;
  /// The back key.
  void Update() override;
  /// Clears escPressed after every Update of the frame.
  void LateUpdate() override;
  /// An animation cut short by deactivation ends at its target values.
  void OnDisable() override;
  void OnDestroy() override;

  /// Empties the lists and clears escPressed (Engine::Reset).
  static void ResetStatics();

 private:
  engine::Routine ShowHideRoutine(float delay);
  /// Step 4 of the animation: activation, group flag, background and parent.
  void FinishAnimation();
  /// Snaps to the values of the current state.
  void ApplyTargetValues();
  void ApplyValues(engine::Vector2 position, engine::Vector3 scale, float alpha);
  void CreateBackground();
  /// Directly beneath the label in its parent, active, stretched.
  void PlaceBackgroundBeneath();
  void MoveToCanvasTop();
  void MoveToDefaultParent();
  void CloseByEscape();
  bool IsTopmostShown() const;
  static bool EscapeConsumedThisFrame();
  static void SortShowed();
  static void RemoveShowed(const UI_LabelEasing* label);
  static void AddShowed(UI_LabelEasing* label);

  engine::Ref<engine::RectTransform> rt_Background;
  engine::Ref<engine::PointerDownTrigger> trigger_Hider;
  engine::Ref<engine::Image> img_ScreenHider;
  engine::Ref<engine::Transform> defaultParent;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::RectTransform> rt_Canvas;
  engine::RoutineHandle cor_ShowHide;
  bool isInit = false;
  /// The frame escPressed was set in: a label that hides at once skips its LateUpdate, and the
  /// flag must not outlive its frame.
  static int64_t escFrame;
};

}  // namespace game
