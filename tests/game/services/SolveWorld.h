#pragma once
// The game as a player meets it (the real main scene, levels and menus, stepped frame by frame
// with scripted input), with the rewarded-video service either the game's own desktop one or a
// scripted one whose answers the test sets. Content is a copy, so tests can add configuration
// files of their own.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/core/Data.h"
#include "game/core/Level.h"
#include "game/core/State.h"
#include "game/effectors/ButtonEffector.h"
#include "game/effectors/Button_Solve.h"
#include "game/effectors/Effector.h"
#include "game/services/AdsInitializer.h"
#include "game/services/ScriptedRewardedVideo.h"
#include "tests/game/menus/MenuWorld.h"

namespace solvetest {

using engine::Vector2;
using gamesupport::Frames;

inline const gamesupport::ContentCopy& Content() {
  static const gamesupport::ContentCopy copy("solve");
  return copy;
}

class SolveWorld : public menutest::MenuWorld {
 protected:
  SolveWorld() : MenuWorld("solve", Content().path()) {}

  /// The main scene with a scripted service; `configFile` replaces the scene's configuration.
  void BootScripted(game::ScriptedRewardedVideo::Script script = {}, const std::string& configFile = {}) {
    game::AdsInitializer::serviceFactory = [this, script, configFile](game::AdsInitializer& ads) {
      if (!configFile.empty()) ads.configFile = configFile;
      auto made = std::make_unique<game::ScriptedRewardedVideo>(script);
      service = made.get();
      return std::unique_ptr<game::RewardedVideoService>(std::move(made));
    };
    ASSERT_NO_FATAL_FAILURE(Boot());
    Step(2);  // the service's start-up reports and the first fill
  }

  /// Loads level `id` (over any level standing) and waits until it is ready for effectors.
  static void Open(int id) {
    game::GameController::main->LoadLevelID(id);
    Step();
    ASSERT_GE(StepUntil([id] {
      return game::Level::current && game::Level::current->id == id && game::Globals::gameState == game::State::gameLoaded;
    }, Frames(2)), 0) << "level " << id << " did not load";
  }

  static game::Button_Solve& sign() { return *game::Button_Solve::main; }
  static game::Level& level() { return *game::Level::current; }
  static game::GameController& controller() { return *game::GameController::main; }

  /// True while the sign hangs down, done dropping.
  static bool SignDown() { return !sign().isHided && sign().root()->anchoredPosition().y == 0.0f; }

  /// Steps until the sign has dropped; the frames it took, -1 when it did not within `seconds`.
  static int WaitForSign(double seconds = 62) { return StepUntil(&SignDown, Frames(seconds)); }

  /// A press on the sign's button, a pull 200 pixels down over 10 frames, the release, and the
  /// hide that follows (0.3 s).
  static void PullSign() {
    const Vector2 at = Centre(sign().rt_button->gameObject());
    engine::ScriptedInput pull;
    pull.Drag(0, at, at - Vector2(0, 200), 10);
    engine::Input::SetScript(pull);
    Step(12 + Frames(0.3) + 1);
  }

  /// The pixels of a world point.
  static Vector2 ScreenOf(Vector2 world) {
    const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
  }

  /// The level's effectors marked solved.
  static int SolvedCount() {
    int n = 0;
    for (const auto& e : level().list_effectorsAdded) n += e && e->isSolve;
    return n;
  }

  /// Each effector marked solved stands exactly on the record it is linked to, marked solved.
  static void ExpectOnTheirPositions() {
    for (const auto& e : level().list_effectorsAdded) {
      if (!e || !e->isSolve) continue;
      const game::SolvedEffectorPosition* at = e->solvedPosition();
      ASSERT_NE(at, nullptr) << "a revealed effector is linked to its position";
      EXPECT_TRUE(at->isSolved);
      EXPECT_EQ(e->type, at->type);
      EXPECT_EQ(Vector2(e->transform()->position()), at->position);
      EXPECT_NEAR(std::remainder(e->transform()->eulerAngles().z - at->angle, 360.0f), 0, 1e-3);
    }
  }

  game::ScriptedRewardedVideo* service = nullptr;
};

}  // namespace solvetest
