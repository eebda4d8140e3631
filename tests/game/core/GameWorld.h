#pragma once
// The whole game, headless: the real main scene from content, the real levels, real files for
// the progress and the settings (a fresh data folder per test), scripted input, and the engine's
// frame loop stepped frame by frame (1/60 s each). Tests that need a level of their own write it
// into a copy of the content folder made for the test run.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/reflect/ContentLoader.h"
#include "game/core/Data.h"
#include "game/core/GameController.h"
#include "game/core/Level.h"
#include "tests/game/support/HeadlessGame.h"

namespace gametest {

namespace fs = std::filesystem;
using gamesupport::Frames;
using gamesupport::ReadFile;
using gamesupport::WriteFile;

/// A copy of the content folder, made once per test program (and removed at its end), that
/// tests may add files to.
inline const fs::path& ContentCopy() {
  static const gamesupport::ContentCopy copy("gamecore");
  return copy.path();
}

class GameWorld : public gamesupport::HeadlessGame {
 protected:
  GameWorld() : HeadlessGame("gamecore", ContentCopy()) {}

  /// The main scene as the game builds it, and its first frame.
  void Boot() {
    ASSERT_NO_FATAL_FAILURE(BootScene("scenes/main.json"));
    ASSERT_TRUE(game::GameController::main);
    ASSERT_TRUE(game::Data::main);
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
};

}  // namespace gametest
