#pragma once
// Two small worlds for the effector tests, both stepped through the engine's real frame loop
// (1/60 s per frame) with real Box2D, real content and scripted input:
//
//   EffectorGame   the test scene (data/scenes/effectors_test.json): camera, canvas with the
//                  game screen (bar container, Start and back controls, the four tutorial hints),
//                  the managers (Globals, Data with every effector template and the bar button,
//                  GameController, Menu, LangStrings) and two test levels loaded by number, so
//                  the bar is filled by the menu and effectors are taken with the pointer.
//   EffectorPhysics a bare level scene whose world steps itself, for contacts: a ball, walls and
//                  effectors put where a test needs them, the game state set to a run.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/reflect/Instantiate.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/Sound.h"
#include "game/core/Data.h"
#include "game/core/GameController.h"
#include "game/core/Globals.h"
#include "game/core/Level.h"
#include "game/effectors/ButtonEffector.h"
#include "game/effectors/Effector.h"
#include "game/menus/Menu.h"
#include "tests/game/support/HeadlessGame.h"

namespace efftest {

namespace fs = std::filesystem;
using engine::Vector2;
using engine::Vector3;
using gamesupport::Frames;

/// The content folder with the test scene and levels added, made once per test program (and
/// removed at its end).
inline const fs::path& ContentCopy() {
  static const gamesupport::ContentCopy copy("effectors", fs::path(WOBBLE_TEST_DATA_DIR) / "data");
  return copy.path();
}

/// Pixels (origin bottom-left) of a world point, through the main camera.
inline Vector2 ScreenOf(Vector2 world) {
  return Vector2(engine::Camera::main()->WorldToScreenPoint(Vector3(world.x, world.y, 0)));
}

/// How many sound players of group `key`'s clips were started and still live.
inline int Playing(const std::string& key) {
  const game::ClipList* clips = game::Data::FindSound(key);
  if (!clips) return 0;
  int n = 0;
  for (const auto& sound : game::Sound::soundCollection) {
    if (!sound) continue;
    for (const auto& clip : *clips)
      if (clip && sound->id == game::Sound::IdOf(*clip)) ++n;
  }
  return n;
}

class EffectorBase : public gamesupport::HeadlessGame {
 protected:
  EffectorBase() : HeadlessGame("effectors", ContentCopy()) {}

  /// Plays `script` from the next frame until one frame after its last action.
  static void Play(const engine::ScriptedInput& script) {
    engine::Input::SetScript(script);
    Step(script.lastFrame() + 2);
  }
};

class EffectorGame : public EffectorBase {
 protected:
  /// The test scene and its first frame.
  void Boot() {
    ASSERT_NO_FATAL_FAILURE(BootScene("scenes/effectors_test.json"));
    ASSERT_TRUE(game::GameController::main);
    ASSERT_TRUE(game::Menu::main);
  }

  /// Loads level `id` by number and waits until effectors can be placed.
  static void Load(int id) {
    ASSERT_NO_FATAL_FAILURE(HeadlessGame::Load(id));
    Step(Frames(0.6));  // the cover slides away
  }

  static game::Level& LevelNow() { return *game::Level::current; }
  static game::ButtonEffector& Button(int i) { return *game::Menu::main->effectorButtons.at(static_cast<size_t>(i)); }
  /// The screen point of button i's centre.
  static Vector2 ButtonPoint(int i) { return Vector2(Button(i).rt->position()); }
  static std::vector<engine::Ref<game::Effector>>& Added() { return LevelNow().list_effectorsAdded; }
  static game::Effector& AddedAt(int i) { return *Added().at(static_cast<size_t>(i)); }

  /// Drags from bar button `button` to world point `to` and lets go there.
  static void DragFromBar(int button, Vector2 to, int moves = 8) {
    engine::ScriptedInput script;
    script.Drag(0, ButtonPoint(button), ScreenOf(to), moves);
    Play(script);
  }
  /// A press at world point `at`, dragged to `to` and released.
  static void DragWorld(Vector2 at, Vector2 to, int moves = 6) {
    engine::ScriptedInput script;
    script.Drag(0, ScreenOf(at), ScreenOf(to), moves);
    Play(script);
  }
  static void TapWorld(Vector2 at) {
    engine::ScriptedInput script;
    script.Tap(0, ScreenOf(at));
    Play(script);
  }
  /// Placed effectors of `type` plus what the bar still holds of it.
  static int Total(game::Effector::Type type) {
    int n = 0;
    for (const auto& e : Added())
      if (e && e->type == type) ++n;
    for (const auto& b : game::Menu::main->effectorButtons)
      if (b && b->type == type) n += b->count;
    return n;
  }
};

}  // namespace efftest
