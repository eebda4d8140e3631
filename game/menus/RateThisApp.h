#pragma once
// RateThisApp: the rating prompt. It counts launches in the settings store ("RateCounter") and
// shows its prompt on the fourth launch and every third launch after, until the player rates or
// declines for good (-1). Rate with five stars lit opens the store page (`url`, content) through
// the platform's link opener, which takes only http and https links; any rating thanks the
// player. On launches without a prompt the component's object is switched off (but for the very
// first launch, which only starts the count). Launches straight into a level are not counted.
// The thanks go away by themselves after a moment, or sooner on a click.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class UI_LabelEasing;

class RateThisApp : public engine::Component {
 public:
  WOBBLE_COMPONENT(RateThisApp)

  static constexpr const char* kCounterKey = "RateCounter";
  /// Stars more than this many open the store page.
  static constexpr int kStarsForStore = 4;
  /// Seconds the thanks stay up once shown before they hide by themselves (real time, as the
  /// labels animate).
  static constexpr float kThanksSeconds = 2.0f;

  static engine::Ref<RateThisApp> main;

  engine::Ref<UI_LabelEasing> labelEasing_RateThis;
  engine::Ref<UI_LabelEasing> labelEasing_ThankYou;
  /// The lit state of each rating star: active when the player has lit it (content).
  std::vector<engine::Ref<engine::GameObject>> go_stars;
  /// The store page (content).
  std::string url;
  /// The launch counter; -1 means never ask again.
  int rateCounter = 0;
  /// Not read by the game.
  bool isShowed = false;
  /// Set for a launch that goes straight into a level (--level, --autoplay): the prompt would
  /// cover the level and stop an autoplay's pointer, so such a launch neither asks nor counts.
  bool skipThisLaunch = false;

  void Rate();
  void Later();
  void Never();
  /// Stars lit now.
  int LitStars() const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  static void ResetStatics();

 private:
  void Store(int value);
  engine::Routine HideThanks_Coroutine();

  engine::RoutineHandle cor_Thanks;
};

}  // namespace game
