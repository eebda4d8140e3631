#include "tools/levelcheck/Preview.h"

#include <utility>

#include "engine/app/Application.h"
#include "engine/render/Renderer.h"
#include "game/ball/DotTrail.h"
#include "game/ball/Player.h"
#include "game/ball/PlayerSkin.h"
#include "game/core/GameController.h"
#include "game/core/Globals.h"
#include "game/core/Level.h"
#include "game/effectors/Bullet.h"
#include "game/effectors/Effector.h"

namespace levelcheck {

namespace {
game::Player* Ball() {
  const game::Level* level = game::Level::current.get();
  if (!level) return nullptr;
  for (const engine::Ref<game::Player>& p : level->players)
    if (p) return p.get();
  return nullptr;
}
}  // namespace

Preview::Preview(RunSetup setup) : setup_(std::move(setup)) { setup_.placement = game::AutoPlay::Placement::Solution; }

// A run that does not finish is still pictured, its trail showing where it went wrong.
bool Preview::Write(const std::string& file, std::string& error) {
  std::string runError;
  const bool solved = RecordSolvedPath(runError);
  if (!DrawPlacement(file, error)) return false;
  error = runError;
  return solved;
}

// The ball's centre once a frame from Start, a point every trail spacing, as the ball records it.
bool Preview::RecordSolvedPath(std::string& error) {
  GameRun run(setup_);
  if (!run.Boot() || !run.autoplay()) {
    error = "the game did not start";
    return false;
  }
  const int limit = setup_.startLimitFrames + setup_.runLimitFrames;
  while (!run.autoplay()->reported() && run.framesRun() < limit && run.Tick())
    if (const game::Player* ball = Ball(); ball && game::Globals::gameState == game::State::gameStarted) {
      const engine::Vector2 at(ball->barycenter.x, ball->barycenter.y);
      if (path_.empty() || engine::Vector2::Distance(path_.back(), at) >= game::PlayerSkin::kTrailSpacing)
        path_.push_back(at);
      // A bullet's own recording is whole until the run ends; the latest copy is kept.
      for (size_t i = 0; i < game::Bullet::collection.size(); ++i)
        if (const game::Bullet* bullet = game::Bullet::collection[i].get()) {
          if (bulletPaths_.size() <= i) bulletPaths_.resize(i + 1);
          bulletPaths_[i] = bullet->list_TrailPoints;
        }
    }
  if (!run.autoplay()->finished()) {
    error = "the stored solution does not finish the level (pictured with the trail of its run)";
    return false;
  }
  return true;
}

bool Preview::DrawPlacement(const std::string& file, std::string& error) {
  RunSetup setup = setup_;
  setup.drawEveryFrame = true;
  GameRun run(setup);
  if (!run.Boot() || !run.autoplay()) {
    error = "the game did not start";
    return false;
  }
  run.autoplay()->holdStart = true;
  while (!run.autoplay()->placed() && run.framesRun() < setup.startLimitFrames && run.Tick()) {
  }
  game::Player* ball = Ball();
  if (!run.autoplay()->placed() || !ball) {
    error = "the stored solution was not placed";
    return false;
  }
  game::Effector::DeselectAll();
  engine::Transform* container = game::GameController::main ? game::GameController::main->trailContainer.get() : nullptr;
  game::DotTrail::CreateObject("Trail_Preview", container, ball->mat_Trail, path_, game::PlayerSkin::kTrailSpacing,
                               game::PlayerSkin::kTrailDotHalfSize, ball->color);
  // The bullets' trails as the game draws them; the dots take their colour from the vertices.
  for (const std::vector<engine::Vector2>& path : bulletPaths_)
    game::DotTrail::CreateObject("Trail_PreviewBullet", container, ball->mat_Trail, path, game::Bullet::kDotSpacing,
                                 game::Bullet::kDotHalfSize, game::Bullet::kTrailColor);
  // A few frames for the selection look and the hints to settle, then the picture.
  for (int i = 0; i < 30; ++i) run.Tick();
  engine::Renderer* renderer = run.app() ? run.app()->renderer() : nullptr;
  if (!renderer) {
    error = "no renderer";
    return false;
  }
  renderer->RenderFrame();
  if (!renderer->SaveScreenshot(file)) {
    error = "the picture could not be written to " + file;
    return false;
  }
  return true;
}

}  // namespace levelcheck
