#pragma once
// The game as a player meets it, headless: the real main scene and levels from content, real
// files for the progress and the settings (a fresh data folder per test), the engine's frame
// loop stepped frame by frame (1/60 s each), and the pointer and keys driven by scripted input
// aimed at the screens' own buttons.

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/PlayerPrefs.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Data.h"
#include "game/core/GameController.h"
#include "game/core/Globals.h"
#include "game/core/Level.h"
#include "game/core/State.h"
#include "game/effectors/ButtonEffector.h"
#include "game/menus/Menu.h"
#include "game/menus/RateThisApp.h"
#include "tests/game/support/HeadlessGame.h"

namespace menutest {

namespace fs = std::filesystem;
using gamesupport::Frames;
using gamesupport::ReadFile;
using gamesupport::WriteFile;

class MenuWorld : public gamesupport::HeadlessGame {
 protected:
  MenuWorld() : HeadlessGame("menus", WOBBLE_CONTENT_DIR) {}
  /// For other test programs that play the game through its menus on content of their own.
  MenuWorld(std::string tag, fs::path contentRoot) : HeadlessGame(std::move(tag), std::move(contentRoot)) {}

  /// The main scene as the game builds it, and its first frame. The rating prompt, which would
  /// cover the screens from the fourth launch on, counts as declined unless `ratePrompt` is set.
  void Boot() {
    if (!ratePrompt && !engine::PlayerPrefs::HasKey(game::RateThisApp::kCounterKey))
      engine::PlayerPrefs::SetInt(game::RateThisApp::kCounterKey, -1);
    ASSERT_NO_FATAL_FAILURE(BootScene("scenes/main.json"));
    ASSERT_TRUE(game::Menu::main);
    ASSERT_TRUE(game::GameController::main);
  }

  static game::Menu& menu() { return *game::Menu::main; }

  /// Level `id` loaded over whatever stands, and the cover gone (Load returns at once when the
  /// state is already gameLoaded).
  static void LoadOver(int id) {
    game::GameController::main->LoadLevelID(id);
    Step();
    ASSERT_GE(StepUntil([] { return game::Level::current && game::Globals::gameState == game::State::gameLoaded; },
                        Frames(2)), 0)
        << "level " << id << " did not load";
    Settle();
  }

  /// A world point on the screen, pixels.
  static engine::Vector2 ScreenOf(engine::Vector2 world) {
    const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
  }

  /// A UI object's rectangle on the screen, pixels (empty for a plain Transform).
  static engine::Rect ScreenRect(const engine::Transform* t) {
    const auto* rt = dynamic_cast<const engine::RectTransform*>(t);
    if (!rt) return {};
    const auto c = rt->GetWorldCorners();
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
  }

  /// Ids of the levels content holds, in order.
  static std::vector<int> LevelIds() {
    std::vector<int> ids;
    for (int id = 1; id <= game::GameController::kLastLevel; ++id)
      if (game::Data::LevelTemplate(id)) ids.push_back(id);
    return ids;
  }

  /// Until no screen moves and the cover is away.
  static void Settle() {
    StepUntil([] {
      const game::Menu& m = menu();
      return !m.escapeLocked() && !(m.img_Fader && m.img_Fader->gameObject()->activeSelf());
    }, Frames(3));
  }

  /// The centre of a UI object on the screen, pixels.
  static engine::Vector2 Centre(const engine::GameObject* object) {
    auto* rt = dynamic_cast<engine::RectTransform*>(object->transform());
    const auto corners = rt->GetWorldCorners();
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
  }
  static engine::Vector2 Centre(const std::string& path) {
    engine::GameObject* object = engine::GameObject::Find(path);
    EXPECT_NE(object, nullptr) << path;
    return object ? Centre(object) : engine::Vector2{};
  }

  /// A press and release at `at` on the next two frames (a click), then `after` more frames.
  static void Tap(engine::Vector2 at, int after = 1) {
    engine::ScriptedInput script;
    script.Tap(0, at);
    engine::Input::SetScript(script);
    Step(2 + after);
  }
  /// The effector of the bar's first button carried by the pointer to the world point `to` and
  /// let go there.
  static void DragFromBar(engine::Vector2 to) {
    engine::ScriptedInput drag;
    drag.Drag(0, Centre(menu().effectorButtons.at(0)->gameObject()), ScreenOf(to), 30);
    engine::Input::SetScript(drag);
    Step(34);
  }
  /// A click on the button at `path`.
  static void Click(const std::string& path, int after = 1) { Tap(Centre(path), after); }

  static void PressKey(engine::KeyCode key, int after = 0) {
    engine::ScriptedInput script;
    script.KeyPress(0, key);
    engine::Input::SetScript(script);
    Step(1 + after);
  }
  static void Escape(int after = 0) { PressKey(engine::KeyCode::Escape, after); }

  /// Launches show the rating prompt as they do for a player.
  bool ratePrompt = false;

  static bool Active(const engine::Ref<engine::GameObject>& screen) { return screen && screen->activeSelf(); }

  /// A progress file with these levels finished (big star only).
  void WriteProgress(std::initializer_list<int> finished) {
    std::string text = "{\n  \"levelScores\": [\n";
    for (int i = 0; i < 36; ++i) {
      bool done = false;
      for (int f : finished) done = done || f == i;
      text += std::string("    {\"starBig\": ") + (done ? "true" : "false") + ", \"starNormal\": false, \"starSecret\": false}" +
              (i < 35 ? ",\n" : "\n");
    }
    text += "  ]\n}\n";
    WriteFile(dataDir / "savedata.json", text);
  }
};

}  // namespace menutest
