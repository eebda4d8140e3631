#pragma once
// LevelExamplesSwitcher: pages the sprite renderer on its own object through a list of example
// pictures. Next and Previous are bound to buttons; they wrap around both ends (floored modulo).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"

#include "engine/render/Sprite.h"

namespace engine {
class SpriteRenderer;
}  // namespace engine

namespace game {

class LevelExamplesSwitcher : public engine::Component {
 public:
  WOBBLE_COMPONENT(LevelExamplesSwitcher)

  /// The pictures, at least one.
  std::vector<std::shared_ptr<engine::Sprite>> sprites;

  void Next();
  void Previous();
  /// The picture shown.
  int32_t shown() const { return spriteID; }

 private:
  void Show(int32_t id);

  engine::Ref<engine::SpriteRenderer> sprRen;
  int32_t spriteID = 0;
};

}  // namespace game
