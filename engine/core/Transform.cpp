/*
 * Stores local position, angles and scale, and derives world values by walking the parent pointers
 * on each call. The setters write local fields and then call Touch, which takes a stamp from one
 * process-wide counter and notifies subclasses. World setters convert through the parent first, so
 * they end as local writes too. The hierarchy half moves the owning GameObjects between child
 * lists and scene roots, and parent_, a plain pointer, has to stay in step with them.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
// Monotonic across the process; versions only need to grow, never to be reset.
uint64_t g_transformCounter = 1;

// fmod keeps the sign of its input, so a negative remainder is moved up by a full turn: -450 gives
// -90, then 270.
float Wrap360(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  return a;
}
}  // namespace

void Transform::Touch() {
  // The counter is raised before use, so the first stamp is 2, above the 1 that a new Transform
  // starts with.
  selfVersion_ = ++g_transformCounter;
  OnTransformChanged();
}

// Stamps come from one shared counter, so the newest change on the chain has the largest number.
// If this object holds 5 and its parent is then stamped 9, the result goes from 5 to 9 without a
// write to the child.
uint64_t Transform::version() const {
  uint64_t v = selfVersion_;
  for (const Transform* p = parent_; p; p = p->parent_) v = std::max(v, p->selfVersion_);
  return v;
}

void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  Touch();
}
void Transform::SetLocalEulerAngles(const Vector3& e) {
  localEuler_ = e;
  Touch();
}
void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  Touch();
}

Affine2D Transform::localMatrix() const { return Affine2D::TRS(localPosition_, localEuler_.z, localScale_); }

Affine2D Transform::localToWorldMatrix() const {
  Affine2D m = localMatrix();
  // Each parent goes on the left, so a point passes through the local matrix first and the root's
  // last.
  for (const Transform* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
  return m;
}

Vector3 Transform::position() const {
  if (!parent_) return localPosition_;
  Affine2D m = localToWorldMatrix();
  return {m.tx, m.ty, m.tz};
}

void Transform::SetPosition(const Vector3& p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Touch();
}

Vector3 Transform::eulerAngles() const {
  Vector3 e = localEuler_;
  for (const Transform* p = parent_; p; p = p->parent_) e += p->localEuler_;
  return {Wrap360(e.x), Wrap360(e.y), Wrap360(e.z)};
}

void Transform::SetEulerAngles(const Vector3& e) {
  // Takes out the parents' share. For a wanted z of 10 under a parent at 350, 10 - 350 = -340
  // wraps to 20, and 350 + 20 reads back as 10.
  Vector3 parentEuler = parent_ ? parent_->eulerAngles() : Vector3{};
  localEuler_ = {Wrap360(e.x - parentEuler.x), Wrap360(e.y - parentEuler.y), Wrap360(e.z - parentEuler.z)};
  Touch();
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
  return s;
}

Vector3 Transform::TransformDirection(const Vector3& local) const {
  float rad = eulerAngles().z * Mathf::Deg2Rad;
  float c = std::cos(rad), s = std::sin(rad);
  return {c * local.x - s * local.y, s * local.x + c * local.y, local.z};
}

Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
  float rad = -eulerAngles().z * Mathf::Deg2Rad;
  float c = std::cos(rad), s = std::sin(rad);
  return {c * world.x - s * world.y, s * world.x + c * world.y, world.z};
}

Vector3 Transform::up() const { return TransformDirection({0, 1, 0}); }
Vector3 Transform::right() const { return TransformDirection({1, 0, 0}); }

void Transform::SetUp(const Vector3& d) {
  Vector3 e = eulerAngles();
  // A turn by angle a takes +y to (-sin a, cos a), hence the order of the arguments. For d = (1,
  // 0) this gives -90, stored as 270 when there is no parent.
  e.z = std::atan2(-d.x, d.y) * Mathf::Rad2Deg;
  SetEulerAngles(e);
}

void Transform::SetRight(const Vector3& d) {
  Vector3 e = eulerAngles();
  e.z = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
  SetEulerAngles(e);
}

Vector3 Transform::TransformPoint(const Vector3& local) const { return localToWorldMatrix().MultiplyPoint(local); }

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  return localToWorldMatrix().Inverse().MultiplyPoint(world);
}

Vector3 Transform::TransformVector(const Vector3& local) const {
  Vector2 v = localToWorldMatrix().MultiplyVector({local.x, local.y});
  return {v.x, v.y, local.z * lossyScale().z};
}

Vector3 Transform::InverseTransformVector(const Vector3& world) const {
  Vector2 v = localToWorldMatrix().Inverse().MultiplyVector({world.x, world.y});
  float sz = lossyScale().z;
  // A zero z scale cannot be divided out, so z then passes through unchanged.
  return {v.x, v.y, sz != 0 ? world.z / sz : world.z};
}

void Transform::Translate(const Vector3& delta, bool worldSpace) {
  // A local delta is rotated but not scaled, so its length counts in world units even under a
  // scaled parent.
  SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(float zDegrees) {
  localEuler_.z += zDegrees;
  Touch();
}

void Transform::CopyFrom(const Transform& other) {
  localPosition_ = other.localPosition_;
  localEuler_ = other.localEuler_;
  localScale_ = other.localScale_;
  parent_ = other.parent_;
  // Stamped directly and not through Touch, so OnTransformChanged does not run during the copy.
  selfVersion_ = ++g_transformCounter;
}

// ---- hierarchy ----

int Transform::childCount() const { return static_cast<int>(gameObject()->children().size()); }

Transform* Transform::GetChild(int index) const {
  const auto& children = gameObject()->children();
  if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
  return children[index]->transform();
}

int Transform::GetSiblingIndex() const {
  if (parent_) {
    const auto& siblings = parent_->gameObject()->children();
    for (size_t i = 0; i < siblings.size(); ++i)
      if (siblings[i].get() == gameObject()) return static_cast<int>(i);
    return -1;
  }
  Scene* scene = gameObject()->scene();
  return scene ? scene->RootIndex(gameObject()) : -1;
}

void Transform::SetSiblingIndex(int index) {
  GameObject* go = gameObject();
  if (parent_) {
    auto& siblings = parent_->gameObject()->children_;
    int from = GetSiblingIndex();
    // The index is the final position, counted after the removal below: moving A to 2 in A, B, C,
    // D leaves B, C, D and then gives B, C, A, D.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from == index || from < 0) return;
    // Ownership is held here while the slot is erased; erasing a slot that still owned the object
    // would destroy it.
    std::unique_ptr<GameObject> owned = std::move(siblings[from]);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + index, std::move(owned));
  } else if (Scene* scene = go->scene()) {
    std::unique_ptr<GameObject> owned = scene->TakeRoot(go);
    scene->AddRoot(std::move(owned), index);
  }
  Touch();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

Transform* Transform::Find(std::string_view path) const {
  GameObject* found = gameObject()->FindChild(path);
  return found ? found->transform() : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
  GameObject* go = gameObject();
  // World values depend on the parent chain, so they are read before Detach and the new parent
  // change it.
  Vector3 worldPos = position();
  Vector3 worldEuler = eulerAngles();
  Vector3 worldScale = lossyScale();

  Scene* fromScene = go->scene();
  const bool wasLive = go->activeInHierarchy() && fromScene && !fromScene->dormant();
  std::unique_ptr<GameObject> owned = go->Detach();
  Scene* targetScene = newParent ? newParent->gameObject()->scene() : go->scene();
  std::vector<std::pair<Ref<Component>, Scene*>> moved;
  go->SetSceneRecursive(targetScene, moved);
  if (newParent) {
    parent_ = newParent;
    newParent->gameObject()->children_.push_back(std::move(owned));
  } else {
    targetScene->AddRoot(std::move(owned));
  }

  if (worldPositionStays) {
    Vector3 parentScale = newParent ? newParent->lossyScale() : Vector3::one();
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
    // Written without Touch because the setters below stamp the object. World scale 2 under a
    // parent scale of 4 becomes 0.5; a zero parent scale leaves the world value as it is.
    localScale_ = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                   safeDiv(worldScale.z, parentScale.z)};
    SetEulerAngles(worldEuler);
    SetPosition(worldPos);
  }
  Touch();

  GameObject* p = go->parent();
  go->UpdateActiveInHierarchy(p ? p->activeInHierarchy() : true);
  // Scene callbacks run once the hierarchy and active flags are settled. They may destroy
  // components or the object itself, so each reference is tested before use.
  Ref<GameObject> self(go);
  for (auto& [component, previous] : moved)
    if (component) component->OnSceneChanged(previous);
  if (!self) return;
  // Live: active in a scene that is not the dormant one of templates.
  const bool isLive = go->activeInHierarchy() && targetScene && !targetScene->dormant();
  if (isLive && !wasLive) Engine::Get().WakeTree(go);
  else if (!isLive && wasLive) Engine::Get().DisableTree(go);
}

}  // namespace engine
