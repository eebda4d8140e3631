#pragma once
// Preview: a picture of a level as its stored solution solves it, for the docs and for a
// designer's eye: the level with the solution placed (as the pointer places it, before Start),
// and over it the trails the ball (and any cannon bullet) leaves in the solved run. Two headless runs of the real game:
// the solved run, whose ball path is recorded frame by frame, then a fresh start that places the
// solution, lays that path down as the game lays a trail, draws one frame and saves it.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "tools/levelcheck/GameRun.h"

namespace levelcheck {

class Preview {
 public:
  /// `setup` plays the level to picture with its stored solution.
  explicit Preview(RunSetup setup);

  /// Writes the PNG; false with `error` saying why: the picture failed, or the run did not
  /// finish (the picture is written then too, with that run's trail).
  bool Write(const std::string& file, std::string& error);

 private:
  bool RecordSolvedPath(std::string& error);
  bool DrawPlacement(const std::string& file, std::string& error);

  RunSetup setup_;
  std::vector<engine::Vector2> path_;
  /// The paths of the cannon bullets fired in the solved run.
  std::vector<std::vector<engine::Vector2>> bulletPaths_;
};

}  // namespace levelcheck
