#include "game/effectors/EffectorsTypes.h"

#include "engine/core/Engine.h"
#include "engine/reflect/TypeInfo.h"
#include "game/authoring/EffectorsSolve.h"
#include "game/effectors/Bullet.h"
#include "game/effectors/ButtonEffector.h"
#include "game/effectors/Button_Solve.h"
#include "game/effectors/Cannon.h"
#include "game/effectors/Effector.h"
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
  static bool hooked = false;
  if (hooked) return;
  hooked = true;
  engine::Engine::Get().hooks.onReset.push_back([] {
    Button_Solve::ResetStatics();
    Effector::ResetStatics();
    Bullet::ResetStatics();
    EffectorIcon::ResetStatics();
  });
}

}  // namespace game
