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
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

#include "engine/app/EngineTypes.h"
#include "engine/app/DataFolder.h"
#include "engine/app/PlayerPrefs.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/reflect/AssetDatabase.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/reflect/CoreTypes.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITypes.h"
#include "game/GameTypes.h"
#include "game/audio/Sound.h"
#include "game/core/Data.h"
#include "game/core/GameController.h"
#include "game/core/Globals.h"
#include "game/core/Level.h"
#include "game/effectors/ButtonEffector.h"
#include "game/effectors/Effector.h"
#include "game/menus/Menu.h"

namespace efftest {

namespace fs = std::filesystem;
using engine::Vector2;
using engine::Vector3;

/// The content folder with the test scene and levels added, made once per test program.
inline const fs::path& ContentCopy() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("wobble_effectors_content_" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::copy(WOBBLE_CONTENT_DIR, d, fs::copy_options::recursive);
    fs::copy(fs::path(WOBBLE_TEST_DATA_DIR) / "data", d, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(fs::temp_directory_path() / ("wobble_effectors_content_" + std::to_string(::getpid())), ignored);
    });
    return d;
  }();
  return dir;
}

inline void RegisterEverything() {
  engine::TypeRegistry& registry = engine::TypeRegistry::Get();
  engine::RegisterEngineTypes(registry);
  game::RegisterGameTypes(registry);
}

/// Frames of 1/60 s in `seconds`.
inline int Frames(double seconds) { return static_cast<int>(seconds * 60.0 + 0.5); }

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

class EffectorBase : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEverything();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dataDir = fs::temp_directory_path() / ("wobble_effectors_data_" + std::to_string(::getpid()) + "_" +
                                          info->test_suite_name() + "_" + info->name());
    fs::remove_all(dataDir);
    engine::Engine::Reset();
    engine::Log::SetQuiet(true);
    engine::AssetDatabase::Get().SetContentRoot(ContentCopy());
    engine::DataFolder::Init(dataDir.string());
    engine::PlayerPrefs::Load();
    engine::AudioSystem::Init(true);
    engine::Screen::SetSize(1280, 720);
    engine::Engine::Get().hooks.readInput = &engine::Input::BeginFrame;
    engine::Engine::Get().hooks.render = [] { engine::AudioSystem::Update(); };
  }

  void TearDown() override {
    engine::Input::ClearScript();
    engine::Engine::Get().hooks.readInput = nullptr;
    engine::Engine::Get().hooks.render = nullptr;
    engine::Engine::Reset();
    engine::DataFolder::UseMemory();
    engine::Log::SetQuiet(false);
    std::error_code ignored;
    fs::remove_all(dataDir, ignored);
  }

  static void Step(int frames = 1) { engine::Engine::Get().Step(frames); }

  /// Plays `script` from the next frame until one frame after its last action.
  static void Play(const engine::ScriptedInput& script) {
    engine::Input::SetScript(script);
    Step(script.lastFrame() + 2);
  }

  fs::path dataDir;
};

class EffectorGame : public EffectorBase {
 protected:
  /// The test scene and its first frame.
  void Boot() {
    engine::SceneManager& scenes = engine::Engine::Get().scenes();
    engine::Scene* main = scenes.CreateScene("Main");
    main->autoSimulation = true;
    scenes.SetActiveScene(main);
    ASSERT_NE(engine::ContentLoader::LoadScene("scenes/effectors_test.json", true), nullptr);
    // No renderer here to tell the camera the window's size.
    engine::Camera::main()->SetTargetSize(engine::Screen::width(), engine::Screen::height());
    Step();
    ASSERT_TRUE(game::GameController::main);
    ASSERT_TRUE(game::Menu::main);
  }

  /// Loads level `id` by number and waits until effectors can be placed.
  static void Load(int id) {
    game::GameController::main->LoadLevelID(id);
    for (int i = 0; i < Frames(2) && game::Globals::gameState != game::State::gameLoaded; ++i) Step();
    ASSERT_EQ(game::Globals::gameState, game::State::gameLoaded) << "level " << id << " did not load";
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
