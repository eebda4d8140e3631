/*
 * Pages a sprite renderer through a list of pictures: both buttons go through Show, which wraps
 * the index and swaps the sprite.
 */
#include "game/authoring/LevelExamplesSwitcher.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

void LevelExamplesSwitcher::Reflect(engine::TypeBuilder<LevelExamplesSwitcher>& t) {
  t.Field("sprites", &LevelExamplesSwitcher::sprites)
      .Method("Next", &LevelExamplesSwitcher::Next)
      .Method("Previous", &LevelExamplesSwitcher::Previous);
}

void LevelExamplesSwitcher::Next() { Show(spriteID + 1); }

void LevelExamplesSwitcher::Previous() { Show(spriteID - 1); }

void LevelExamplesSwitcher::Show(int32_t id) {
  const auto n = static_cast<int32_t>(sprites.size());
  if (n == 0) {
    // Nothing to page through: a content slip, said once instead of a division by zero.
    engine::Log::ErrorOnce("LevelExamplesSwitcher.empty." + std::to_string(GetInstanceID()),
                           "LevelExamplesSwitcher: " + gameObject()->GetPath() + ": sprites is empty");
    return;
  }
  // C++ gives a negative remainder for a negative id, so n is added: with 3 pictures, -1 becomes
  // 2, and 3 becomes 0.
  spriteID = ((id % n) + n) % n;
  // Looked up on first use and then kept.
  if (!sprRen) sprRen = GetComponent<engine::SpriteRenderer>();
  if (sprRen) sprRen->sprite = sprites[static_cast<size_t>(spriteID)];
}

}  // namespace game
