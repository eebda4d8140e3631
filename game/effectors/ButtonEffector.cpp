/*
 * Hands out effectors of one kind and keeps the button's label, icon and tooltip line in step with
 * what is left. TakeEffector, for the pointer, and TakeEffectorForSolve, for the reveal, both go
 * through CreateEffector, which makes the copy, enters it in the current level and lowers the
 * count. They differ in what follows: the first puts the effector at the pointer and into the
 * hand, the second leaves it at the template's place.
 */
#include "game/effectors/ButtonEffector.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Instantiate.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Data.h"
#include "game/core/Globals.h"
#include "game/core/Level.h"
#include "game/effectors/EffectorIcon.h"
#include "game/toolkit/Sys.h"
#include "game/widgets/MenuButton.h"

namespace game {

using engine::Vector2;
using engine::Vector3;

void ButtonEffector::Reflect(engine::TypeBuilder<ButtonEffector>& t) {
  t.Field("type", &ButtonEffector::type)
      .Field("mBtn", &ButtonEffector::mBtn)
      .Field("sprites", &ButtonEffector::sprites)
      .Field("image", &ButtonEffector::image)
      .Field("txt_Count", &ButtonEffector::txt_Count)
      .Field("txt_Tooltip", &ButtonEffector::txt_Tooltip)
      .Field("rt_LineTarget", &ButtonEffector::rt_LineTarget)
      .Field("count", &ButtonEffector::count).Limits(0, 99)
      .Method("SetCount", &ButtonEffector::SetCount)
      .Method("TakeEffector", &ButtonEffector::TakeEffector)
      .Method("RefreshLineTarget", &ButtonEffector::RefreshLineTarget);
}

void ButtonEffector::Awake() { rt = dynamic_cast<engine::RectTransform*>(transform()); }

void ButtonEffector::SetType(Effector::Type t) {
  type = t;
  if (image) image->sprite = SpriteOf(t);
}

// Returns the icon from `sprites` and fills an empty slot on first use. A kind outside the range
// is logged and gives null, which SetType then assigns to the image.
std::shared_ptr<engine::Sprite> ButtonEffector::SpriteOf(Effector::Type t) {
  const int index = static_cast<int>(t);
  if (index < 0 || index >= Effector::kTypeCount) {
    engine::Log::Error(gameObject()->ContentPlace() + ": ButtonEffector: no effector kind " + std::to_string(index));
    return nullptr;
  }
  // Grows the list just far enough: with 2 entries and index 4 it becomes 5 long, the new slots
  // empty.
  if (static_cast<int>(sprites.size()) <= index) sprites.resize(static_cast<size_t>(index) + 1);
  // A reference, so the icon found below is stored in the list and need not be looked up again.
  std::shared_ptr<engine::Sprite>& slot = sprites[static_cast<size_t>(index)];
  if (!slot) slot = EffectorIcon::SpriteOf(t);
  return slot;
}

// Label, dimming and the widget's state are set from the value here, so a change made to `count`
// directly would leave them out of date.
void ButtonEffector::SetCount(int value) {
  count = value;
  if (txt_Count) {
    txt_Count->text = std::to_string(value);
    txt_Count->color = engine::Color(1, 1, 1, value <= 0 ? 0.3f : 1.0f);
  }
  if (mBtn) mBtn->interactable = value > 0;
}

Effector* ButtonEffector::CreateEffector() {
  Level* level = Level::current.get();
  if (!level) return nullptr;
  // Looked up before the count changes: a kind without a template must not cost an effector.
  engine::GameObject* original = Data::FindPrefab(std::string("Effector_") + Effector::TypeName(type));
  if (!original) return nullptr;
  engine::Transform* parent = level->effectorsContainer ? level->effectorsContainer.get() : level->transform();
  engine::GameObject* copy = engine::Instantiate(original, parent);
  Effector* effector = copy ? copy->GetComponent<Effector>() : nullptr;
  if (!effector) {
    engine::Log::Error(std::string("ButtonEffector: the template Effector_") + Effector::TypeName(type) +
                       " has no Effector");
    // A copy without an Effector is removed again, so a failed attempt leaves neither an object in
    // the level nor a lowered count.
    if (copy) engine::Object::DestroyImmediate(copy);
    return nullptr;
  }
  level->list_effectorsAdded.emplace_back(effector);
  // The link back to this button, needed when the effector is returned to the bar it came from.
  effector->btnEffector = this;
  SetCount(count - 1);
  return effector;
}

void ButtonEffector::TakeEffector() {
  if (count <= 0 || Globals::gameState != State::gameLoaded || Effector::isMoving) return;
  Effector* effector = CreateEffector();
  if (!effector) return;
  const Vector2 p = Sys::MouseWorldPos(false);
  effector->transform()->SetPosition({p.x, p.y, Effector::kHeldZ});
  if (effector->selectedIndicator) effector->selectedIndicator->SetActive(true);
  Effector::DeselectAll();
  effector->Take();
}

Effector* ButtonEffector::TakeEffectorForSolve() {
  if (count <= 0) return nullptr;
  Effector* effector = CreateEffector();
  if (!effector) return nullptr;
  const Vector3 p = effector->transform()->position();
  effector->transform()->SetPosition({p.x, p.y, Effector::kHeldZ});
  if (effector->selectedIndicator) effector->selectedIndicator->SetActive(false);
  return effector;
}

void ButtonEffector::RefreshLineTarget() {
  // Looked up again here in case this is called before Awake has set it.
  if (!rt) rt = dynamic_cast<engine::RectTransform*>(transform());
  engine::RectTransform* line = rt_LineTarget.get();
  if (!rt || !line) return;
  const Vector2 d = Vector2(rt->position()) - Vector2(line->position());
  const float length = d.magnitude();
  // Turns the line by setting its right axis to the unit direction; when both points coincide
  // there is no direction and the division is avoided.
  line->SetRight(length > 0.00001f ? Vector3(d / length) : Vector3::zero());
  // World positions are screen pixels and sizes canvas units: the distance is measured in the
  // line's own units, so the line ends at the rim whatever the window's size.
  const float scale = std::fabs(line->lossyScale().x);
  const float distance = scale > 1e-6f ? length / scale : length;
  // The button's rim in the line's units too: a tooltip scaled up for reading scales its line.
  const float rim = 0.5f * rt->rect().width * (scale > 1e-6f ? std::fabs(rt->lossyScale().x) / scale : 1.0f);
  // Example: 200 pixels apart at a scale of 0.5 is 400 units; a button 100 wide at the same scale
  // has a rim of 50, so the line is 350 long.
  line->SetSizeWithCurrentAnchors(0, distance - rim);
}

}  // namespace game
