/*
 * Makes the effector components known to a type registry and ties their static state to the
 * engine's reset. Registration runs on each call, for whichever registry is passed in, while the
 * reset hook goes to the one global Engine and is added only once.
 */
#include "game/effectors/EffectorsTypes.h"

#include "engine/core/Engine.h"
#include "engine/reflect/TypeInfo.h"
#include "game/authoring/EffectorsSolve.h"
#include "game/effectors/Bullet.h"
#include "game/effectors/ButtonEffector.h"
#include "game/effectors/Button_Solve.h"
#include "game/effectors/Cannon.h"
#include "game/effectors/Effector.h"
#include "game/effectors/EffectorAnimation_Baloon.h"
#include "game/effectors/EffectorAnimation_BigSize.h"
#include "game/effectors/EffectorAnimation_CancelAllEffects.h"
#include "game/effectors/EffectorAnimation_Cannon.h"
#include "game/effectors/EffectorAnimation_Drawning.h"
#include "game/effectors/EffectorAnimation_GravityReverse.h"
#include "game/effectors/EffectorAnimation_Impulse.h"
#include "game/effectors/EffectorAnimation_InverseGravity.h"
#include "game/effectors/EffectorAnimation_Rotation.h"
#include "game/effectors/EffectorAnimation_Weghtless.h"
#include "game/effectors/EffectorIcon.h"
#include "game/effectors/RotationHandle.h"

namespace game {

void RegisterEffectorsTypes(engine::TypeRegistry& registry) {
  registry.Register<Effector>();
  registry.Register<RotationHandle>();
  registry.Register<ButtonEffector>();
  registry.Register<Cannon>();
  registry.Register<Bullet>();
  registry.Register<Button_Solve>();
  registry.Register<EffectorsSolve>();
  registry.Register<EffectorAnimation_Baloon>();
  registry.Register<EffectorAnimation_BigSize>();
  registry.Register<EffectorAnimation_CancelAllEffects>();
  registry.Register<EffectorAnimation_Cannon>();
  registry.Register<EffectorAnimation_Drawning>();
  registry.Register<EffectorAnimation_Impulse>();
  registry.Register<EffectorAnimation_InverseGravity>();
  registry.Register<EffectorAnimation_GravityReverse, EffectorAnimation_InverseGravity>();
  registry.Register<EffectorAnimation_Rotation>();
  registry.Register<EffectorAnimation_Weghtless>();
  // Lives across calls: without it a second call would push the hook again, and each reset would
  // run the four functions twice.
  static bool hooked = false;
  // Leaves before the hook only, so a new Register line belongs above this point or it would be
  // skipped on later calls.
  if (hooked) return;
  hooked = true;
  // Captures nothing, so it can outlive this call and the registry.
  engine::Engine::Get().hooks.onReset.push_back([] {
    Button_Solve::ResetStatics();
    Effector::ResetStatics();
    Bullet::ResetStatics();
    EffectorIcon::ResetStatics();
  });
}

}  // namespace game
