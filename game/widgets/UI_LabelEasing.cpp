/*
 * Animates UI labels between a shown and a hidden state. Show and Hide lead to ShowHide, which
 * flips isHided at once, updates the shared list and starts ShowHideRoutine; the routine writes
 * interpolated values frame by frame, and FinishAnimation settles activation, input and parents.
 * The forced forms cancel the routine and jump. These operations run Init first, since it finds
 * the components and records the starting parent. Sibling order in the static collectionShowed
 * decides which label takes Escape, so a label that is shown or moved must be followed by
 * SortShowed.
 */
#include "game/widgets/UI_LabelEasing.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerDownTrigger.h"
#include "engine/ui/RectTransform.h"

namespace game {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

std::vector<engine::Ref<UI_LabelEasing>> UI_LabelEasing::collection;
std::vector<engine::Ref<UI_LabelEasing>> UI_LabelEasing::collectionShowed;
bool UI_LabelEasing::escPressed = false;
int64_t UI_LabelEasing::escFrame = -1;

namespace {

// Animation progress: negative during the delay, above 1 once over. A label without a length
// jumps as soon as its delay is over (and never divides by zero).
float Progress(double startTime, float duration) {
  // With a delay of 0.5 s and a duration of 2 s, progress is -0.25 at the request, 0 after 0.5 s,
  // 0.5 after 1.5 s and 1 after 2.5 s. The subtraction stays in double because a float clock loses
  // fine steps in a long session.
  const double elapsed = engine::Time::unscaledTimeAsDouble() - startTime;
  if (duration <= 0) return elapsed >= 0 ? 2.0f : -1.0f;
  return static_cast<float>(elapsed / static_cast<double>(duration));
}

Vector3 FlatScale(Vector2 scale) { return {scale.x, scale.y, 0}; }

}  // namespace

void UI_LabelEasing::Reflect(engine::TypeBuilder<UI_LabelEasing>& t) {
  using L = UI_LabelEasing;
  t.Field("interactable", &L::interactable)
      .Field("startHided", &L::startHided)
      .Field("isHided", &L::isHided)
      .Field("alwaysOnTop", &L::alwaysOnTop)
      .Field("ShowFunction", &L::ShowFunction)
      .Field("HideFunction", &L::HideFunction)
      .Field("showedPosition", &L::showedPosition)
      .Field("showedScale", &L::showedScale)
      .Field("showedAlpha", &L::showedAlpha)
      .Field("showDuration", &L::showDuration).Limits(0, 3600)
      .Field("hidedPosition", &L::hidedPosition)
      .Field("hidedScale", &L::hidedScale)
      .Field("hidedAlpha", &L::hidedAlpha)
      .Field("hideDuration", &L::hideDuration).Limits(0, 3600)
      .Field("defaultShowedPosition", &L::defaultShowedPosition)
      .Field("defaultShowedScale", &L::defaultShowedScale)
      .Field("defaultHidedPosition", &L::defaultHidedPosition)
      .Field("defaultHidedScale", &L::defaultHidedScale)
      .Field("allowEscapeHide", &L::allowEscapeHide)
      .Field("OnEscapeDown", &L::OnEscapeDown)
      .Field("deactivateOnHided", &L::deactivateOnHided)
      .Field("blockBackground", &L::blockBackground)
      .Field("hideOnBackgroundClick", &L::hideOnBackgroundClick)
      .Field("tintColor", &L::tintColor)
      .Field("OnBackgroundClick", &L::OnBackgroundClick)
      .Field("rectTransform", &L::rectTransform)
      .Field("inProcess", &L::inProcess);
  // Show, Hide and ShowHide are overloaded, so each static_cast picks the form to bind, and the
  // delayed form gets a name of its own.
  t.Method("Show", static_cast<void (L::*)()>(&L::Show))
      .Method("ShowDelayed", static_cast<void (L::*)(float)>(&L::Show))
      .Method("Hide", static_cast<void (L::*)()>(&L::Hide))
      .Method("HideDelayed", static_cast<void (L::*)(float)>(&L::Hide))
      .Method("ShowHide", static_cast<void (L::*)()>(&L::ShowHide))
      .Method("ShowHideDelayed", static_cast<void (L::*)(float)>(&L::ShowHide))
      .Method("ShowForced", &L::ShowForced)
      .Method("HideForced", &L::HideForced)
      .Method("RestoreDeafultValues", &L::RestoreDeafultValues)
      .Method("SetActive", &L::SetActive)
      .Method("ActionBackgroundClick", &L::ActionBackgroundClick);
}

// ---- initialisation ----

void UI_LabelEasing::Init(bool hided) {
  if (isInit) return;
  // Set before the forced call at the end, which calls Init again; that inner call then returns at
  // once instead of recursing without end.
  isInit = true;
  collection.emplace_back(this);

  // The argument gives the caller's request something to do: Show passes true and so finds a
  // hidden label to reveal, Hide passes false.
  isHided = hided;
  rectTransform = dynamic_cast<engine::RectTransform*>(transform());
  if (!rectTransform)
    engine::Log::Error(gameObject()->ContentPlace() +
                       ": UI_LabelEasing: needs a RectTransform; its position is not animated");
  // The group is how the label fades and blocks its controls; a label authored without one gets it.
  canvasGroup = GetComponent<engine::CanvasGroup>();
  if (!canvasGroup) canvasGroup = gameObject()->AddComponent<engine::CanvasGroup>();
  if (engine::GameObject* canvasObject = engine::GameObject::Find("Canvas")) {
    canvas = canvasObject->GetComponent<engine::Canvas>();
    rt_Canvas = dynamic_cast<engine::RectTransform*>(canvasObject->transform());
  }
  if (!rt_Canvas)
    engine::Log::ErrorOnce("UI_LabelEasing.Canvas",
                           "UI_LabelEasing: " + gameObject()->GetPath() +
                               ": no UI object named \"Canvas\"; labels stay under their parents");
  inProcess = false;
  // Must be read before ShowForced can lift the label to the canvas; afterwards the parent would
  // be the canvas, and hiding could not return the label to its place.
  defaultParent = transform()->parent();

  defaultShowedPosition = showedPosition;
  defaultShowedScale = showedScale;
  defaultHidedPosition = hidedPosition;
  defaultHidedScale = hidedScale;

  // Made before the forced call below, which puts the background where the starting state needs
  // it.
  if (blockBackground) CreateBackground();
  if (isHided) HideForced();
  else ShowForced();
  if (gameObject()->name == "Btn_PlayFullRound") engine::Log::Info("Btn_PlayFullRound Init");
}

void UI_LabelEasing::CreateBackground() {
  if (!rt_Canvas) {
    engine::Log::Error(gameObject()->ContentPlace() +
                       ": UI_LabelEasing: blockBackground needs the \"Canvas\"; no background made");
    // rt_Background stays null here, and the later show and hide steps test it before they touch
    // the background.
    return;
  }
  engine::GameObject* hider = engine::GameObject::Create("LabelHider", rt_Canvas.get());
  auto* rt = hider->AddComponent<engine::RectTransform>();
  img_ScreenHider = hider->AddComponent<engine::Image>();
  img_ScreenHider->color = Color::clear();
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({1, 1});
  rt->SetSizeDelta({0, 0});
  rt->SetAnchoredPosition({0, 0});
  rt_Background = rt;
  // While hidden, the background is a child of the label; while shown, it is a sibling just
  // beneath it. FinishAnimation and PlaceBackgroundBeneath move it between these two places.
  if (isHided) {
    rt->SetParent(transform(), true);
  } else {
    rt->SetParent(transform()->parent(), true);
    rt->SetSiblingIndex(transform()->GetSiblingIndex());
  }
  hider->SetActive(!isHided);

  trigger_Hider = hider->AddComponent<engine::PointerDownTrigger>();
  // The callback holds a Ref, not a bare `this`: a shown label's background is outside the label's
  // own hierarchy, and a destroyed label reads as null, so the press then does nothing.
  engine::Ref<UI_LabelEasing> self(this);
  trigger_Hider->AddCallback([self](const engine::PointerEventData&) {
    UI_LabelEasing* label = self.get();
    if (!label) return;
    if (label->hideOnBackgroundClick) label->Hide();
    label->ActionBackgroundClick();
  });
}

// ---- show and hide ----

void UI_LabelEasing::Show() {
  Init(true);
  // A label that is still fading in already has isHided false, so a repeated Show does not restart
  // its animation.
  if (isHided) Show(0.0f);
}

void UI_LabelEasing::Show(float delay) {
  Init(true);
  if (isHided) ShowHide(delay);
}

void UI_LabelEasing::Hide() {
  Init(false);
  if (!isHided) Hide(0.0f);
}

void UI_LabelEasing::Hide(float delay) {
  Init(false);
  if (!isHided) ShowHide(delay);
}

void UI_LabelEasing::ShowHide() { ShowHide(0.0f); }

void UI_LabelEasing::ShowHide(float delay) {
  // A toggle bound straight from content may come before Start: set the label up first.
  Init(startHided);
  if (!interactable) return;
  // Flips when the request arrives, not when the animation ends, so a second ShowHide during a
  // fade turns it round.
  isHided = !isHided;
  // Needed before the check below: with the label's own object active, only an inactive ancestor
  // can make activeInHierarchy false.
  gameObject()->SetActive(true);
  if (canvasGroup) canvasGroup->interactable = false;
  if (isHided) {
    RemoveShowed(this);
  } else {
    AddShowed(this);
    if (alwaysOnTop) MoveToCanvasTop();
    if (rt_Background) PlaceBackgroundBeneath();
  }
  // Runs after the label has been moved, because the move changes the sibling index that the order
  // rests on.
  SortShowed();
  // Left running, the earlier routine would write position, scale and alpha against the new one.
  StopCoroutine(cor_ShowHide);
  // Under an inactive parent no routine can run: end in the target state rather than hang.
  if (!gameObject()->activeInHierarchy()) {
    ApplyTargetValues();
    FinishAnimation();
    return;
  }
  cor_ShowHide = StartCoroutine(ShowHideRoutine(delay));
}

engine::Routine UI_LabelEasing::ShowHideRoutine(float delay) {
  inProcess = true;
  const bool hiding = isHided;
  const double startTime = engine::Time::unscaledTimeAsDouble() + static_cast<double>(delay);
  // Start values come from the live objects, so a reversal goes on from where the label stands: a
  // show stopped at alpha 0.4 fades out from 0.4, not from showedAlpha.
  const Vector2 fromPosition = rectTransform ? rectTransform->anchoredPosition() : Vector2{};
  const Vector3 fromScale = transform()->localScale();
  const float fromAlpha = canvasGroup ? canvasGroup->alpha : 1.0f;
  Color fromColor, toColor;
  if (img_ScreenHider) {
    // Background presses stay off while the label moves. FinishAnimation, OnDisable and both
    // forced forms turn them on again, since each of these can end the animation.
    if (trigger_Hider) trigger_Hider->SetEnabled(false);
    fromColor = img_ScreenHider->color;
    toColor = hiding ? Color::clear() : tintColor;
  }
  for (;;) {
    const float t = Progress(startTime, hiding ? hideDuration : showDuration);
    const float e = Ease::Lerp(hiding ? HideFunction : ShowFunction, 0.0f, 1.0f, t);
    // Unclamped: a curve that overshoots (OutBack, OutElastic) shows its overshoot.
    ApplyValues(Vector2::LerpUnclamped(fromPosition, hiding ? hidedPosition : showedPosition, e),
                Vector3::LerpUnclamped(fromScale, FlatScale(hiding ? hidedScale : showedScale), e),
                engine::Mathf::LerpUnclamped(fromAlpha, hiding ? hidedAlpha : showedAlpha, e));
    // The colour follows plain progress rather than the eased value: -0.25 during the delay clamps
    // to 0 and holds fromColor, 1.1 clamps to 1 and gives toColor.
    if (img_ScreenHider) img_ScreenHider->color = Color::Lerp(fromColor, toColor, engine::Mathf::Clamp01(t));
    // Tested after the values are written, so the frame that passes the end is still applied. At
    // exactly 1 the loop runs for one more frame.
    if (t > 1) break;
    co_await engine::NextFrame{};
  }
  FinishAnimation();
}

void UI_LabelEasing::FinishAnimation() {
  // Cleared first: deactivating the object below must not look like an interrupted animation.
  inProcess = false;
  // With deactivateOnHided off, the object stays active after a hide, and the group flag set next
  // is what turns its controls off.
  if (deactivateOnHided) gameObject()->SetActive(!isHided);
  if (canvasGroup) canvasGroup->interactable = !isHided;
  if (rt_Background) {
    if (trigger_Hider) trigger_Hider->SetEnabled(true);
    if (!isHided) return;
    rt_Background->SetParent(transform(), true);
    rt_Background->gameObject()->SetActive(false);
  }
  if (isHided && alwaysOnTop) MoveToDefaultParent();
}

void UI_LabelEasing::ShowForced() {
  Init(false);
  if (!interactable) return;
  isHided = false;
  StopCoroutine(cor_ShowHide);
  inProcess = false;  // a cancelled animation must not leave the label (and its button) busy
  gameObject()->SetActive(true);
  ApplyValues(showedPosition, FlatScale(showedScale), showedAlpha);
  if (canvasGroup) canvasGroup->interactable = true;
  AddShowed(this);
  if (alwaysOnTop) MoveToCanvasTop();
  if (rt_Background) {
    PlaceBackgroundBeneath();
    if (img_ScreenHider) img_ScreenHider->color = tintColor;
    if (trigger_Hider) trigger_Hider->SetEnabled(true);
  }
  SortShowed();
}

void UI_LabelEasing::HideForced() {
  Init(true);
  if (!interactable) return;
  isHided = true;
  RemoveShowed(this);
  SortShowed();
  StopCoroutine(cor_ShowHide);
  // Cleared before SetActive, so OnDisable sees no running animation and returns early. The
  // deactivation that follows happens whatever deactivateOnHided says.
  inProcess = false;
  gameObject()->SetActive(false);
  ApplyValues(hidedPosition, FlatScale(hidedScale), hidedAlpha);
  if (canvasGroup) canvasGroup->interactable = false;
  if (alwaysOnTop) MoveToDefaultParent();
  if (rt_Background) {
    rt_Background->SetParent(transform(), true);
    if (trigger_Hider) trigger_Hider->SetEnabled(true);
  }
}

void UI_LabelEasing::ApplyTargetValues() {
  if (isHided) ApplyValues(hidedPosition, FlatScale(hidedScale), hidedAlpha);
  else ApplyValues(showedPosition, FlatScale(showedScale), showedAlpha);
  if (img_ScreenHider) img_ScreenHider->color = isHided ? Color::clear() : tintColor;
}

void UI_LabelEasing::ApplyValues(Vector2 position, Vector3 scale, float alpha) {
  if (rectTransform) rectTransform->SetAnchoredPosition(position);
  transform()->SetLocalScale(scale);
  if (canvasGroup) canvasGroup->alpha = alpha;
}

// ---- placement ----

void UI_LabelEasing::PlaceBackgroundBeneath() {
  // Through the label first: coming from another parent the background is appended after the
  // label, so taking the label's index puts it right beneath. Left beside the label, it could sit
  // before it and the same index would put it on top.
  rt_Background->SetParent(transform(), true);
  rt_Background->gameObject()->SetActive(true);
  rt_Background->SetParent(transform()->parent(), true);
  rt_Background->SetSiblingIndex(transform()->GetSiblingIndex());
  // Position and scale are reset after the last reparenting, because the background has just
  // passed through the label, whose own scale may be anything, 0 included.
  rt_Background->SetAnchoredPosition({0, 0});
  rt_Background->SetLocalScale({1, 1, 1});
}

void UI_LabelEasing::MoveToCanvasTop() {
  if (!rt_Canvas) return;
  transform()->SetParent(rt_Canvas.get(), true);
  transform()->SetAsLastSibling();
}

void UI_LabelEasing::MoveToDefaultParent() {
  // A parent that is gone would make the label a scene root, outside every canvas.
  if (defaultParent) transform()->SetParent(defaultParent.get(), true);
}

// ---- the back key ----

void UI_LabelEasing::Start() { Init(startHided); }

bool UI_LabelEasing::EscapeConsumedThisFrame() { return escPressed && escFrame == engine::Time::frameCount(); }

bool UI_LabelEasing::IsTopmostShown() const {
  // The list must not be empty, as back() on an empty vector is undefined; Update checks that
  // first. Labels under different parents can share an index and both pass, but the consumed flag
  // lets only the first of them close in a frame.
  const UI_LabelEasing* top = collectionShowed.back().get();
  return top && transform()->GetSiblingIndex() == top->transform()->GetSiblingIndex();
}

void UI_LabelEasing::Update() {
  if (isHided || !allowEscapeHide || EscapeConsumedThisFrame()) return;
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  SortShowed();  // drops labels destroyed since the last change
  if (collectionShowed.empty()) {
    for (const auto& ref : collection)
      if (ref && !ref->isHided) {
        ref->CloseByEscape();
        // Leaves the loop straight after the call: a listener of OnEscapeDown may initialise
        // another label, which grows `collection` and invalidates the iterators.
        return;
      }
    return;
  }
  if (IsTopmostShown()) CloseByEscape();
}

void UI_LabelEasing::CloseByEscape() {
  Hide();
  OnEscapeDown.Invoke();
  // Hide has already taken the label off collectionShowed, so the next label down may now be the
  // topmost in this same frame. The flag and frame number stop it from closing on the same key
  // press.
  escPressed = true;
  escFrame = engine::Time::frameCount();
}

// The flag is shared, so the first label to reach LateUpdate clears it for all of them.
void UI_LabelEasing::LateUpdate() { escPressed = false; }

void UI_LabelEasing::OnDisable() {
  // The routine ends with the object; left alone, inProcess would stay set and keep the label's
  // button deaf for good.
  if (!inProcess) return;
  // ApplyTargetValues goes by isHided, so an interrupted show ends fully shown and an interrupted
  // hide fully hidden. Unlike FinishAnimation, this path changes no parent and no active flag.
  StopCoroutine(cor_ShowHide);
  ApplyTargetValues();
  if (canvasGroup) canvasGroup->interactable = !isHided;
  if (trigger_Hider) trigger_Hider->SetEnabled(true);
  inProcess = false;
}

void UI_LabelEasing::OnDestroy() {
  RemoveShowed(this);
  // A shown label's background lives beside it; it must not stay behind and swallow clicks.
  if (rt_Background && rt_Background->parent() != transform()) engine::Object::Destroy(rt_Background->gameObject());
}

// ---- shared lists ----

bool UI_LabelEasing::IsAnyLabelShowed(bool isAllowedEscapeOnly) {
  // isHided is true from the start of a hide, so a label that is still fading out no longer
  // counts. Destroyed labels stay in the list as null, hence the test.
  for (const auto& ref : collection)
    if (ref && !ref->isHided && (!isAllowedEscapeOnly || ref->allowEscapeHide)) return true;
  return false;
}

void UI_LabelEasing::SortShowed() {
  // Null entries go first because the comparison dereferences both sides. The sort is stable since
  // labels under different parents can tie: indexes 5, 2, 5 become 2, 5, 5 with the later entry
  // still last, and so topmost.
  std::erase_if(collectionShowed, [](const engine::Ref<UI_LabelEasing>& r) { return !r; });
  std::stable_sort(collectionShowed.begin(), collectionShowed.end(),
                   [](const engine::Ref<UI_LabelEasing>& a, const engine::Ref<UI_LabelEasing>& b) {
                     return a->transform()->GetSiblingIndex() < b->transform()->GetSiblingIndex();
                   });
}

void UI_LabelEasing::RemoveShowed(const UI_LabelEasing* label) {
  std::erase_if(collectionShowed, [label](const engine::Ref<UI_LabelEasing>& r) { return r == label; });
}

void UI_LabelEasing::AddShowed(UI_LabelEasing* label) {
  // ShowForced may be called on a label that is already listed; a second entry must not appear. A
  // new one is appended unsorted, so callers run SortShowed afterwards.
  for (const auto& r : collectionShowed)
    if (r == label) return;
  collectionShowed.emplace_back(label);
}

void UI_LabelEasing::ResetStatics() {
  collection.clear();
  collectionShowed.clear();
  escPressed = false;
  escFrame = -1;
}

// ---- small operations ----

void UI_LabelEasing::RestoreDeafultValues() {
  // Only the targets change here, and opacities are not among them. A resting label stays put
  // until its next show or hide, while a running animation reads these fields each frame and bends
  // towards the new values.
  showedPosition = defaultShowedPosition;
  showedScale = defaultShowedScale;
  hidedPosition = defaultHidedPosition;
  hidedScale = defaultHidedScale;
}

// Gates requests rather than the object's activation: an animation already under way still runs to
// its end.
void UI_LabelEasing::SetActive(bool state) { interactable = state; }

void UI_LabelEasing::ActionBackgroundClick() { OnBackgroundClick.Invoke(); }

}  // namespace game
