/*
 * Prepares a fresh level copy, then runs its per-tick and per-frame upkeep. Awake publishes the
 * copy as current and has Gather fill the lists that later steps walk: the material check reads
 * sceneColliders, and FixedUpdate reads effectorsDefault. The tooltipsHided flag links the
 * tooltips shown in Awake to the press that Update waits for. The effector bar and the level label
 * belong to Menu, outside the copy, so code that reaches them first checks that Menu exists.
 */
#include "game/core/Level.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Text.h"
#include "game/ball/Player.h"
#include "game/core/Finish.h"
#include "game/core/Globals.h"
#include "game/core/Star.h"
#include "game/effectors/ButtonEffector.h"
#include "game/menus/Menu.h"
#include "game/widgets/LangStrings.h"
#include "game/world/HingeStone.h"

namespace game {

engine::Ref<Level> Level::current;

void EffectorElement::Reflect(engine::TypeBuilder<EffectorElement>& t) {
  // Limits applies to the field named just before it, here count, so keep the two together when
  // adding fields.
  t.Field("name", &EffectorElement::name).Field("effector", &EffectorElement::effector).Field("count", &EffectorElement::count).Limits(0, 99);
}

void SolvedEffectorPosition::Reflect(engine::TypeBuilder<SolvedEffectorPosition>& t) {
  t.Field("name", &SolvedEffectorPosition::name)
      .Field("type", &SolvedEffectorPosition::type)
      .Field("position", &SolvedEffectorPosition::position).Limits(-1e5, 1e5)
      .Field("angle", &SolvedEffectorPosition::angle).Limits(-1e6, 1e6)
      .Field("isSolved", &SolvedEffectorPosition::isSolved);
}

void Level::Reflect(engine::TypeBuilder<Level>& t) {
  t.Field("id", &Level::id)
      .Field("effectors", &Level::effectors)
      .Field("solvedEffectorPositions", &Level::solvedEffectorPositions)
      .Field("effectorsContainer", &Level::effectorsContainer)
      .Field("threeStarEffectorPositions", &Level::threeStarEffectorPositions)
      .Field("finishesWithoutEffectors", &Level::finishesWithoutEffectors)
      .Field("minimumTolerance", &Level::minimumTolerance).Limits(0.3, 1)
      .Method("HideTooltips", &Level::HideTooltips);
}

void Level::ResetStatics() { current.Reset(); }

namespace {
// Passing false leaves out inactive objects. The result holds Refs instead of raw pointers because
// the lists outlive this call, and loops over them test each entry for null.
template <class T>
std::vector<engine::Ref<T>> ActiveUnder(const engine::GameObject* root) {
  std::vector<engine::Ref<T>> out;
  for (T* item : root->GetComponentsInChildren<T>(false)) out.emplace_back(item);
  return out;
}
}  // namespace

// Runs before anything under the root wakes, so the copy's balls and stars register into the
// lists emptied here.
void Level::Awake() {
  current = this;
  // Must come before CheckColliderMaterials, which walks the list of colliders gathered here.
  Gather();
  CheckColliderMaterials();
  Player::collection.clear();
  Star::collection.clear();
  gameObject()->name = "Level_" + std::to_string(id);
  SetLevelLabel();
  tooltipsHided = false;
  ShowTooltips();
  // Shared by all stars, so it would otherwise carry over from the previous attempt.
  Star::pitchIndex = 0;
}

// A restart makes a new copy over the same bar: its tooltips show again until the first press,
// unless the setting keeps them hidden.
void Level::ShowTooltips() const {
  if (!Menu::main || Globals::settings_Tooltips == 0) return;
  for (const engine::Ref<ButtonEffector>& button : Menu::main->effectorButtons)
    if (button && button->txt_Tooltip) button->txt_Tooltip->gameObject()->SetActive(true);
}

void Level::Gather() {
  const engine::GameObject* root = gameObject();
  stars = ActiveUnder<Star>(root);
  effectorsDefault = ActiveUnder<Effector>(root);
  finish = root->GetComponentInChildren<Finish>(false);
  players = ActiveUnder<Player>(root);
  hingeStones = ActiveUnder<HingeStone>(root);
  sceneColliders = ActiveUnder<engine::Collider2D>(root);
  list_effectorsAdded.clear();
}

void Level::CheckColliderMaterials() const {
  for (const engine::Ref<engine::Collider2D>& collider : sceneColliders) {
    // Triggers are exempt from the check. A missing material is only logged, and loading carries
    // on.
    if (!collider || collider->isTrigger() || collider->sharedMaterial()) continue;
    engine::Log::Error(collider->gameObject()->ContentPlace() + ": PhysicsMaterial is NULL! Object: " + collider->gameObject()->name);
  }
}

void Level::SetLevelLabel() const {
  if (!Menu::main || !Menu::main->txt_LevelName) return;
  Menu::main->txt_LevelName->text = LangStrings::GetStr("Level") + " " + std::to_string(id);
}

// Counting waits for Start because the stars register after Awake has emptied their list; counting
// there would find none of this copy's stars.
void Level::Start() { Star::CountStars(); }

// The comparison is strict: an effector picked up at 12.0 s is still hidden at 13.0 s and returns
// on the first tick after that. Effectors that are still active, or not marked as default, are
// passed over.
void Level::FixedUpdate() {
  const float now = engine::Time::time();
  for (const engine::Ref<Effector>& effector : effectorsDefault) {
    if (!effector || !effector->isDefault || effector->gameObject()->activeSelf()) continue;
    if (now <= effector->pickupTime + 1.0f) continue;
    effector->gameObject()->SetActive(true);
    // Cleared together with the reactivation, so the effector comes back as not yet used.
    effector->isUsed = false;
  }
}

void Level::Update() {
  if (!tooltipsHided && engine::Input::GetMouseButtonDown(0)) HideTooltips();
}

// The flag is set even when there is no Menu, so Update stops polling for the press either way.
void Level::HideTooltips() {
  if (Menu::main)
    for (const engine::Ref<ButtonEffector>& button : Menu::main->effectorButtons)
      if (button && button->txt_Tooltip) button->txt_Tooltip->gameObject()->SetActive(false);
  tooltipsHided = true;
}

void Level::Destroy() {
  // Nothing may touch this component after the call: it is gone with its object.
  engine::Object::DestroyImmediate(gameObject());
}

}  // namespace game
