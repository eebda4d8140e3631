#pragma once
// LevelButton: one button of the level-select screen. It shows the three stars the player has
// earned on its level (big, normal, secret) and is locked, with a lock in place of the stars and
// its press switched off, until the level before it has a star. A press on a locked button
// shakes its lock, so the press is seen to be refused. Menu::UpdateLevelButtons fills
// it from the saved progress. A level with a kept best run shows a small play badge in its
// corner (`btn_BestRun`) that replays that run (GameController::WatchBestRun).
//
// The star pictures are drawn by the game (vector shapes): a star takes its `on` or `off` colour,
// and a sprite and a material when they are set (an Image star shows the sprite).

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class Graphic;
class Material;
class Sprite;
class Text;
}  // namespace engine

namespace game {

class MenuButton;

class LevelButton : public engine::Component {
 public:
  WOBBLE_COMPONENT(LevelButton)

  /// One star picture of the button and its two looks.
  struct Star {
    engine::Ref<engine::Graphic> star;
    std::shared_ptr<engine::Sprite> off;
    std::shared_ptr<engine::Sprite> on;
    std::shared_ptr<engine::Material> material_Empty;
    std::shared_ptr<engine::Material> material_Star;
    /// The vector star's colour when not earned and when earned.
    engine::Color colorOff{1, 1, 1, 0.25f};
    engine::Color colorOn{1.0f, 0.8f, 0.25f, 1};

    /// Shows the earned or the empty look; 1 when earned, 0 otherwise.
    int SetState(bool state);
    static void Reflect(engine::TypeBuilder<Star>& t);
  };

  /// The level the button loads (its slot in Menu::levelButtons).
  int id = 0;
  /// The number label; the game leaves it as authored.
  engine::Ref<engine::Text> btn_text;
  /// The pressable part; not interactable while locked.
  engine::Ref<MenuButton> connectedButton;
  /// [0] big, [1] normal, [2] secret.
  std::vector<Star> stars;
  /// Authored; not changed by the game.
  engine::Ref<engine::Graphic> img_IconBackground;
  /// Shown only while locked.
  engine::Ref<engine::Graphic> img_Lock;
  /// The "watch best run" badge; shown only on an open level that has a best run.
  engine::Ref<MenuButton> btn_BestRun;
  bool locked = false;
  /// Earned stars shown, 0 to 3.
  int starsNum = 0;

  /// Stars shown exactly when unlocked, the lock exactly when locked, the press follows.
  void SetLock(bool lockState);
  /// Shows the best-run badge exactly when `hasRun` and the level is open.
  void ShowBestRun(bool hasRun);
  /// The badge's press: watch this level's best run.
  void WatchBestRun();

  /// The lock's shake: seconds, canvas units of sway, sways a second.
  static constexpr float kShakeTime = 0.4f;
  static constexpr float kShakeAmplitude = 14;
  static constexpr float kShakeFrequency = 9;
  /// The lock's sideways offset `t` seconds into a shake (0 before and after it).
  static float ShakeOffset(float t);
  /// A shake is running.
  bool shaking() const { return shakeStart_ >= 0; }

  void Update() override;

 private:
  void StartShake();

  float shakeStart_ = -1;  // unscaled time the shake began, -1 when still
  float lockRestX_ = 0;
};

}  // namespace game
