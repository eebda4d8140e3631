#include "engine/physics/ContactDispatcher.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

using namespace physics_math;

namespace {
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }
}  // namespace

ContactDispatcher::ContactDispatcher(PhysicsWorld2D& world) : world_(world) {}

ContactDispatcher::PairKey ContactDispatcher::KeyOf(const Collider2D* a, const Collider2D* b) {
  uint64_t ia = a->GetInstanceID(), ib = b->GetInstanceID();
  return ia < ib ? PairKey{ia, ib} : PairKey{ib, ia};
}

ContactDispatcher::BodyMotion ContactDispatcher::MotionOf(const b2Body* body) {
  if (!body) return {};
  return {body->GetLinearVelocity(), body->GetWorldCenter(), body->GetAngularVelocity()};
}

void ContactDispatcher::BeginContact(b2Contact* contact) {
  Collider2D* a = ColliderOf(contact->GetFixtureA());
  Collider2D* b = ColliderOf(contact->GetFixtureB());
  if (!a || !b) return;
  approaches_.push_back({a, b, MotionOf(contact->GetFixtureA()->GetBody()), MotionOf(contact->GetFixtureB()->GetBody())});
}

const ContactDispatcher::Approach* ContactDispatcher::FindApproach(const Collider2D* a, const Collider2D* b) const {
  for (const Approach& ap : approaches_)
    if ((ap.a == a && ap.b == b) || (ap.a == b && ap.b == a)) return &ap;
  return nullptr;
}

ContactDispatcher::Pair* ContactDispatcher::FindPair(const PairKey& key) {
  auto it = std::lower_bound(touching_.begin(), touching_.end(), key, [](const Pair& p, const PairKey& k) { return p.key < k; });
  return it != touching_.end() && it->key == key ? &*it : nullptr;
}

bool ContactDispatcher::AreTouching(const Collider2D* a, const Collider2D* b) const {
  return const_cast<ContactDispatcher*>(this)->FindPair(KeyOf(a, b)) != nullptr;
}

ContactDispatcher::Event& ContactDispatcher::NewEvent(Kind kind, const Pair& pair) {
  if (eventCount_ == events_.size()) events_.emplace_back();
  Event& e = events_[eventCount_++];
  e.kind = kind;
  e.trigger = pair.trigger;
  e.done = false;
  e.toA = e.toB = true;
  e.key = pair.key;
  e.a.Reset(pair.a);
  e.b.Reset(pair.b);
  for (Collision2D* c : {&e.forA, &e.forB}) {
    c->contacts.clear();
    c->relativeVelocity = {};
  }
  return e;
}

Collision2D ContactDispatcher::SeenFrom(Collider2D* self, Collider2D* other) const {
  Collision2D c;
  c.collider.Reset(other);
  c.otherCollider.Reset(self);
  c.rigidbody.Reset(other->body_);
  c.otherRigidbody.Reset(self->body_);
  c.relativeVelocity = FromB2(MotionOf(other->b2body_).v - MotionOf(self->b2body_).v);
  return c;
}

void ContactDispatcher::FillCollision(Event& e, const Touch* first, const Touch* last, bool entering) {
  Collider2D* a = first->a;
  Collider2D* b = first->b;
  BodyMotion ma = MotionOf(a->b2body_), mb = MotionOf(b->b2body_);
  if (entering)
    if (const Approach* ap = FindApproach(a, b)) {
      ma = ap->a == a ? ap->ma : ap->mb;
      mb = ap->a == a ? ap->mb : ap->ma;
    }
  auto head = [](Collision2D& c, Collider2D* self, Collider2D* other, Vector2 rel) {
    c.collider.Reset(other);
    c.otherCollider.Reset(self);
    c.rigidbody.Reset(other->body_);
    c.otherRigidbody.Reset(self->body_);
    c.relativeVelocity = rel;
  };
  head(e.forA, a, b, FromB2(mb.v - ma.v));
  head(e.forB, b, a, FromB2(ma.v - mb.v));
  for (const Touch* t = first; t != last; ++t) {
    b2WorldManifold wm;
    t->contact->GetWorldManifold(&wm);
    const b2Manifold* m = t->contact->GetManifold();
    const b2Vec2 ab = t->flipped ? -wm.normal : wm.normal;  // from a towards b
    for (int k = 0; k < m->pointCount; ++k) {
      ContactPoint2D p;
      p.point = FromB2(wm.points[k]);
      p.separation = wm.separations[k];
      p.normalImpulse = m->points[k].normalImpulse;
      p.tangentImpulse = m->points[k].tangentImpulse;
      const b2Vec2 rel = mb.At(wm.points[k]) - ma.At(wm.points[k]);
      ContactPoint2D q = p;
      p.normal = FromB2(-ab);
      p.relativeVelocity = FromB2(rel);
      p.collider = e.forA.collider;
      p.otherCollider = e.forA.otherCollider;
      p.rigidbody = e.forA.rigidbody;
      p.otherRigidbody = e.forA.otherRigidbody;
      e.forA.contacts.push_back(p);
      q.normal = FromB2(ab);
      q.relativeVelocity = FromB2(-rel);
      q.collider = e.forB.collider;
      q.otherCollider = e.forB.otherCollider;
      q.rigidbody = e.forB.rigidbody;
      q.otherRigidbody = e.forB.otherRigidbody;
      e.forB.contacts.push_back(q);
    }
  }
}

void ContactDispatcher::Collect(b2World& world) {
  touches_.clear();
  for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
    if (!c->IsTouching()) continue;
    Collider2D* a = ColliderOf(c->GetFixtureA());
    Collider2D* b = ColliderOf(c->GetFixtureB());
    if (!a || !b || a == b) continue;
    const bool flipped = a->GetInstanceID() > b->GetInstanceID();
    if (flipped) std::swap(a, b);
    touches_.push_back({KeyOf(a, b), a, b, c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor(), flipped, c});
  }
  std::stable_sort(touches_.begin(), touches_.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });

  eventCount_ = 0;
  next_.clear();
  auto exitOld = [this](const Pair& old) {
    if (!old.announcedA && !old.announcedB) return;
    Event& e = NewEvent(Kind::Exit, old);
    e.toA = old.announcedA;
    e.toB = old.announcedB;
    if (!old.trigger) {
      e.forA = SeenFrom(old.a, old.b);
      e.forB = SeenFrom(old.b, old.a);
    }
  };
  size_t oi = 0;
  for (size_t i = 0; i < touches_.size();) {
    size_t j = i;
    bool awake = false;
    while (j < touches_.size() && touches_[j].key == touches_[i].key) {
      const b2Contact* c = touches_[j].contact;
      awake = awake || c->GetFixtureA()->GetBody()->IsAwake() || c->GetFixtureB()->GetBody()->IsAwake();
      ++j;
    }
    const Touch& t = touches_[i];
    while (oi < touching_.size() && touching_[oi].key < t.key) exitOld(touching_[oi++]);
    Pair pair{t.key, t.a, t.b, t.trigger, false, false};
    Kind kind = Kind::Enter;
    if (oi < touching_.size() && touching_[oi].key == t.key) {
      const Pair& old = touching_[oi++];
      if (old.trigger != pair.trigger) {
        exitOld(old);
      } else if (old.announcedA && old.announcedB) {
        pair.announcedA = pair.announcedB = true;
        kind = Kind::Stay;
      }
    }
    if (kind == Kind::Enter || awake) {
      Event& e = NewEvent(kind, pair);
      if (!pair.trigger) FillCollision(e, &touches_[i], &touches_[0] + j, kind == Kind::Enter);
    }
    next_.push_back(pair);
    i = j;
  }
  while (oi < touching_.size()) exitOld(touching_[oi++]);
  touching_.swap(next_);
  touches_.clear();  // holds Box2D contact pointers: never past this point
}

void ContactDispatcher::Dispatch() {
  for (Kind kind : {Kind::Exit, Kind::Enter, Kind::Stay})
    for (size_t i = 0; i < eventCount_; ++i)
      if (events_[i].kind == kind && !events_[i].done) Deliver(events_[i]);
  eventCount_ = 0;
}

void ContactDispatcher::Deliver(Event& e) {
  e.done = true;
  Collider2D* a = e.a.get();
  Collider2D* b = e.b.get();
  if (!a || !b) return;
  if (e.kind == Kind::Exit) {
    if (e.toA) DeliverTo(a, b, Kind::Exit, e.trigger, &e.forA);
    if (e.toB && e.a && e.b) DeliverTo(b, a, Kind::Exit, e.trigger, &e.forB);
    return;
  }
  auto pairLive = [&] {
    Pair* p = FindPair(e.key);
    return p && a->world_ == &world_ && b->world_ == &world_ && e.a && e.b ? p : nullptr;
  };
  Pair* p = pairLive();
  if (!p) return;
  if (e.kind == Kind::Enter) {
    p->announcedA = true;
    DeliverTo(a, b, Kind::Enter, e.trigger, &e.forA);
    if (!(p = pairLive())) return;
    p->announcedB = true;
    DeliverTo(b, a, Kind::Enter, e.trigger, &e.forB);
    return;
  }
  DeliverTo(a, b, Kind::Stay, e.trigger, &e.forA);
  if (pairLive()) DeliverTo(b, a, Kind::Stay, e.trigger, &e.forB);
}

void ContactDispatcher::DeliverTo(Collider2D* self, Collider2D* other, Kind kind, bool trigger,
                                  const Collision2D* collision) {
  GameObject* go = self->gameObject();
  if (!go) return;
  // Callbacks may add or remove components: walk a snapshot of handles.
  const auto& comps = go->components();
  constexpr size_t kInline = 16;
  Ref<Component> inlineRefs[kInline];
  std::vector<Ref<Component>> manyRefs;
  Ref<Component>* refs = inlineRefs;
  const size_t n = comps.size() > 0 ? comps.size() - 1 : 0;  // components_[0] is the Transform
  if (n > kInline) {
    manyRefs.resize(n);
    refs = manyRefs.data();
  }
  for (size_t i = 0; i < n; ++i) refs[i].Reset(comps[i + 1].get());
  Ref<Collider2D> otherAlive(other);
  for (size_t i = 0; i < n; ++i) {
    Component* c = refs[i].get();
    if (!c || !c->isActiveAndEnabled()) continue;
    if (!otherAlive) return;
    if (trigger) {
      if (kind == Kind::Enter) c->OnTriggerEnter2D(other);
      else if (kind == Kind::Stay) c->OnTriggerStay2D(other);
      else c->OnTriggerExit2D(other);
    } else {
      if (kind == Kind::Enter) c->OnCollisionEnter2D(*collision);
      else if (kind == Kind::Stay) c->OnCollisionStay2D(*collision);
      else c->OnCollisionExit2D(*collision);
    }
  }
}

void ContactDispatcher::RemoveCollider(Collider2D* collider, bool notify) {
  Ref<Collider2D> self(collider);
  for (size_t i = 0; i < touching_.size();) {
    if (touching_[i].a != collider && touching_[i].b != collider) {
      ++i;
      continue;
    }
    const Pair pair = touching_[i];
    touching_.erase(touching_.begin() + static_cast<long>(i));
    Collider2D* partner = pair.a == collider ? pair.b : pair.a;
    const bool heard = pair.a == collider ? pair.announcedB : pair.announcedA;
    if (!notify || !heard) continue;
    Collision2D seen;
    if (!pair.trigger) seen = SeenFrom(partner, collider);
    DeliverTo(partner, collider, Kind::Exit, pair.trigger, &seen);
    if (!self) return;  // destroyed inside a callback; its destructor finished the work
    i = 0;              // callbacks may have changed the pairs
  }
  // Events of this step not yet delivered: an exit still reaches the other side, the rest lapse.
  for (size_t k = 0; k < eventCount_; ++k) {
    Event& e = events_[k];
    if (e.done || (e.a.get() != collider && e.b.get() != collider)) continue;
    e.done = true;
    if (!notify || e.kind != Kind::Exit) continue;
    const bool selfIsA = e.a.get() == collider;
    Collider2D* partner = selfIsA ? e.b.get() : e.a.get();
    if (!partner || !(selfIsA ? e.toB : e.toA)) continue;
    DeliverTo(partner, collider, Kind::Exit, e.trigger, selfIsA ? &e.forB : &e.forA);
    if (!self) return;
  }
}

}  // namespace engine
