/*
 * Carries balls and rigid bodies between two linked portals. A trigger contact lists the object;
 * FixedUpdate follows its distance to the centre and, once that stops shrinking, moves both the
 * object and its list entry to the other portal. The entry arrives marked as teleported and stays
 * in the other list until the object is more than 1 unit away, which keeps it from being sent
 * straight back.
 */
#include "game/world/Portal.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/ball/Player.h"
#include "game/core/Globals.h"
#include "game/effectors/EffectorSounds.h"

namespace game {

void Portal::Reflect(engine::TypeBuilder<Portal>& t) {
  t.Field("color", &Portal::color).Field("portalQuad", &Portal::portalQuad).Field("otherPortal", &Portal::otherPortal);
}

// ---- TeleportableObject ----

engine::Vector3 Portal::TeleportableObject::GetPosition() const {
  if (player) return player->barycenter;
  if (rigidbody) {
    const Vector2 p = rigidbody->position();
    return {p.x, p.y, 0};
  }
  // FixedUpdate drops entries whose object is gone before asking for a position, so this origin is
  // not measured there.
  return {};
}

void Portal::TeleportableObject::Teleport(Vector2 position) {
  if (isTeleported) return;
  if (player) {
    player->Teleport(position);
  } else if (rigidbody) {
    rigidbody->SetPosition(position);
    engine::Transform* t = rigidbody->transform();
    // The transform is set along with the body, and keeps its own depth, which the 2D position
    // lacks.
    t->SetPosition({position.x, position.y, t->position().z});
  }
  isTeleported = true;
}

bool Portal::TeleportableObject::Gone() const { return !player && !rigidbody; }

// ---- Portal ----

void Portal::Awake() {
  teleportableObjects.clear();
  TintQuad();
}

void Portal::Start() { CheckLink(); }

void Portal::TintQuad() const {
  if (!portalQuad) return;
  if (auto* renderer = portalQuad->GetComponent<engine::MeshRenderer>(); renderer && renderer->sharedMaterial())
    renderer->sharedMaterial()->SetColor("_Color", engine::Color::white());
  if (auto* filter = portalQuad->GetComponent<engine::MeshFilter>(); filter && filter->sharedMesh())
    filter->mesh()->SetColor(color);
}

bool Portal::CheckLink() {
  // The answer is kept after the first call, so a bad link is logged once, not at every contact or
  // step.
  if (linkChecked_) return linked_;
  linkChecked_ = true;
  if (!otherPortal) {
    engine::Log::Error(gameObject()->ContentPlace() + ": Portal: otherPortal is missing; the portal stays inert");
    linked_ = false;
  } else if (otherPortal.get() == this) {
    engine::Log::Error(gameObject()->ContentPlace() + ": Portal: otherPortal is the portal itself; the portal stays inert");
    linked_ = false;
  }
  return linked_;
}

bool Portal::Listed(const Player* player, const engine::Rigidbody2D* body) const {
  for (const auto& entry : teleportableObjects) {
    // One arrival still in the list blocks every newcomer, not just itself.
    if (entry->isTeleported) return true;
    if (player ? entry->player.get() == player : entry->rigidbody.get() == body) return true;
  }
  return false;
}

void Portal::OnTriggerEnter2D(engine::Collider2D* other) {
  if (Globals::gameState != State::gameStarted || !other || !CheckLink()) return;
  const engine::GameObject* object = other->gameObject();
  const engine::GameObject* parent = object->parent();
  // A ball is found through the parent of the touching object, so several of its parts lead to one
  // Player and one entry.
  contactedPlayer = parent ? parent->GetComponent<Player>() : nullptr;
  contacteBody = object->GetComponent<engine::Rigidbody2D>();
  Player* player = contactedPlayer.get();
  engine::Rigidbody2D* body = player ? nullptr : contacteBody.get();
  if (!player && !body) return;
  if (Listed(player, body)) return;
  auto entry = std::make_unique<TeleportableObject>();
  entry->player = player;
  entry->rigidbody = body;
  teleportableObjects.push_back(std::move(entry));
  EffectorSounds::PlayFirst("Effector_Portal");
}

void Portal::FixedUpdate() {
  if (teleportableObjects.empty() || !CheckLink()) return;
  // Objects destroyed meanwhile (a ball that left with its level) are forgotten first.
  std::erase_if(teleportableObjects, [](const auto& entry) { return entry->Gone(); });
  const Vector3 centre = transform()->position();
  for (size_t i = 0; i < teleportableObjects.size(); ++i) {
    TeleportableObject& entry = *teleportableObjects[i];
    const float d = Vector3::Distance(entry.GetPosition(), centre);
    if (entry.isTeleported) {
      if (d > 1.0f) teleportableObjects.erase(teleportableObjects.begin() + static_cast<std::ptrdiff_t>(i));
      // The step ends here whether or not the arrival has left, so entries behind it wait for a
      // later step.
      return;
    }
    // With a smallest distance of 0.5 so far, 0.4 is stored and the wait goes on, while 0.5 or 0.6
    // triggers the jump.
    if (d < entry.minDist) {
      entry.minDist = d;
      continue;
    }
    Portal& other = *otherPortal;
    const Vector3 target = other.transform()->position();
    // Ownership is taken out before the erase, which would otherwise destroy the entry that the
    // other portal needs.
    std::unique_ptr<TeleportableObject> moving = std::move(teleportableObjects[i]);
    teleportableObjects.erase(teleportableObjects.begin() + static_cast<std::ptrdiff_t>(i));
    moving->Teleport({target.x, target.y});
    other.teleportableObjects.push_back(std::move(moving));
    return;
  }
}

}  // namespace game
