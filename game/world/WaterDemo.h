#pragma once
// WaterDemo: the `--demo water` scene's driver (content/scenes/demo_water.json). It drops the
// scene's ball into the water, throws WaterSplash particles where the ball breaks the surface,
// gives the floating ball a short right spin (the flow sound fades in and out), and drops it
// again from where it started every `period` seconds.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"

namespace game {

class Player;
class Water;

class WaterDemo : public engine::Component {
 public:
  WOBBLE_COMPONENT(WaterDemo)

  /// Seconds between drops.
  float period = 7.0f;
  /// Seconds after a drop when the ball spins right, and for how long.
  float spinAt = 3.0f;
  float spinFor = 2.0f;
  /// Splash particles thrown when the ball breaks the surface.
  int splashCount = 7;

  void Start() override;
  void Update() override;

  /// Registers "water". Call before the Application looks the demo up.
  static void RegisterDemos();

 private:
  bool FindBall();
  void Drop();
  void ThrowSplash(float x);

  engine::Ref<Player> ball_;
  engine::Ref<Water> water_;
  engine::Vector3 start_;
  float dropTime_ = 0.0f, lastFallSpeed_ = 0.0f;
  bool wasInWater_ = false, spun_ = false;
};

}  // namespace game
