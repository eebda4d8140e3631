/*
 * Walks the menus with a small state machine advanced from Update. A demo callback loads the main
 * scene and adds one component carrying a destination; each Advance then either returns to poll
 * again or moves step_ on. Destinations reached from the main menu end after a single input, while
 * "bar" and "finish" go on through loading and dragging. Tap also sets waitFrames_, which holds
 * Advance back.
 */
#include "game/menus/MenuTour.h"

#include <memory>
#include <vector>

#include "engine/app/DemoRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/input/ScriptedInput.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Globals.h"
#include "game/core/Level.h"
#include "game/core/State.h"
#include "game/menus/Menu.h"
#include "game/widgets/MenuButton.h"

namespace game {

namespace {

// Averaging two opposite corners gives the middle of the rectangle: (100, 40) and (300, 100) give
// (200, 70). A path that leads to no RectTransform is logged and yields a default Vector2.
engine::Vector2 CentreOf(const char* path) {
  const engine::GameObject* object = engine::GameObject::Find(path);
  const auto* rt = object ? dynamic_cast<const engine::RectTransform*>(object->transform()) : nullptr;
  if (!rt) {
    engine::Log::Error(std::string("MenuTour: no button ") + path);
    return {};
  }
  const auto corners = rt->GetWorldCorners();
  return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
}

void BuildTour(const char* destination) {
  // The tour is added only after a successful load; a failed one leaves no tour behind.
  if (!engine::ContentLoader::LoadScene("scenes/main.json", true)) return;
  engine::GameObject* go = engine::GameObject::Create("MenuTour");
  go->AddComponent<MenuTour>()->destination = destination;
}

}  // namespace

void MenuTour::Reflect(engine::TypeBuilder<MenuTour>& t) { t.Field("destination", &MenuTour::destination); }

void MenuTour::RegisterDemos() {
  engine::DemoRegistry::Register("menus-levels", [] { BuildTour("levels"); });
  engine::DemoRegistry::Register("menus-settings", [] { BuildTour("settings"); });
  engine::DemoRegistry::Register("menus-quit", [] { BuildTour("quit"); });
  engine::DemoRegistry::Register("menus-bar", [] { BuildTour("bar"); });
  engine::DemoRegistry::Register("menus-finish", [] { BuildTour("finish"); });
}

// A missing menu counts as not still, so the steps keep polling until there is one; a menu without
// a fader counts as uncovered.
bool MenuTour::Still() const {
  const Menu* menu = Menu::main.get();
  return menu && !menu->escapeLocked() && !(menu->img_Fader && menu->img_Fader->gameObject()->activeSelf());
}

void MenuTour::Tap(engine::Vector2 at) {
  engine::ScriptedInput script;
  script.Tap(0, at);
  engine::Input::SetScript(script);
  // The next three updates only count down and the fourth calls Advance, giving the menu time to
  // react to the tap.
  waitFrames_ = 3;
}

void MenuTour::Update() {
  if (waitFrames_ > 0) {
    --waitFrames_;
    return;
  }
  Advance();
}

void MenuTour::Advance() {
  switch (step_) {
    case Step::Start: {
      if (!Still()) return;
      if (destination == "quit") {
        // The back key on the main menu.
        engine::ScriptedInput script;
        script.KeyPress(0, engine::KeyCode::Escape);
        engine::Input::SetScript(script);
        step_ = Step::Done;
        return;
      }
      const bool menuOnly = destination == "levels" || destination == "settings";
      Tap(CentreOf(destination == "levels"     ? "Canvas/Main/Levels"
                   : destination == "settings" ? "Canvas/Main/Settings"
                                               : "Canvas/Main/Play"));
      step_ = menuOnly ? Step::Done : Step::WaitLoaded;
      return;
    }
    case Step::WaitLoaded:
      // Level::current must be set before moving on, because the Drag step reads its solution
      // straight away.
      if (Globals::gameState != State::gameLoaded || !Still() || !Level::current) return;
      step_ = Step::Drag;
      return;
    case Step::Drag: {
      // The bar shows one effector in place; the finish needs the whole solution.
      std::vector<SolvedEffectorPosition> records = Level::current->solvedEffectorPositions;
      // This trims a copy, so the level's own list stays whole; the size test keeps an empty list
      // from growing to one blank record.
      if (destination == "bar" && records.size() > 1) records.resize(1);
      placer_.Begin(records, "solvedEffectorPositions");
      step_ = Step::Dragging;
      return;
    }
    case Step::Dragging:
      if (!placer_.Update()) return;
      step_ = destination == "bar" ? Step::Done : Step::PressStart;
      return;
    case Step::PressStart:
      if (!Still()) return;
      Tap(CentreOf("Canvas/Game/Start"));
      step_ = Step::Running;
      return;
    case Step::Running:
    case Step::Done:
      return;
  }
}

}  // namespace game
