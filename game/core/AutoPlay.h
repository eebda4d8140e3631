#pragma once
// AutoPlay: the `--level N` and `--autoplay` options. It loads level N (or, with --autoplay
// alone, the level QuickPlay picks), and with --autoplay presses Start once the level is ready
// (placing the stored solution comes with the effectors) and prints one JSON line when the run
// ends, by the finish or by a stop (the ball left the view):
//   {"level":N,"finished":true,"time":S,"big":[t,n],"normal":[t,n],"secret":[t,n]}
// S is the run's length in seconds, [t,n] the stars taken and in the level. A headless autoplay
// then quits, exit code 0 when finished and 1 otherwise; with --frames K it gives up on frame K
// with "finished":false. A windowed autoplay goes on to the finish screen like a player.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace engine {
struct CommandLineOptions;
}

namespace game {

class AutoPlay : public engine::Component {
 public:
  WOBBLE_COMPONENT(AutoPlay)

  /// The level to play; 0 picks it as QuickPlay does.
  int level = 0;
  /// Press Start and report the run.
  bool autoplay = false;
  /// Quit once the run is reported.
  bool quitWhenDone = false;
  /// Frame on which to give up (0: never).
  int64_t giveUpFrame = 0;

  /// Adds the runner to the current (main) scene when the options ask for it; null otherwise.
  static AutoPlay* Attach(const engine::CommandLineOptions& options);

  /// Stars taken and in the level, by kind.
  struct Tally {
    int bigTaken = 0, big = 0, normalTaken = 0, normal = 0, secretTaken = 0, secret = 0;
  };
  /// The result line for a run of `level`.
  static std::string ResultLine(int level, bool finished, float seconds, const Tally& stars);

  bool reported() const { return reported_; }

  void Start() override;
  void Update() override;

 private:
  void PressStart();
  void Report(bool finished);
  static Tally CountStars();

  int playing_ = 0;
  bool pressed_ = false;
  bool reported_ = false;
  float startTime_ = 0;
  Tally tally_;
};

}  // namespace game
