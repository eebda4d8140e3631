/*
 * Makes the scenery components known to the type registry and ties the static state of Background
 * and Particle to the engine's reset hook.
 */
#include "game/scenery/SceneryTypes.h"

#include "engine/core/Engine.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/PostEffect.h"
#include "game/scenery/Background.h"
#include "game/scenery/GlowMesh.h"
#include "game/scenery/LetterboxBars.h"
#include "game/scenery/Particle.h"
#include "game/scenery/GrassProcedural.h"
#include "game/scenery/PostEffectGlow.h"
#include "game/scenery/RockProcedural.h"

namespace game {

void RegisterSceneryTypes(engine::TypeRegistry& registry) {
  registry.Register<GlowMesh>();
  registry.Register<LetterboxBars>();
  registry.Register<Particle>();
  registry.Register<GrassProcedural>();
  registry.Register<RockProcedural>();
  registry.Register<Background>();
  registry.Register<PostEffectGlow, engine::PostEffect>();
  // The flag is static, so a repeated call registers the types again but does not add a second
  // reset callback.
  static bool hooked = false;
  if (hooked) return;
  hooked = true;
  engine::Engine::Get().hooks.onReset.push_back([] {
    Background::ResetStatics();
    Particle::ResetStatics();
  });
}

}  // namespace game
