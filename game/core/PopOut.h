#pragma once
// PopOut: the short send-off of a star that was taken and of the finish the ball reached. The
// object grows to `growth` times its size while its icon fades out, over 1/speed seconds of
// frame time, and is then deactivated. Run it as a routine of a component on that object, so it
// ends with the object.

#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class VectorShape;
}  // namespace engine

namespace game {

engine::Routine PopOut(engine::GameObject& object, engine::VectorShape* icon, float speed, float growth);

}  // namespace game
