#pragma once
// Registers the game's audio components, the clip loader that also finds the synthesised clips
// of the build tree, and the reset of the sound players' process-wide state.
// (Call it qualified, game::RegisterAudioTypes: the engine has a function of the same name.)

namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterAudioTypes(engine::TypeRegistry& registry);

}  // namespace game
