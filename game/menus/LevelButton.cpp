#include "game/menus/LevelButton.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/widgets/MenuButton.h"

namespace game {

void LevelButton::Star::Reflect(engine::TypeBuilder<Star>& t) {
  t.Field("star", &Star::star)
      .Field("off", &Star::off)
      .Field("on", &Star::on)
      .Field("material_Empty", &Star::material_Empty)
      .Field("material_Star", &Star::material_Star)
      .Field("colorOff", &Star::colorOff)
      .Field("colorOn", &Star::colorOn);
}

void LevelButton::Reflect(engine::TypeBuilder<LevelButton>& t) {
  t.Field("id", &LevelButton::id)
      .Field("btn_text", &LevelButton::btn_text)
      .Field("connectedButton", &LevelButton::connectedButton)
      .Field("stars", &LevelButton::stars)
      .Field("img_IconBackground", &LevelButton::img_IconBackground)
      .Field("img_Lock", &LevelButton::img_Lock)
      .Field("locked", &LevelButton::locked)
      .Field("starsNum", &LevelButton::starsNum)
      .Method("SetLock", &LevelButton::SetLock);
}

int LevelButton::Star::SetState(bool state) {
  if (engine::Graphic* graphic = star.get()) {
    graphic->color = state ? colorOn : colorOff;
    graphic->material = state ? material_Star : material_Empty;
    if (auto* image = dynamic_cast<engine::Image*>(graphic)) image->sprite = state ? on : off;
  }
  return state ? 1 : 0;
}

void LevelButton::SetLock(bool lockState) {
  for (const Star& s : stars)
    if (s.star) s.star->gameObject()->SetActive(!lockState);
  if (img_Lock) img_Lock->gameObject()->SetActive(lockState);
  locked = lockState;
  if (connectedButton) connectedButton->interactable = !lockState;
}

}  // namespace game
