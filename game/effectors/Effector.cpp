/*
 * Gives a tool object two phases, split by the game state. During placement each effector polls
 * the pointer in CheckHit: a press selects, the selected one is picked up and follows the pointer,
 * and Drop leaves it there or sends it back to its button. During the run, trigger contacts pass
 * through CheckAndActivate to ActivateEffect or ImpulseContact, and an applied effect ends in
 * UseUp, which switches the object off until ResetToDefault. The static isMoving and the member
 * mainLocked have to change together, because isMoving blocks pick-up by a press for the other
 * effectors.
 */
#include "game/effectors/Effector.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/VectorShape.h"
#include "engine/ui/RectTransform.h"
#include "game/ball/Player.h"
#include "game/ball/SoftbodyNode.h"
#include "game/core/GameController.h"
#include "game/core/Globals.h"
#include "game/core/Level.h"
#include "game/core/RingTutorial.h"
#include "game/effectors/ButtonEffector.h"
#include "game/effectors/EffectorPointer.h"
#include "game/effectors/EffectorSounds.h"
#include "game/effectors/RotationHandle.h"
#include "game/menus/Menu.h"
#include "game/toolkit/Ease.h"
#include "game/toolkit/Sys.h"

namespace game {

using engine::Vector2;
using engine::Vector3;

bool Effector::isMoving = false;

namespace {
// The tutorial hints of level 1 (Menu.instructions): 0 at load, 1 over the first bar button,
// 2 while dragging, 3 over the Start button.
void ShowHint(int index, bool visible) {
  // Without a menu, or with fewer hints than the index asks for, the call does nothing, so callers
  // need not check.
  if (!Menu::main || index < 0 || index >= static_cast<int>(Menu::main->instructions.size())) return;
  if (engine::GameObject* hint = Menu::main->instructions[static_cast<size_t>(index)].get()) hint->SetActive(visible);
}
}  // namespace

void Effector::Reflect(engine::TypeBuilder<Effector>& t) {
  t.Field("isDefault", &Effector::isDefault)
      .Field("isSolve", &Effector::isSolve)
      .Field("type", &Effector::type)
      .Field("rotationHandle", &Effector::rotationHandle)
      .Field("radiusInner", &Effector::radiusInner).Limits(0, 100)
      .Field("OnPlayerContact", &Effector::OnPlayerContact)
      .Field("OnReset", &Effector::OnReset)
      .Field("iconLock", &Effector::iconLock)
      .Field("iconCheckmark", &Effector::iconCheckmark)
      .Field("pickupTime", &Effector::pickupTime)
      .Field("isUsed", &Effector::isUsed)
      .Field("selected", &Effector::selected)
      .Field("selectedIndicator", &Effector::selectedIndicator)
      .Method("Take", &Effector::Take)
      .Method("ReturnToButton", &Effector::ReturnToButton)
      .Method("ResetToDefault", &Effector::ResetToDefault);
}

void Effector::ResetStatics() { isMoving = false; }

const char* Effector::TypeName(Type type) {
  const char* name = engine::reflect_detail::EnumInfoOf<Type>().NameOf(static_cast<int64_t>(type));
  return name ? name : "";
}

std::optional<Effector::Type> Effector::TypeNamed(std::string_view name) {
  int64_t value = 0;
  if (!engine::reflect_detail::EnumInfoOf<Type>().ValueOf(name, value)) return std::nullopt;
  return static_cast<Type>(value);
}

Vector2 Effector::position2D() const { return Vector2(transform()->position()); }

SolvedEffectorPosition* Effector::solvedPosition() const {
  Level* level = Level::current.get();
  // The index is tested against the current level at each call, so -1 or an index beyond a shorter
  // array gives null instead of a bad reference.
  if (!level || solvedEffectorPosition < 0 ||
      solvedEffectorPosition >= static_cast<int>(level->solvedEffectorPositions.size()))
    return nullptr;
  return &level->solvedEffectorPositions[static_cast<size_t>(solvedEffectorPosition)];
}

// ---- creation and per-frame moments ----

void Effector::Awake() {
  const Vector3 p = transform()->position();
  transform()->SetPosition({p.x, p.y, kRestZ});
  effectorCollider = GetComponent<engine::Collider2D>();
  if (selectedIndicator) {
    const float d = 2.0f * radiusInner;
    selectedIndicator->transform()->SetLocalScale({d, d, d});
    if (isDefault) selectedIndicator->SetActive(false);
  }
  if (iconLock) sprRen_IconLock = iconLock->GetComponent<engine::VectorShape>();
}

void Effector::Update() {
  // Comparing with activeSelf first means SetActive is called only when the flag has changed, not
  // in every frame.
  if (iconLock && iconLock->activeSelf() != isDefault) iconLock->SetActive(isDefault);
  if (iconCheckmark && iconCheckmark->activeSelf() != isSolve) iconCheckmark->SetActive(isSolve);
  if (Globals::gameState == State::gameLoaded) CheckHit();
  else if (mainLocked) Drop();  // the placement ended under the hand (a second finger on Start)
}

void Effector::LateUpdate() { PlaceIcons(); }

void Effector::PlaceIcons() {
  const Vector3 above = transform()->position() + Vector3(0, 0.5f, 0);
  // While the lock shakes, the routine owns its angles; setting them to zero here would wipe out
  // the wobble in each frame.
  if (iconLock && !cor_LockShaking.running()) {
    iconLock->transform()->SetPosition(above);
    iconLock->transform()->SetEulerAngles(Vector3::zero());
  }
  if (iconCheckmark) {
    iconCheckmark->transform()->SetPosition(above);
    iconCheckmark->transform()->SetEulerAngles(Vector3::zero());
  }
}

void Effector::OnDisable() {
  // An effector that leaves the scene in the hand (the level is unloaded mid-drag) must not
  // keep every other effector from being picked up.
  if (!mainLocked) return;
  // Reached only by the effector in the hand. Clearing isMoving for any other one would release a
  // drag that is still going on.
  mainLocked = false;
  isMoving = false;
}

// ---- selection ----

void Effector::DeselectAll() {
  const Level* level = Level::current.get();
  if (!level) return;
  for (const engine::Ref<Effector>& effector : level->list_effectorsAdded)
    if (effector && effector->selected) effector->SetSelectedLook(false);
}

bool Effector::IsAnySelected() {
  const Level* level = Level::current.get();
  if (!level) return false;
  return std::any_of(level->list_effectorsAdded.begin(), level->list_effectorsAdded.end(),
                     [](const engine::Ref<Effector>& e) { return e && e->selected; });
}

void Effector::SetSelectedLook(bool value) {
  selected = value;
  if (selectedIndicator) selectedIndicator->SetActive(value);
  if (rotationHandle && rotationHandle->controls) rotationHandle->controls->SetActive(value);
}

// Every effector runs this pass for the same press, with its own radiusInner as the reach. Once
// one pass has selected an effector, a later one with the same radius finds the press inside it
// and returns early, so the selection holds. A press inside the selected effector's visible ring
// also keeps it, even when another effector lies nearer.
void Effector::CheckAndSelect(Vector2 position) {
  Level* level = Level::current.get();
  if (!level) return;
  const float r = radiusInner;
  for (const engine::Ref<Effector>& e : level->list_effectorsAdded) {
    if (!e || !e->selected) continue;
    const float d = Vector2::Distance(e->position2D(), position);
    const RotationHandle* ring = e->rotationHandle.get();
    // The press belongs to the selected effector's ring, or to the effector itself.
    if (ring && ring->controls && ring->controls->activeSelf() && d < ring->radiusOuter) return;
    if (d < r) return;
  }
  DeselectAll();
  Effector* nearest = nullptr;
  // Starting from r makes the radius the limit as well as the first best. With r = 1 and effectors
  // at 0.8 and 0.3, the one at 0.3 wins; one at exactly 1 is not taken.
  float best = r;
  for (const engine::Ref<Effector>& e : level->list_effectorsAdded) {
    if (!e) continue;
    const float d = Vector2::Distance(e->position2D(), position);
    if (d < best) {
      best = d;
      nearest = e.get();
    }
  }
  if (nearest) nearest->SetSelectedLook(true);
  // The lock answers only when no placed effector claimed the press, so a tool lying over a locked
  // one is selected without a shake.
  if (!isDefault || nearest) return;
  Vector2 pointer;
  if (EffectorPointer::WorldPoint(pointer) && Vector2::Distance(position2D(), pointer) < r) ShakeLock();
}

void Effector::ShakeLock() {
  // A second press during a shake does not restart it, which would save the enlarged scale and
  // tinted colour as the ones to restore. The sound still plays for each press.
  if (!cor_LockShaking.running()) cor_LockShaking = StartCoroutine(LockShaking_Coroutine(1.0f));
  EffectorSounds::PlayFirst("AccessDenied");
}

// ---- pick-up, drag, drop ----

void Effector::CheckHit() {
  Vector2 p;
  if (!EffectorPointer::WorldPoint(p)) return;
  if (engine::Input::GetMouseButtonDown(0)) {
    CheckAndSelect(p);
    // CheckAndSelect runs first, so one press can both select and pick up. The isMoving test keeps
    // two overlapping effectors from being lifted together.
    if (selected && Vector2::Distance(position2D(), p) < radiusInner && !isMoving) PickUp(p);
  }
  if (!mainLocked) return;
  transform()->SetPosition({p.x + posOffset.x, p.y + posOffset.y, kHeldZ});
  // The release is handled after the move, so the effector is judged and left at the last pointer
  // position.
  if (engine::Input::GetMouseButtonUp(0)) Drop();
}

void Effector::PickUp(Vector2 pointer) {
  mainLocked = true;
  isSolve = false;
  // Keeps the grabbed spot under the pointer. An effector at (2, 1) grabbed at (1.8, 1.1) has
  // offset (0.2, -0.1); with the pointer at (3, 3) it sits at (3.2, 2.9).
  posOffset = position2D() - pointer;
  isMoving = true;
  // The slot is reopened before the index is cleared, because solvedPosition finds the record
  // through that index.
  if (SolvedEffectorPosition* solved = solvedPosition()) solved->isSolved = false;
  solvedEffectorPosition = -1;
}

void Effector::Take() {
  SetSelectedLook(true);
  mainLocked = true;
  Vector2 pointer;
  // With no pointer position the effector stands in for it, which makes the offset zero: it will
  // be centred on the pointer once there is one.
  if (!EffectorPointer::WorldPoint(pointer)) pointer = position2D();
  posOffset = position2D() - pointer;
  isMoving = true;
  RingTutorial::OnTake();
  if (!GameController::TutorialActive()) return;
  ShowHint(0, false);
  ShowHint(1, false);
  ShowHint(3, false);
  ShowHint(2, true);
}

void Effector::Drop() {
  mainLocked = false;
  isMoving = false;
  for (int i = 0; i < 4; ++i) ShowHint(i, false);
  const Vector3 pointer = engine::Input::mousePosition();
  const bool refused = DropRefused({pointer.x, pointer.y});
  // The hints are chosen before ReturnToButton, while the effector is still in the level and its
  // position can be read.
  ShowTutorialAfterDrop(refused);
  if (refused) ReturnToButton();
}

bool Effector::DropRefused(Vector2 s) const {
  // Off the window the effector could never be reached again.
  if (s.x < 0 || s.y < 0 || s.x >= static_cast<float>(engine::Screen::width()) ||
      s.y >= static_cast<float>(engine::Screen::height()))
    return true;
  const Menu* menu = Menu::main.get();
  if (!menu) return false;
  if (Sys::UIIntersects(std::span<const engine::Ref<engine::RectTransform>>(menu->rectTransformsGameScreen), s))
    return true;
  if (Sys::UIIntersects(std::span<engine::RectTransform* const>(EffectorPointer::BarButtonRects()), s)) return true;
  return EffectorPointer::BelowBar(s);
}

void Effector::ShowTutorialAfterDrop(bool refused) const {
  RingTutorial::OnDrop(*this, refused);
  if (!GameController::TutorialActive()) return;
  if (refused) {
    ShowHint(1, true);
    return;
  }
  // A drop at (-2.1, -2.95) is 0.25 from the target and moves on to hint 3; one at (-1.9, -2.95)
  // is 0.45 away and shows the drag hint again.
  const bool onTarget = Vector2::Distance(position2D(), kTutorialTarget) < kTutorialTargetRadius;
  ShowHint(onTarget ? 3 : 2, true);
}

void Effector::ReturnToButton() {
  // A return can also come from outside Drop, with the effector still in the hand. When it is not
  // held, isMoving is left alone, since it may belong to another effector.
  if (mainLocked) {
    mainLocked = false;
    isMoving = false;
  }
  engine::Object::Destroy(gameObject());
  if (ButtonEffector* button = btnEffector.get()) button->SetCount(button->count + 1);
  if (Level* level = Level::current.get())
    std::erase_if(level->list_effectorsAdded, [this](const engine::Ref<Effector>& e) { return e.get() == this; });
}

// ---- the lock shake ----

engine::Routine Effector::LockShaking_Coroutine(float duration) {
  engine::GameObject* lock = iconLock.get();
  if (!lock) co_return;
  engine::Transform* t = lock->transform();
  const Vector3 srcAngles = t->eulerAngles();
  const Vector3 srcScale = t->localScale();
  engine::VectorShape* shape = sprRen_IconLock.get();
  const engine::Color src = shape ? shape->color : engine::Color::white();
  const engine::Color dest(1, 0.5f, 0.4f, 1);
  const float start = engine::Time::time();
  for (;;) {
    // A duration of zero or less gives 2, which ends the loop at once and avoids a division by
    // zero.
    const float u = duration > 0 ? (engine::Time::time() - start) / duration : 2.0f;
    if (u > 1) break;
    // PingPong takes 2u from 0 up to 1 at half time and back to 0, so the lock grows and reddens,
    // then returns. At e = 1 the scale is 1.3 times the original.
    const float e = engine::Mathf::Clamp01(Ease::OutExpo(engine::Mathf::PingPong(2 * u, 1)));
    t->SetLocalScale(srcScale + (srcScale * 1.3f - srcScale) * e);
    const Vector3 now = t->eulerAngles();
    // A triangle wave between -15 and 15 degrees: u = 0 gives -15, u = 0.1 gives 15 and u = 0.2
    // gives -15 again, so five full swings fit into one shake.
    const float wobble = (30 - std::fabs(engine::Mathf::Repeat(300 * u, 60) - 30)) - 15;
    t->SetEulerAngles({now.x, now.y, wobble});
    if (shape) shape->color = src + (dest - src) * e;
    co_await engine::NextFrame{};
  }
  // The loop ends at whatever values the last frame had, so the saved ones are put back exactly.
  t->SetLocalScale(srcScale);
  t->SetEulerAngles(srcAngles);
  if (shape) shape->color = src;
  cor_LockShaking.Reset();
}

// ---- activation ----

void Effector::OnTriggerEnter2D(engine::Collider2D* other) { CheckAndActivate(other); }
// Stay contacts matter when the overlap began before the run did: the begin contact was turned
// away by the state test, and this one fires instead.
void Effector::OnTriggerStay2D(engine::Collider2D* other) { CheckAndActivate(other); }

void Effector::OnCollisionEnter2D(const engine::Collision2D& collision) {
  const engine::GameObject* other = collision.gameObject();
  // A solid hit only raises the event. It neither reads nor sets isUsed, so each new collision
  // raises it again.
  if (other && other->layer == kBallLayer) OnPlayerContact.Invoke();
}

void Effector::CheckAndActivate(engine::Collider2D* collider) {
  if (Globals::gameState != State::gameStarted || !collider || isUsed) return;
  const int layer = collider->gameObject()->layer;
  if (layer != kBallLayer && layer != kUserLayer) return;
  // Set before any effect runs, so that further nodes of the same ball, or the next stay contact,
  // cannot fire it twice. It also holds while an impulse waits.
  isUsed = true;
  if (type != Type::Impulse) EffectorSounds::PlayRandom("Effector_Deafult", 10);
  // A body on this layer spends the effector without any ball effect; listeners of OnPlayerContact
  // are still called through UseUp.
  if (layer == kUserLayer) {
    UseUp();
    return;
  }
  // The collider belongs to one node of the ball; the Player is looked up on that node's parent.
  const engine::GameObject* node = collider->gameObject()->parent();
  contactedPlayer = node ? node->GetComponent<Player>() : nullptr;
  if (type != Type::Impulse) {
    ActivateEffect(contactedPlayer.get());
    return;
  }
  ImpulseContact();
}

void Effector::ImpulseContact() {
  Player* player = contactedPlayer.get();
  if (!player) return;
  // All bits set except bit 2, so the overlap query covers every layer but that one.
  const int mask = ~(1 << kIgnoredByImpulseLayer);
  for (engine::Collider2D* c : engine::Physics2D::OverlapCollider(effectorCollider.get(), mask, true)) {
    bool foreign = c->gameObject()->layer != kBallLayer;
    if (!foreign) {
      const SoftbodyNode* node = c->GetComponent<SoftbodyNode>();
      // A ball node counts as foreign too, unless its pair leads back to the very player that made
      // the contact.
      foreign = !node || !node->pair || node->pair->player.get() != player;
    }
    if (!foreign) continue;
    // Something else is in the way: push when the ball has passed its closest approach.
    isWaitingDistance = true;
    // Infinity makes the first measured distance the new minimum, so the push cannot come before
    // the second measurement.
    minDist = engine::Mathf::Infinity;
    return;
  }
  // With nothing in the way the ball is first centred on the effector, so the push starts from the
  // same point however it came in.
  player->Teleport(position2D());
  player->SetEffect_Impulse(Vector2(transform()->up()));
  EffectorSounds::PlayFirst("Effector_Impulse");
  UseUp();
}

void Effector::FixedUpdate() { WatchImpulseDistance(); }

void Effector::WatchImpulseDistance() {
  if (!isWaitingDistance || !contactedPlayer) return;
  const float d = Vector3::Distance(contactedPlayer->barycenter, transform()->position());
  // With distances 1.2, 0.9, 0.7 and 0.8 the push comes at 0.8, the first step that is not nearer.
  // An unchanged distance fires as well, so a ball that stops does not wait forever.
  if (minDist > d) {
    minDist = d;
    return;
  }
  ActivateEffect(contactedPlayer.get());
  isWaitingDistance = false;
}

void Effector::ActivateEffect(Player* player) {
  if (!player) return;
  pickupTime = engine::Time::time();
  switch (type) {
    case Type::BaloonFlight: player->SetEffect_BaloonFlight(2); break;
    case Type::BigSize: player->SetEffect_BigSize(1.5f); break;
    case Type::Drowning: player->SetEffect_Drowning(2); break;
    case Type::Softness: player->SetEffect_Softness(3); break;
    case Type::RightRotation: player->SetEffect_RightRotation(1.5f); break;
    case Type::LeftRotation: player->SetEffect_LeftRotation(1.5f); break;
    // Reached after the wait for the closest approach. Unlike the direct push in ImpulseContact,
    // it does not move the ball to the centre first.
    case Type::Impulse: player->SetEffect_Impulse(Vector2(transform()->up())); break;
    case Type::CancelAllEffects: player->SetEffect_CancelAllEffects(); break;
    case Type::Weightless: player->SetEffect_Weightless(); break;
    case Type::InverseGravity: player->SetEffect_InverseGravity(); break;
    // No effect on the ball here, but the case still goes on to the sounds and UseUp, whose event
    // makes the cannon fire.
    case Type::Cannon:    // the cannon shoots through OnPlayerContact
    case Type::Platform:  // the solid piece is placed when the run starts
    default: break;
  }
  PlayKindSounds();
  UseUp();
}

// Adds the sound of the kind to the general one that CheckAndActivate has already played; Impulse
// skips that one and is heard only when it pushes.
void Effector::PlayKindSounds() const {
  switch (type) {
    case Type::BaloonFlight: EffectorSounds::PlayFirst("Effector_Baloon"); break;
    case Type::BigSize: EffectorSounds::PlayPair("Effector_BigSize", 1.2f); break;
    case Type::Drowning: EffectorSounds::PlayFirst("Effector_Drowning"); break;
    case Type::Softness: EffectorSounds::PlayPair("Effector_Softness", 2.7f); break;
    case Type::RightRotation:
    case Type::LeftRotation: EffectorSounds::PlayFirst("Effector_Rotation"); break;
    case Type::Impulse: EffectorSounds::PlayFirst("Effector_Impulse"); break;
    case Type::CancelAllEffects: EffectorSounds::PlayFirst("Effector_CancelAllEffects", 0.1f); break;
    case Type::Cannon: EffectorSounds::PlayFirst("Effector_Cannon"); break;
    case Type::Weightless: EffectorSounds::PlayFirst("Effector_Weightless"); break;
    case Type::InverseGravity: EffectorSounds::PlayFirst("Effector_InverseGravity"); break;
    case Type::Platform:
    default: break;
  }
}

// Raised before hiding: the cannon's listener reads this effector while it is still whole.
void Effector::UseUp() {
  // A listener may destroy this effector. The reference then tests as null, and the members below
  // must not be touched.
  engine::Ref<Effector> self(this);
  OnPlayerContact.Invoke();
  if (!self) return;
  // The path for layer 7 skips ActivateEffect, so the time of use is recorded here for locked
  // effectors, whose return is timed from it.
  if (isDefault) pickupTime = engine::Time::time();
  gameObject()->SetActive(false);
}

void Effector::ResetToDefault() {
  gameObject()->SetActive(true);
  isUsed = false;
  // Drops a wait left over from the last run, which would otherwise push the ball in the new one
  // without a contact.
  isWaitingDistance = false;
  OnReset.Invoke();
}

}  // namespace game
