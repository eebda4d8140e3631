#pragma once
// The start-up the game's whole-runtime tests share: the engine and game types registered, real
// files for the progress and the settings in a fresh data folder per test, the null audio
// backend, a fixed screen size, scripted input read by the frame loop, and the frame loop itself
// stepped frame by frame (1/60 s each). Each test program derives its own fixture from
// HeadlessGame and adds what only it needs (its scene's checks, its input helpers).

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <utility>

#include "engine/app/DataFolder.h"
#include "engine/app/EngineTypes.h"
#include "engine/app/PlayerPrefs.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/reflect/AssetDatabase.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Camera.h"
#include "game/GameTypes.h"
#include "game/core/GameController.h"
#include "game/core/Globals.h"

namespace gamesupport {

namespace fs = std::filesystem;

/// Steps the frame loop until `done` holds, at most `limit` frames; the frames it took, or -1.
inline int StepUntil(const std::function<bool()>& done, int limit) {
  for (int i = 0; i < limit; ++i) {
    if (done()) return i;
    engine::Engine::Get().Step();
  }
  return done() ? limit : -1;
}

/// Frames of 1/60 s in `seconds`.
inline int Frames(double seconds) { return static_cast<int>(seconds * 60.0 + 0.5); }

/// Writes `text` to `file` as it is, making the folders on the way.
inline void WriteFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

/// The whole of `file`; empty when it cannot be read.
inline std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

/// Every engine layer's types and the game's, as the application registers them. Registering
/// also hooks the process-wide lists' resets into Engine::Reset, so it comes before the reset.
inline void RegisterTypes() {
  engine::TypeRegistry& registry = engine::TypeRegistry::Get();
  engine::RegisterEngineTypes(registry);
  game::RegisterGameTypes(registry);
}

/// A copy of the content folder that tests may add files to, in the temporary directory as
/// "wobble_<tag>_content_<pid>", removed with everything in it when the object goes. Meant to be
/// held in a function's static, so a test program makes it once and removes it at exit.
class ContentCopy {
 public:
  /// `overlay`, when given, is a folder laid out like content/ whose files are copied over the
  /// copy (replacing any of the same name).
  explicit ContentCopy(const std::string& tag, const fs::path& overlay = {})
      : dir_(fs::temp_directory_path() / ("wobble_" + tag + "_content_" + std::to_string(::getpid()))) {
    fs::remove_all(dir_);
    fs::copy(WOBBLE_CONTENT_DIR, dir_, fs::copy_options::recursive);
    if (!overlay.empty()) fs::copy(overlay, dir_, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  ~ContentCopy() {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  ContentCopy(const ContentCopy&) = delete;
  ContentCopy& operator=(const ContentCopy&) = delete;

  const fs::path& path() const { return dir_; }

 private:
  fs::path dir_;
};

/// The game's runtime started headless for each test, as a fresh run of the program would, on a
/// data folder of the test's own ("wobble_<tag>_data_<pid>_<suite>_<test>" in the temporary
/// directory, empty at the start and removed at the end).
class HeadlessGame : public ::testing::Test {
 protected:
  /// `tag` names the test program's temporary folders; `contentRoot` is where content is read
  /// from at every Restart.
  HeadlessGame(std::string tag, fs::path contentRoot) : tag_(std::move(tag)), contentRoot_(std::move(contentRoot)) {}

  void SetUp() override {
    RegisterTypes();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "wobble_" + tag_ + "_data_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" +
                       info->name();
    // Parameterised tests have "/" in their names; one flat folder is removed whole at the end.
    std::replace(name.begin(), name.end(), '/', '_');
    dataDir = fs::temp_directory_path() / name;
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

  /// A fresh start of the runtime (a new run of the program) on the same data folder, with a
  /// screen of `width` x `height` pixels. Nothing is loaded yet: the fixture's Boot does that.
  void Restart(int width = 1280, int height = 720) {
    engine::Engine::Reset();
    engine::Log::SetQuiet(true);
    engine::AssetDatabase::Get().SetContentRoot(contentRoot_);
    engine::DataFolder::Init(dataDir.string());
    engine::PlayerPrefs::Load();
    engine::AudioSystem::Init(true);
    engine::Screen::SetSize(width, height);
    engine::Engine::Get().hooks.readInput = &engine::Input::BeginFrame;
    engine::Engine::Get().hooks.render = [] { engine::AudioSystem::Update(); };
  }

  /// The scene file `scene` loaded into a main scene whose world steps itself, as the game
  /// builds its main scene, and its first frame. Fixtures check their own managers after it
  /// (wrap the call in ASSERT_NO_FATAL_FAILURE).
  void BootScene(const std::string& scene) {
    engine::SceneManager& scenes = engine::Engine::Get().scenes();
    mainScene = scenes.CreateScene("Main");
    mainScene->autoSimulation = true;
    scenes.SetActiveScene(mainScene);
    ASSERT_NE(engine::ContentLoader::LoadScene(scene, true), nullptr) << scene;
    // Headless, no renderer tells the camera its target's size before drawing as the
    // application's does: the camera maps pixels as the screen is.
    if (engine::Camera* camera = engine::Camera::main()) camera->SetTargetSize(engine::Screen::width(), engine::Screen::height());
    Step();
  }

  static void Step(int frames = 1) { engine::Engine::Get().Step(frames); }

  static int StepUntil(const std::function<bool()>& done, int limit) { return gamesupport::StepUntil(done, limit); }

  /// Loads level `id` by number and waits (at most two seconds) until it is ready for effectors.
  static void Load(int id) {
    game::GameController::main->LoadLevelID(id);
    ASSERT_GE(StepUntil([] { return game::Globals::gameState == game::State::gameLoaded; }, Frames(2)), 0)
        << "level " << id << " did not load";
  }

  /// This test's data folder (settings and progress files).
  fs::path dataDir;
  /// The scene BootScene made; null before it.
  engine::Scene* mainScene = nullptr;

 private:
  std::string tag_;
  fs::path contentRoot_;
};

}  // namespace gamesupport
