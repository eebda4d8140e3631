/*
 * Works the menus and the level from the keyboard. Update drops the focus if the pointer was used,
 * then offers the keys to LevelKeys and passes them to MenuKeys only when LevelKeys declines. Tab
 * and the arrows choose from the list that Navigable builds anew each time, so no stale button is
 * picked. Focus changes the button's mark, focused_ and the ring together, and LateUpdate clears a
 * focus that can no longer be pressed.
 */
#include "game/input/KeyboardControls.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/core/FastForward.h"
#include "game/core/GameController.h"
#include "game/core/Globals.h"
#include "game/core/State.h"
#include "game/menus/Menu.h"
#include "game/menus/UIShape.h"
#include "game/widgets/MenuButton.h"
#include "game/widgets/UI_LabelEasing.h"

namespace game {

namespace {

using engine::Input;
using engine::KeyCode;
using engine::Vector2;

constexpr float kRingMargin = 14;  // canvas units between the button's edge and the ring
constexpr float kRingWidth = 6;
constexpr float kRowHeight = 24;   // screen pixels: centres closer than this read as one row

Vector2 Centre(const MenuButton& button) {
  // Corners 0 and 2 are diagonal opposites, so their average is the centre.
  const auto c = button.rt->GetWorldCorners();
  return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}

bool OnScreen(Vector2 p) {
  return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(engine::Screen::width()) &&
         p.y < static_cast<float>(engine::Screen::height());
}

// A button the pointer could press now: shown, interactable, still, and topmost at its centre.
bool Pressable(MenuButton& button) {
  if (!button.rt || !button.interactable || !button.isActiveAndEnabled()) return false;
  if (const auto* label = button.GetComponent<UI_LabelEasing>(); label && label->inProcess) return false;
  const Vector2 centre = Centre(button);
  return OnScreen(centre) && button.CheckRaycast(centre);
}

bool Pressed(KeyCode key) { return Input::GetKeyDown(key); }

bool LevelShown(const Menu& menu) {
  const int state = Globals::gameState;
  const engine::GameObject* screen = menu.scr_Game.get();
  return (state == State::gameLoaded || state == State::gameStarted) && screen && screen->activeInHierarchy();
}

}  // namespace

void KeyboardControls::Reflect(engine::TypeBuilder<KeyboardControls>&) {}

std::vector<MenuButton*> KeyboardControls::Navigable() const {
  std::vector<MenuButton*> buttons;
  const engine::RectTransform* canvas = Globals::rt_Canvas.get();
  if (!canvas) return buttons;
  for (MenuButton* button : canvas->gameObject()->GetComponentsInChildren<MenuButton>(false))
    if (Pressable(*button)) buttons.push_back(button);
  // Rows are fixed bands of 24 pixels, not distances between pairs, which keeps the ordering
  // consistent for the sort. Centres at y 100 and 105 both round to band 4 and are ordered by x;
  // one at 110 rounds to band 5 and comes before them.
  std::stable_sort(buttons.begin(), buttons.end(), [](MenuButton* a, MenuButton* b) {
    const Vector2 ca = Centre(*a), cb = Centre(*b);
    const float rowA = std::round(ca.y / kRowHeight), rowB = std::round(cb.y / kRowHeight);
    return rowA != rowB ? rowA > rowB : ca.x < cb.x;  // y grows upwards: the top row first
  });
  return buttons;
}

void KeyboardControls::Update() {
  const Vector2 pointer(Input::mousePosition().x, Input::mousePosition().y);
  // The pointer used again takes the focus away: the mouse is what the player holds now.
  if (focused_ && (pointer != lastPointer_ || Input::GetMouseButtonDown(0) || Input::touchCount() > 0)) Focus(nullptr);
  // Stored before the early returns below, so pointer movement during text input or a level is not
  // taken for new movement later.
  lastPointer_ = pointer;
  // Keys typed into a text field are no shortcuts.
  if (Input::textInputActive()) return;
  if (LevelKeys()) return;
  MenuKeys();
}

// Returns true whenever the level is shown, even if no key was pressed, which keeps Tab and the
// arrows from moving a menu focus behind it.
bool KeyboardControls::LevelKeys() {
  Menu* menu = Menu::main.get();
  GameController* controller = GameController::main.get();
  if (!menu || !controller || !LevelShown(*menu)) return false;
  if (focused_) Focus(nullptr);
  if (UI_LabelEasing::IsAnyLabelShowed(false) || menu->escapeLocked()) return true;  // a popup or a fade has the screen
  const bool go = Pressed(KeyCode::Space) || Pressed(KeyCode::Return);
  const bool restart = Pressed(KeyCode::R);
  if (Globals::gameState == State::gameStarted) {
    if (go || restart) controller->StopByPlayer();  // as a tap does: the level is rebuilt
    else if (Pressed(KeyCode::F) && FastForward::main) FastForward::main->Cycle();
  } else if (go) {
    // Goes through the button's own click, and only while the button is active, so a hidden start
    // button blocks the key as well.
    MenuButton* start = menu->mBtn_StartGame.get();
    if (start && start->isActiveAndEnabled()) start->SimulateClick();
  } else if (restart) {
    controller->RestartLevel();
  }
  return true;
}

void KeyboardControls::MenuKeys() {
  const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
  if (Pressed(KeyCode::Tab)) StepFocus(shift ? -1 : 1);
  else if (Pressed(KeyCode::RightArrow)) MoveFocus({1, 0});
  else if (Pressed(KeyCode::LeftArrow)) MoveFocus({-1, 0});
  else if (Pressed(KeyCode::UpArrow)) MoveFocus({0, 1});
  else if (Pressed(KeyCode::DownArrow)) MoveFocus({0, -1});
  else if (Pressed(KeyCode::Return) || Pressed(KeyCode::Space)) PressFocused();
  else if (Pressed(KeyCode::R) && Globals::gameState == State::finish && Menu::main && Menu::main->scr_Finish) {
    // Stops at the first active, pressable button named "Replay", so one key press makes at most
    // one click.
    for (MenuButton* button : Menu::main->scr_Finish->GetComponentsInChildren<MenuButton>(false))
      if (button->gameObject()->name == "Replay" && Pressable(*button)) return button->SimulateClick();
  }
}

void KeyboardControls::StepFocus(int step) {
  const std::vector<MenuButton*> buttons = Navigable();
  if (buttons.empty()) return;
  const auto at = std::find(buttons.begin(), buttons.end(), focused_.get());
  const int n = static_cast<int>(buttons.size());
  // With no focus yet, or one that has left the list, Tab begins at the first button and Shift+Tab
  // at the last.
  int index = step > 0 ? 0 : n - 1;
  // The extra + n is needed because % keeps the sign in C++: stepping back from 0 among 4 buttons
  // gives -1, then 3.
  if (at != buttons.end()) index = ((static_cast<int>(at - buttons.begin()) + step) % n + n) % n;
  Focus(buttons[static_cast<size_t>(index)]);
}

void KeyboardControls::MoveFocus(Vector2 direction) {
  const std::vector<MenuButton*> buttons = Navigable();
  if (buttons.empty()) return;
  MenuButton* current = focused_.get();
  // Without a usable starting point an arrow picks the first button in reading order, whatever its
  // direction.
  if (!current || std::find(buttons.begin(), buttons.end(), current) == buttons.end()) return Focus(buttons.front());
  // The nearest button ahead in the arrow's direction, sideways distance counting double.
  const Vector2 from = Centre(*current);
  MenuButton* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (MenuButton* button : buttons) {
    if (button == current) continue;
    const Vector2 d = Centre(*button) - from;
    const float ahead = d.x * direction.x + d.y * direction.y;
    // Drops buttons behind, and those level with the current one along the arrow's axis.
    if (ahead < 1) continue;
    // For the right arrow, a button at offset (100, 30) scores 100 + 60 = 160 and loses to one at
    // (140, 0), which scores 140.
    const float score = ahead + 2 * std::abs(d.x * direction.y - d.y * direction.x);
    if (score < bestScore) {
      bestScore = score;
      best = button;
    }
  }
  if (best) Focus(best);
}

void KeyboardControls::PressFocused() {
  MenuButton* button = focused_.get();
  if (!button) return StepFocus(1);  // the first press shows where the focus is
  // Checked again at the moment of the press, as the button may have been covered or disabled
  // since it took the focus.
  if (!Pressable(*button)) return Focus(nullptr);
  button->SimulateClick();
}

// Null clears the focus. The old button is unmarked before the new one is marked, so focusing the
// same button again leaves it marked; PlaceRing comes last because it reads focused_.
void KeyboardControls::Focus(MenuButton* button) {
  if (MenuButton* old = focused_.get()) old->SetFocused(false);
  focused_ = engine::Ref<MenuButton>(button);
  if (button) button->SetFocused(true);
  PlaceRing();
}

void KeyboardControls::LateUpdate() {
  // A button that went away, was covered or stopped taking presses loses the focus.
  if (MenuButton* button = focused_.get(); button && !Pressable(*button)) Focus(nullptr);
  if (!focused_ && ring_ && ring_->activeSelf()) ring_->SetActive(false);
}

// One ring object serves all buttons: it is made on the first focus and afterwards moved under
// whichever button has the focus.
void KeyboardControls::PlaceRing() {
  MenuButton* button = focused_.get();
  if (!button) {
    if (ring_) ring_->SetActive(false);
    return;
  }
  if (!ring_) {
    engine::GameObject* ring = engine::GameObject::Create("KeyboardFocus", button->transform());
    ring->AddComponent<engine::RectTransform>();
    auto* shape = ring->AddComponent<UIShape>();
    shape->shape = engine::ShapeKind::RoundedBox;
    shape->shapeColor = engine::Color(1, 1, 1, 0.95f);
    shape->lineWidth = kRingWidth;
    shape->raycastTarget = false;  // the pointer presses the button beneath, never the ring
    ring_ = engine::Ref<engine::GameObject>(ring);
  }
  auto* rt = dynamic_cast<engine::RectTransform*>(ring_->transform());
  rt->SetParent(button->transform(), false);
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({1, 1});
  // With the anchors stretched over the button, the size delta is added to its size, so a 200 x 80
  // button gets a 228 x 108 ring, 14 units out on each side.
  rt->SetSizeDelta({2 * kRingMargin, 2 * kRingMargin});
  rt->SetAnchoredPosition({0, 0});
  rt->SetAsLastSibling();  // drawn over the button's own graphics
  // Used when the button has no rounded box of its own; the ring's radius is then 36 + 14 = 50.
  float corner = 36;
  // The ring is by now a child of the button and a RoundedBox itself, so it has to be skipped, or
  // its own radius would be read back and grow with each placement.
  for (const UIShape* face : button->gameObject()->GetComponentsInChildren<UIShape>(false))
    if (face->gameObject() != ring_.get() && face->shape == engine::ShapeKind::RoundedBox) {
      corner = face->cornerRadius;
      break;
    }
  // Adding the margin to the radius keeps the ring's curve parallel to the button's corner.
  ring_->GetComponent<UIShape>()->cornerRadius = corner + kRingMargin;
  ring_->SetActive(true);
}

// Also unmarks the button and hides the ring, as no LateUpdate runs to do so while the component
// is disabled.
void KeyboardControls::OnDisable() { Focus(nullptr); }

}  // namespace game
