#pragma once
// The whole game, headless: the real main scene from content, the real levels, real files for
// the progress and the settings (a fresh data folder per test), scripted input, and the engine's
// frame loop stepped frame by frame (1/60 s each). Tests that need a level of their own write it
// into a copy of the content folder made for the test run.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>
#include <string>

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
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/reflect/AssetDatabase.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/reflect/CoreTypes.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UITypes.h"
#include "game/GameTypes.h"
#include "game/core/Data.h"
#include "game/core/GameController.h"
#include "game/core/Globals.h"
#include "game/core/Level.h"

namespace gametest {

namespace fs = std::filesystem;

/// Frames of 1/60 s in `seconds`.
inline int Frames(double seconds) { return static_cast<int>(seconds * 60.0 + 0.5); }

/// A copy of the content folder, made once per test program (and removed at its end), that
/// tests may add files to.
inline const fs::path& ContentCopy() {
  struct Copy {
    fs::path dir = fs::temp_directory_path() / ("wobble_gamecore_content_" + std::to_string(::getpid()));
    Copy() {
      fs::remove_all(dir);
      fs::copy(WOBBLE_CONTENT_DIR, dir, fs::copy_options::recursive);
    }
    ~Copy() {
      std::error_code ignored;
      fs::remove_all(dir, ignored);
    }
  };
  static const Copy copy;
  return copy.dir;
}

inline void WriteFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

inline std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class GameWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    engine::RegisterEngineTypes(registry);
    game::RegisterGameTypes(registry);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dataDir = fs::temp_directory_path() /
              ("wobble_gamecore_data_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    fs::remove_all(dataDir);
    Restart();
  }

  /// A fresh start of the runtime (as a new run of the program) on the same data folder.
  void Restart() {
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

  /// The main scene as the game builds it, and its first frame.
  void Boot() {
    engine::SceneManager& scenes = engine::Engine::Get().scenes();
    mainScene = scenes.CreateScene("Main");
    mainScene->autoSimulation = true;
    scenes.SetActiveScene(mainScene);
    ASSERT_NE(engine::ContentLoader::LoadScene("scenes/main.json", true), nullptr);
    // No window here: the camera maps pixels as the screen is, as the application would set it.
    if (engine::Camera* camera = engine::Camera::main()) camera->SetTargetSize(engine::Screen::width(), engine::Screen::height());
    Step();
    ASSERT_TRUE(game::GameController::main);
    ASSERT_TRUE(game::Data::main);
  }

  static void Step(int frames = 1) { engine::Engine::Get().Step(frames); }

  /// Steps until `done` holds, at most `limit` frames; the frames it took, or -1.
  static int StepUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return i;
      Step();
    }
    return done() ? limit : -1;
  }

  /// Loads level `id` by number and waits until it is ready for effectors.
  static void Load(int id) {
    game::GameController::main->LoadLevelID(id);
    ASSERT_GE(StepUntil([] { return game::Globals::gameState == game::State::gameLoaded; }, Frames(2)), 0)
        << "level " << id << " did not load";
  }

  /// A tap on the screen's centre, `framesFromNow` frames ahead.
  static void TapAfter(int framesFromNow) {
    engine::ScriptedInput script;
    script.Tap(framesFromNow, {640, 360});
    engine::Input::SetScript(script);
  }

  /// Puts the template of content file `path` into level slot `id`.
  static game::Level* UseLevelFile(int id, const std::string& path) {
    engine::GameObject* root = engine::ContentLoader::LoadPrefab(path);
    game::Level* level = root ? root->GetComponent<game::Level>() : nullptr;
    auto& levels = game::Data::main->levels;
    if (static_cast<int>(levels.size()) <= id) levels.resize(static_cast<size_t>(id) + 1);
    levels[static_cast<size_t>(id)] = level;
    return level;
  }

  fs::path dataDir;
  engine::Scene* mainScene = nullptr;
};

}  // namespace gametest
