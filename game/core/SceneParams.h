#pragma once
// SceneParams: a marker component some scenes carry; it has no fields and does nothing.

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace game {

class SceneParams : public engine::Component {
 public:
  WOBBLE_COMPONENT(SceneParams)
  void FillParams() {}
};

}  // namespace game
