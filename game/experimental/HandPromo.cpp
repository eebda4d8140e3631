/*
 * Each Update places a RectTransform at the pointer and scales it by the mouse button; on another
 * kind of transform, rt_ stays null and nothing happens.
 */
#include "game/experimental/HandPromo.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

namespace game {

void HandPromo::Reflect(engine::TypeBuilder<HandPromo>& t) { t.Field("go_click", &HandPromo::go_click); }

void HandPromo::Start() {
  rt_ = dynamic_cast<engine::RectTransform*>(transform());
  if (rt_) startScale = rt_->localScale().x;
}

void HandPromo::Update() {
  if (!rt_) return;
  const engine::Vector3 pointer = engine::Input::mousePosition();
  rt_->SetAnchoredPosition({pointer.x, pointer.y});
  // Derived from the starting scale, so holding the button does not shrink it further each frame.
  const float s = startScale * (engine::Input::GetMouseButton(0) ? kPressedScale : 1.0f);
  const engine::Vector3 scale = rt_->localScale();
  rt_->SetLocalScale({s, s, scale.z});
}

}  // namespace game
