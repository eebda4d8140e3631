#pragma once
// The game as a player meets it, headless: the real main scene and levels from content, real
// files for the progress and the settings (a fresh data folder per test), the engine's frame
// loop stepped frame by frame (1/60 s each), and the pointer and keys driven by scripted input
// aimed at the screens' own buttons.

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
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Screen.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/reflect/AssetDatabase.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/reflect/CoreTypes.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITypes.h"
#include "game/GameTypes.h"
#include "game/core/GameController.h"
#include "game/core/Globals.h"
#include "game/menus/Menu.h"

namespace menutest {

namespace fs = std::filesystem;

/// Frames of 1/60 s in `seconds`.
inline int Frames(double seconds) { return static_cast<int>(seconds * 60.0 + 0.5); }

inline void WriteFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

inline std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class MenuWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    engine::RegisterEngineTypes(registry);
    game::RegisterGameTypes(registry);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dataDir = fs::temp_directory_path() /
              ("wobble_menus_data_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    fs::remove_all(dataDir);
    Restart();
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

  /// A fresh start of the runtime (a new run of the program) on the same data folder.
  void Restart(int width = 1280, int height = 720) {
    engine::Engine::Reset();
    engine::Log::SetQuiet(true);
    engine::AssetDatabase::Get().SetContentRoot(WOBBLE_CONTENT_DIR);
    engine::DataFolder::Init(dataDir.string());
    engine::PlayerPrefs::Load();
    engine::AudioSystem::Init(true);
    engine::Screen::SetSize(width, height);
    engine::Engine::Get().hooks.readInput = &engine::Input::BeginFrame;
    engine::Engine::Get().hooks.render = [] { engine::AudioSystem::Update(); };
  }

  /// The main scene as the game builds it, and its first frame.
  void Boot() {
    engine::SceneManager& scenes = engine::Engine::Get().scenes();
    engine::Scene* main = scenes.CreateScene("Main");
    main->autoSimulation = true;
    scenes.SetActiveScene(main);
    ASSERT_NE(engine::ContentLoader::LoadScene("scenes/main.json", true), nullptr);
    // The renderer tells the camera its target's size before drawing; headless tests have none.
    if (engine::Camera* camera = engine::Camera::main()) camera->SetTargetSize(engine::Screen::width(), engine::Screen::height());
    Step();
    ASSERT_TRUE(game::Menu::main);
    ASSERT_TRUE(game::GameController::main);
  }

  static game::Menu& menu() { return *game::Menu::main; }

  static void Step(int frames = 1) { engine::Engine::Get().Step(frames); }

  /// Steps until `done` holds, at most `limit` frames; the frames it took, or -1.
  static int StepUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return i;
      Step();
    }
    return done() ? limit : -1;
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
  /// A click on the button at `path`.
  static void Click(const std::string& path, int after = 1) { Tap(Centre(path), after); }

  static void PressKey(engine::KeyCode key, int after = 0) {
    engine::ScriptedInput script;
    script.KeyPress(0, key);
    engine::Input::SetScript(script);
    Step(1 + after);
  }
  static void Escape(int after = 0) { PressKey(engine::KeyCode::Escape, after); }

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

  fs::path dataDir;
};

}  // namespace menutest
