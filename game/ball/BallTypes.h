#pragma once
// Registers the ball's components for content and cloning, and the reset of the ball list.

namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterBallTypes(engine::TypeRegistry& registry);

}  // namespace game
