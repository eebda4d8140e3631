/*
 * Fills a registry with the reflected types of core, physics, rendering, UI and audio by calling
 * each layer's own registration function in turn.
 */
#include "engine/app/EngineTypes.h"

#include "engine/audio/AudioTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/reflect/CoreTypes.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UITypes.h"

namespace engine {

void RegisterEngineTypes(TypeRegistry& registry) {
  RegisterCoreTypes(registry);
  RegisterPhysicsTypes(registry);
  RegisterRenderTypes(registry);
  RegisterUITypes(registry);
  RegisterAudioTypes(registry);
}

}  // namespace engine
