#pragma once
// MenuButton: the game's own UI button. It polls the primary pointer every frame (mouse button 0
// or the first touch) rather than waiting for UI events, eases its scale towards `scaleFactor`
// while held, fades the tint of any number of graphics between normal, pressed and disabled
// colours, and raises events:
//   Regular       OnClick on a completed click;
//   RegularMulti  cycles through its states on each click (settings switches);
//   UpDown        OnPointerDown on the press, OnPointerUp on the release, no click.
// A click needs the press to start on the button with nothing drawn above it, and the release
// over the button's rectangle: sliding off and releasing cancels it.
//
// The scene object "Canvas" gives the main canvas and the GraphicRaycaster of the hit test. While
// an animated label on the same object is animating, the button does nothing at all.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/GraphicRaycaster.h"

namespace engine {
class Canvas;
class GameObject;
class Graphic;
class RectTransform;
}  // namespace engine

namespace game {

class UI_LabelEasing;

class MenuButton : public engine::Component {
 public:
  WOBBLE_COMPONENT(MenuButton)

  enum class ButtonType : int32_t { Regular = 0, RegularMulti = 1, UpDown = 2 };

  /// One group of graphics that change colour together.
  struct Transition {
    std::vector<engine::Ref<engine::Graphic>> targetGraphic;
    /// Tint when idle and interactable.
    engine::Color normalColor{1, 1, 1, 1};
    /// Tint while held.
    engine::Color pressedColor{1, 1, 1, 1};
    /// Tint when not interactable.
    engine::Color disabledColor{0.5f, 0.5f, 0.5f, 1};
    /// The tint currently faded towards.
    engine::Color targetColor{0, 0, 0, 0};
    /// Authoring colours already applied (an editor's flag; content writes its colours).
    bool initDefaultColors = false;

    static void Reflect(engine::TypeBuilder<Transition>& t);
  };

  ButtonType buttonType = ButtonType::Regular;
  /// Accepts input; when false the tints fade to disabledColor.
  bool interactable = true;
  std::vector<Transition> transitions;
  /// Seconds; sets how fast scale and tints follow their targets.
  float fadeDuration = 0.3f;
  /// Scale multiplier while held (0.9 shrinks).
  float scaleFactor = 1;
  /// Rest scale of the button.
  float srcScale = 1;
  /// Scale multiplier while the mouse rests over the button unpressed (a desktop's hover; a
  /// finger has none).
  float hoverScale = 1.05f;
  engine::EventList OnPointerDown;
  engine::EventList OnPointerUp;
  engine::EventList OnClick;
  /// One object per state; only the current one is active.
  std::vector<engine::Ref<engine::GameObject>> multiStateObjects;
  /// One event per state: a click raises the event of the state it leaves.
  std::vector<engine::EventList> OnClickMultiState;
  /// Current state of a multi-state button.
  int stateCounter = 0;
  /// The button's rectangle, for the hit test; found at creation.
  engine::Ref<engine::RectTransform> rt;

  /// The input step, run by Update while interactable; always false.
  bool PointerUpDown();
  /// True when the topmost UI graphic under the screen point `pos` is this button's object or
  /// lies below it.
  bool CheckRaycast(engine::Vector2 pos);
  int GetState() const { return stateCounter; }
  /// Shows a state without raising events: `state` is clamped to [0, n], n the number of
  /// states (n itself shows none of the state objects).
  void SetState(int state);
  /// Takes effect (with a fade) at the next Update.
  void SetInteractable(bool state);
  /// At once: the graphics' own colours jump to the normal or disabled colour.
  void SetInteractableImmediate(bool state);
  /// Back to rest: unit scale, normal tints, no press held.
  void Reset();
  /// A click as the pointer makes it, for a label that stands for the button (a settings row's
  /// name toggles its switch); nothing while the button is not interactable.
  void SimulateClick();
  /// The mouse rests over the button (last PointerUpDown).
  bool hovered() const { return hovered_; }
  /// The keyboard's focus is on the button (KeyboardControls): it grows as under the mouse.
  void SetFocused(bool focused) { focused_ = focused; }
  bool focused() const { return focused_; }

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  int StateCount() const;
  /// Activates the state object of stateCounter and deactivates the others (empty ones skipped).
  void ShowStateObjects();
  void SetTargetColors(engine::Color Transition::*color);
  void FadeTowardsTargets();
  /// The click of each kind; false when a listener destroyed the button.
  bool Click();
  void ClickMultiState();

  float targetScale = 1;
  bool btnLocked = false;
  bool hovered_ = false;
  bool focused_ = false;
  bool interactableOld = true;
  engine::Ref<engine::GraphicRaycaster> raycaster;
  engine::Ref<engine::Canvas> canvas;
  engine::PointerEventData pointerEventData;
  std::vector<engine::RaycastResult> raycastResults;
  engine::Ref<UI_LabelEasing> uiLabel;
};

}  // namespace game

// Content names the kinds ("RegularMulti"), not their numbers.
template <>
struct engine::EnumNames<game::MenuButton::ButtonType> {
  using E = game::MenuButton::ButtonType;
  static constexpr std::pair<E, const char*> names[] = {
      {E::Regular, "Regular"}, {E::RegularMulti, "RegularMulti"}, {E::UpDown, "UpDown"}};
};
