/*
 * Runs a button that is polled every frame instead of being sent events. Update first moves scale
 * and tints a step towards their targets, then PointerUpDown reads the pointer and sets the
 * targets for the next frame. A press that starts on the button sets btnLocked, and only a locked
 * press released over it reaches Click, which invokes the event or advances the state according to
 * buttonType. Listeners may destroy the button, so code that goes on after an event first checks a
 * Ref to itself.
 */
#include "game/widgets/MenuButton.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/toolkit/Sys.h"
#include "game/widgets/UI_LabelEasing.h"

namespace game {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

void MenuButton::Transition::Reflect(engine::TypeBuilder<Transition>& t) {
  t.Field("targetGraphic", &Transition::targetGraphic)
      .Field("normalColor", &Transition::normalColor)
      .Field("pressedColor", &Transition::pressedColor)
      .Field("disabledColor", &Transition::disabledColor)
      .Field("targetColor", &Transition::targetColor)
      .Field("initDefaultColors", &Transition::initDefaultColors);
}

void MenuButton::Reflect(engine::TypeBuilder<MenuButton>& t) {
  t.Field("buttonType", &MenuButton::buttonType)
      .Field("interactable", &MenuButton::interactable)
      .Field("transitions", &MenuButton::transitions)
      .Field("fadeDuration", &MenuButton::fadeDuration).Limits(0, 3600)
      .Field("scaleFactor", &MenuButton::scaleFactor).Limits(0, 100)
      .Field("srcScale", &MenuButton::srcScale)
      .Field("hoverScale", &MenuButton::hoverScale)
      .Field("OnPointerDown", &MenuButton::OnPointerDown)
      .Field("OnPointerUp", &MenuButton::OnPointerUp)
      .Field("OnClick", &MenuButton::OnClick)
      .Field("multiStateObjects", &MenuButton::multiStateObjects)
      .Field("OnClickMultiState", &MenuButton::OnClickMultiState)
      .Field("stateCounter", &MenuButton::stateCounter)
      .Field("rt", &MenuButton::rt);
  t.Method("SetState", &MenuButton::SetState)
      .Method("SetInteractable", &MenuButton::SetInteractable)
      .Method("SetInteractableImmediate", &MenuButton::SetInteractableImmediate)
      .Method("Reset", &MenuButton::Reset)
      .Method("SimulateClick", &MenuButton::SimulateClick);
}

// ---- moments ----

void MenuButton::Awake() {
  rt = dynamic_cast<engine::RectTransform*>(transform());
  uiLabel = GetComponent<UI_LabelEasing>();
}

void MenuButton::Start() {
  btnLocked = false;
  if (engine::GameObject* canvasObject = engine::GameObject::Find("Canvas")) {
    raycaster = canvasObject->GetComponent<engine::GraphicRaycaster>();
    canvas = canvasObject->GetComponent<engine::Canvas>();
  }
  if (!raycaster)
    engine::Log::ErrorOnce("MenuButton.raycaster", "MenuButton: " + gameObject()->GetPath() +
                                                       ": no GraphicRaycaster on an object named \"Canvas\"; "
                                                       "hit tests look at every canvas");
  // Matching the old value keeps the first Update from seeing a change. Only the targets are set
  // here, so the tints fade to them over the following frames.
  interactableOld = interactable;
  SetTargetColors(interactable ? &Transition::normalColor : &Transition::disabledColor);
  targetScale = 1;
}

void MenuButton::Update() {
  // While the label is easing, the whole button stands still: no fade and no input. A change of
  // interactable made meanwhile is picked up afterwards, because interactableOld still differs.
  if (uiLabel && uiLabel->inProcess) return;
  if (interactable != interactableOld) {
    interactableOld = interactable;
    SetTargetColors(interactable ? &Transition::normalColor : &Transition::disabledColor);
    targetScale = 1;
  }
  FadeTowardsTargets();
  if (interactable) PointerUpDown();
}

void MenuButton::FadeTowardsTargets() {
  // k = 15 x frame time at the default 0.3 s: the same exponential approach at any frame rate.
  const float k = fadeDuration > 0
                      ? engine::Mathf::Clamp01(engine::Time::unscaledDeltaTime() * 4.5f / fadeDuration)
                      : 1.0f;
  const Vector3 current = transform()->localScale();
  const Vector3 next = Vector3::Lerp(current, Vector3::one() * (targetScale * srcScale), k);
  // Settled scales are not written again, so nothing downstream sees a change every frame.
  if (next.x != current.x || next.y != current.y || next.z != current.z) transform()->SetLocalScale(next);
  for (const Transition& transition : transitions)
    for (const auto& graphic : transition.targetGraphic)
      if (graphic) graphic->SetTint(Color::Lerp(graphic->tint(), transition.targetColor, k));
}

// ---- input ----

bool MenuButton::PointerUpDown() {
  const Vector3 mouse = engine::Input::mousePosition();
  const Vector2 pos{mouse.x, mouse.y};
  const bool over = Sys::UIIntersects(rt.get(), pos, canvas.get());
  // Every frame starts from the resting look; hover and then press override it below, so a pointer
  // that leaves needs no handling of its own.
  targetScale = 1;
  SetTargetColors(&Transition::normalColor);
  // The raycast stands last so that it runs only when the cheaper tests have passed. A held button
  // or a touch never counts as hovering.
  hovered_ = over && !engine::Input::GetMouseButton(0) && !engine::Input::pointerIsTouch() && CheckRaycast(pos);
  if (hovered_ || focused_) targetScale = hoverScale;

  if (over && engine::Input::GetMouseButtonDown(0) && CheckRaycast(pos)) {
    btnLocked = true;
    if (buttonType == ButtonType::UpDown) {
      // The listener may destroy this button; after that no member may be touched, hence the early
      // return.
      engine::Ref<MenuButton> self(this);
      OnPointerDown.Invoke();
      if (!self) return false;
    }
  }
  // Dragging off the button drops the pressed look but keeps the lock, so dragging back shows it
  // pressed again.
  if (over && engine::Input::GetMouseButton(0) && btnLocked) {
    targetScale = scaleFactor;
    SetTargetColors(&Transition::pressedColor);
  }
  if (!engine::Input::GetMouseButtonUp(0)) return false;

  SetTargetColors(&Transition::normalColor);
  targetScale = 1;
  engine::Ref<MenuButton> self(this);
  // The up event needs only the lock, not the pointer: a press begun here and released elsewhere
  // still gets its matching OnPointerUp.
  if (buttonType == ButtonType::UpDown && btnLocked) {
    OnPointerUp.Invoke();
    if (!self) return false;
  }
  // A false Click means the button is gone, so btnLocked must not be written then.
  if (over && btnLocked && !Click()) return false;
  btnLocked = false;
  return false;
}

void MenuButton::SimulateClick() {
  // Obeys the same two gates as Update, but needs neither a pointer position nor a locked press.
  if (interactable && !(uiLabel && uiLabel->inProcess)) Click();
}

// Returns whether the button outlived its listeners. An UpDown button invokes nothing here, since
// its events belong to press and release.
bool MenuButton::Click() {
  engine::Ref<MenuButton> self(this);
  if (buttonType == ButtonType::Regular) OnClick.Invoke();
  else if (buttonType == ButtonType::RegularMulti) ClickMultiState();
  return static_cast<bool>(self);
}

void MenuButton::ClickMultiState() {
  const int old = stateCounter;
  const int n = StateCount();
  if (n == 0) return;  // no states to cycle through (the wrap would divide by zero)
  const float x = static_cast<float>(old + 1);
  const float count = static_cast<float>(n);
  // A floored modulo, which stays in range for negative states too. With three states, 2 gives 3 -
  // 1 * 3 = 0, and -2 gives -1 + 3 = 2. The counter moves before the event, so listeners already
  // see the new state.
  stateCounter = static_cast<int>(x - std::floor(x / count) * count);
  if (!multiStateObjects.empty()) ShowStateObjects();
  if (OnClickMultiState.empty()) return;
  // The event of the state being left; a negative state set from outside counts as the first.
  const int last = static_cast<int>(OnClickMultiState.size()) - 1;
  // The list is copied because a listener may destroy the button that owns it. The clamp also
  // covers fewer events than objects: with two events and three objects, leaving state 2 invokes
  // event 1.
  const engine::EventList leaving = OnClickMultiState[static_cast<size_t>(std::clamp(old, 0, last))];
  leaving.Invoke();
}

bool MenuButton::CheckRaycast(Vector2 pos) {
  pointerEventData.position = pos;
  // The hover asks every frame the pointer is over the button: the kept list saves the heap.
  raycastResults.clear();
  if (raycaster) raycaster->Raycast(pointerEventData, raycastResults);
  else engine::GraphicRaycaster::RaycastAll(pos, raycastResults);
  if (raycastResults.empty()) return false;
  // Only the first hit counts, so another object in front blocks the button. The walk up the
  // parents accepts hits on the button's own children.
  for (engine::GameObject* g = raycastResults.front().gameObject; g; g = g->parent())
    if (g == gameObject()) return true;
  return false;
}

// ---- states ----

int MenuButton::StateCount() const {
  // The two lists may differ in length, and the longer one sets the cycle.
  return static_cast<int>(std::max(OnClickMultiState.size(), multiStateObjects.size()));
}

void MenuButton::ShowStateObjects() {
  // A state without an object of its own hides all the others. Null entries still hold their
  // index.
  for (size_t i = 0; i < multiStateObjects.size(); ++i)
    if (engine::GameObject* state = multiStateObjects[i].get())
      state->SetActive(static_cast<int>(i) == stateCounter);
}

void MenuButton::SetState(int state) {
  // Shows the state without invoking any click event.
  stateCounter = std::clamp(state, 0, StateCount());
  if (!multiStateObjects.empty()) ShowStateObjects();
}

// ---- interactable and reset ----

void MenuButton::SetTargetColors(Color Transition::*color) {
  for (Transition& transition : transitions) transition.targetColor = transition.*color;
}

void MenuButton::SetInteractable(bool state) { interactable = state; }

void MenuButton::SetInteractableImmediate(bool state) {
  interactable = state;
  // Keeping the old value in step stops the next Update from treating this as a change.
  interactableOld = state;
  SetTargetColors(state ? &Transition::normalColor : &Transition::disabledColor);
  targetScale = 1;
  for (const Transition& transition : transitions)
    for (const auto& graphic : transition.targetGraphic)
      if (graphic) graphic->color = transition.targetColor;
}

void MenuButton::Reset() {
  srcScale = 1;
  targetScale = 1;
  // Scale and tint are written along with their targets, so the button jumps to rest instead of
  // fading there. Clearing the lock drops a press in progress, and its release no longer clicks.
  transform()->SetLocalScale(Vector3::one());
  btnLocked = false;
  SetTargetColors(&Transition::normalColor);
  for (const Transition& transition : transitions)
    for (const auto& graphic : transition.targetGraphic)
      if (graphic) graphic->SetTint(transition.normalColor);
}

}  // namespace game
