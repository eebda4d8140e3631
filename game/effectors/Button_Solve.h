#pragma once
// Button_Solve: the solve sign that offers the solution reveal. It hangs from the top of the game
// screen on a rope: up (hidden) at root y = 271, down at y = 0, the button 107 below the root at
// rest. Dropped by ShowButton, it swings ±5° while down; the pointer (the leading touch, or the
// left mouse button) grabs the button and drags it, stretching the rope; on the release the sign
// goes up and, when that hide ends, raises OnClick (bound in the scene to
// AdsInitializer.ShowRewarded). HideButton from the game takes it up without OnClick.
//
// Positions are anchored positions in canvas units; the root's rectangle has no size, so the
// button's and the rope's anchored positions are points in the root's local space. The swing and
// the animations run on the frame clock. While up and still, the button and the rope are switched
// off: the root hangs from the game screen's top edge, and where a bar lies above the level (a
// 4:3 or tall window) "up" is inside the window.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/reflect/EventList.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class GraphicRaycaster;
class RectTransform;
}  // namespace engine

namespace game {

class Button_Solve : public engine::Component {
 public:
  WOBBLE_COMPONENT(Button_Solve)
  using Vector2 = engine::Vector2;

  static constexpr float kUpY = 271;
  static constexpr Vector2 kButtonRest{0, -107};
  static constexpr float kRopeWidth = 6;
  static constexpr float kRopeRestLength = 300;
  /// Rope beyond the root's origin, canvas units (it runs on off the top of the screen).
  static constexpr float kRopeOverhang = 150;
  static constexpr float kShowTime = 0.6f;
  static constexpr float kHideTime = 0.3f;
  static constexpr float kSwingDegrees = 5;

  static engine::Ref<Button_Solve> main;

  /// The sign is up (hidden) or going up.
  bool isHided = true;
  /// The hide animation runs; a grab is refused meanwhile.
  bool isMoving = false;
  engine::Ref<engine::RectTransform> rt_rope;
  engine::Ref<engine::RectTransform> rt_button;
  /// Raised at the end of the hide that follows a release.
  engine::EventList OnClick;
  /// The current hide was caused by a release, so OnClick is due when it ends.
  bool hidedByMouse = false;
  engine::RoutineHandle cor_ShowHide;

  void Init();
  /// Drops the sign when it is up (stopping a running animation).
  void ShowButton();
  /// Drops the sign after `delay` seconds when it is up (a running animation goes on).
  void ShowButton(float delay);
  /// Takes the sign up when it is not.
  void HideButton();
  /// True when the topmost UI element under the screen point is this sign or inside it.
  bool CheckRaycast(Vector2 pos);

  bool locked() const { return locked_; }
  /// The sign shows: coming down, down, held or going up.
  bool inSight() const;
  engine::RectTransform* root() const { return rt_.get(); }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  static void ResetStatics();

 private:
  engine::Routine Show_Coroutine(float delay);
  engine::Routine Hide_Coroutine();
  /// Lays the rope from the button towards the root's origin and turns the button with it.
  void RelayRope();
  void PointerLogic();
  Vector2 LocalPoint(Vector2 screenPoint) const;
  void SetRootY(float y);
  void SetRootAngle(float degrees);
  /// The button and the rope shown (dropping, down, held, going up) or not (up and still).
  void SetPiecesShown(bool shown);

  engine::Ref<engine::RectTransform> rt_;
  engine::Ref<engine::GraphicRaycaster> raycaster_;
  bool locked_ = false;
  Vector2 lockedOffset;
};

}  // namespace game
