#pragma once
// EffectorsSolve: a marker a level designer puts on the object that gathers a level's solution
// while authoring it. It has no fields and does nothing at run time.

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace game {

class EffectorsSolve : public engine::Component {
 public:
  WOBBLE_COMPONENT(EffectorsSolve)
};

}  // namespace game
