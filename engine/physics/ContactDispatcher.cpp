/*
 * Turns the touching Box2D contacts of a world into Exit, Enter and Stay calls on the components
 * of both objects. Collect runs after a step and before Dispatch: it groups contacts into collider
 * pairs, merges them with the pairs in touching_ and queues events, which Dispatch then delivers.
 * touching_ stays sorted by key, because the merge and FindPair depend on it. It holds raw
 * collider pointers, so RemoveCollider must run before a collider goes away. That can happen
 * inside a callback, which is why delivery looks pairs up again and marks events as done.
 */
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
// Relies on the fixture's user data holding the owning Collider2D pointer, or zero, which Collect
// skips.
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }
}  // namespace

ContactDispatcher::ContactDispatcher(PhysicsWorld2D& world) : world_(world) {}

// Ordering the ids gives both argument orders the same key: ids 7 and 3 yield {3, 7} either way.
ContactDispatcher::PairKey ContactDispatcher::KeyOf(const Collider2D* a, const Collider2D* b) {
  uint64_t ia = a->GetInstanceID(), ib = b->GetInstanceID();
  return ia < ib ? PairKey{ia, ib} : PairKey{ib, ia};
}

ContactDispatcher::Motion ContactDispatcher::MotionOf(const Collider2D* c, bool beforeStep) {
  const Rigidbody2D* rb = c->body_;
  if (!rb || !rb->b2body_) return {};  // static: never moves
  Motion m;
  m.center = rb->b2body_->GetWorldCenter();
  // The solver has already changed the body's velocity by now, so an approach speed must come from
  // the values saved before the step.
  m.v = beforeStep ? ToB2(rb->preStepVelocity_) : rb->b2body_->GetLinearVelocity();
  m.w = beforeStep ? rb->preStepAngular_ : rb->b2body_->GetAngularVelocity();
  return m;
}

bool ContactDispatcher::Listens(const Collider2D* c) const { return world_.HasListeners(c->gameObject()); }

// Binary search, valid while touching_ is sorted by key. The pointer goes stale as soon as a pair
// is erased or the vectors are swapped.
ContactDispatcher::Pair* ContactDispatcher::FindPair(const PairKey& key) {
  auto it = std::lower_bound(touching_.begin(), touching_.end(), key,
                             [](const Pair& p, const PairKey& k) { return p.key < k; });
  return it != touching_.end() && it->key == key ? &*it : nullptr;
}

bool ContactDispatcher::AreTouching(const Collider2D* a, const Collider2D* b) const {
  return const_cast<ContactDispatcher*>(this)->FindPair(KeyOf(a, b)) != nullptr;
}

// Reuses an old slot when there is one, so forA and forB may still hold an earlier step's data
// until the caller fills them. The reference lasts until the next call, which may grow events_.
ContactDispatcher::Event& ContactDispatcher::NewEvent(Kind kind, const Pair& pair, bool toA, bool toB) {
  if (eventCount_ == events_.size()) events_.emplace_back();
  Event& e = events_[eventCount_++];
  e.kind = kind;
  e.trigger = pair.trigger;
  e.done = false;
  e.toA = toA;
  e.toB = toB;
  e.key = pair.key;
  e.a.Reset(pair.a);
  e.b.Reset(pair.b);
  return e;
}

Collision2D ContactDispatcher::SeenFrom(Collider2D* self, Collider2D* other) const {
  Collision2D c;
  c.collider.Reset(other);
  c.otherCollider.Reset(self);
  c.rigidbody.Reset(other->body_);
  c.otherRigidbody.Reset(self->body_);
  c.relativeVelocity = FromB2(MotionOf(other, false).v - MotionOf(self, false).v);
  return c;
}

void ContactDispatcher::FillCollision(Event& e, const Touch* first, const Touch* last, bool entering) {
  Collider2D* a = first->a;
  Collider2D* b = first->b;
  const Motion ma = MotionOf(a, entering), mb = MotionOf(b, entering);
  auto head = [](Collision2D& c, Collider2D* self, Collider2D* other, Vector2 rel) {
    c.collider.Reset(other);
    c.otherCollider.Reset(self);
    c.rigidbody.Reset(other->body_);
    c.otherRigidbody.Reset(self->body_);
    c.relativeVelocity = rel;
    c.contacts.clear();
  };
  // Each side gets the other's velocity minus its own: if a falls at (0, -5) onto a resting b, a
  // sees (0, 5) and b sees (0, -5).
  if (e.toA) head(e.forA, a, b, FromB2(mb.v - ma.v));
  if (e.toB) head(e.forB, b, a, FromB2(ma.v - mb.v));
  for (const Touch* t = first; t != last; ++t) {
    b2WorldManifold wm;
    t->contact->GetWorldManifold(&wm);
    const b2Manifold* m = t->contact->GetManifold();
    // Box2D's normal runs from fixture A to fixture B, so it is negated when Collect swapped the
    // two. For a ball a on a floor b this gives (0, -1), and a is then handed the opposite, (0,
    // 1).
    const b2Vec2 ab = t->flipped ? -wm.normal : wm.normal;  // from a towards b
    for (int k = 0; k < m->pointCount; ++k) {
      ContactPoint2D p;
      p.point = FromB2(wm.points[k]);
      p.separation = wm.separations[k];
      p.normalImpulse = m->points[k].normalImpulse;
      p.tangentImpulse = m->points[k].tangentImpulse;
      const b2Vec2 rel = mb.At(wm.points[k]) - ma.At(wm.points[k]);
      if (e.toA) {
        ContactPoint2D& q = e.forA.contacts.emplace_back(p);
        q.normal = FromB2(-ab);
        q.relativeVelocity = FromB2(rel);
        q.collider = e.forA.collider;
        q.otherCollider = e.forA.otherCollider;
        q.rigidbody = e.forA.rigidbody;
        q.otherRigidbody = e.forA.otherRigidbody;
      }
      if (e.toB) {
        ContactPoint2D& q = e.forB.contacts.emplace_back(p);
        q.normal = FromB2(ab);
        q.relativeVelocity = FromB2(-rel);
        q.collider = e.forB.collider;
        q.otherCollider = e.forB.otherCollider;
        q.rigidbody = e.forB.rigidbody;
        q.otherRigidbody = e.forB.otherRigidbody;
      }
    }
  }
}

void ContactDispatcher::Collect(b2World& world) {
  touches_.clear();
  uint32_t order = 0;
  for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
    if (!c->IsTouching()) continue;
    Collider2D* a = ColliderOf(c->GetFixtureA());
    Collider2D* b = ColliderOf(c->GetFixtureB());
    // Skips fixtures without a collider and contacts between two shapes of one collider, which
    // form no pair.
    if (!a || !b || a == b) continue;
    // a must be the collider with the smaller id, to match the key; the flag remembers the swap
    // for the normal.
    const bool flipped = a->GetInstanceID() > b->GetInstanceID();
    if (flipped) std::swap(a, b);
    touches_.push_back(
        {KeyOf(a, b), order++, a, b, c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor(), flipped, c});
  }
  // Sorting puts all contacts of one pair side by side and in the same order as touching_, so a
  // single pass can compare both lists.
  std::sort(touches_.begin(), touches_.end(),
            [](const Touch& x, const Touch& y) { return x.key != y.key ? x.key < y.key : x.order < y.order; });

  eventCount_ = 0;
  next_.clear();
  auto exitOld = [this](const Pair& old) {
    // A side hears the exit if it was counted as told of the Enter and still has a listener.
    const bool toA = old.announcedA && Listens(old.a), toB = old.announcedB && Listens(old.b);
    if (!toA && !toB) return;
    Event& e = NewEvent(Kind::Exit, old, toA, toB);
    if (old.trigger) return;
    if (toA) e.forA = SeenFrom(old.a, old.b);
    if (toB) e.forB = SeenFrom(old.b, old.a);
  };
  size_t oi = 0;
  for (size_t i = 0; i < touches_.size();) {
    size_t j = i;
    bool awake = false;
    // The run [i, j) holds every contact of one pair; one awake body in any of them is enough for
    // a Stay.
    while (j < touches_.size() && touches_[j].key == touches_[i].key) {
      const b2Contact* c = touches_[j].contact;
      awake = awake || c->GetFixtureA()->GetBody()->IsAwake() || c->GetFixtureB()->GetBody()->IsAwake();
      ++j;
    }
    const Touch& t = touches_[i];
    while (oi < touching_.size() && touching_[oi].key < t.key) exitOld(touching_[oi++]);
    Pair pair{t.key, t.a, t.b, t.trigger, false, false};
    bool entering = true;
    if (oi < touching_.size() && touching_[oi].key == t.key) {
      const Pair& old = touching_[oi++];
      // A pair that changed between trigger and collision exits as the old kind and enters as the
      // new one, so callbacks stay matched.
      if (old.trigger != pair.trigger) {
        exitOld(old);
      } else if (old.announcedA && old.announcedB) {
        // A pair not announced to both sides keeps `entering` true and gets a new Enter event.
        pair.announcedA = pair.announcedB = true;
        entering = false;
      }
    }
    const bool la = Listens(t.a), lb = Listens(t.b);
    if (!la && !lb) {
      // Counting the pair as announced means a listener added while it still touches starts with
      // Stay, not Enter.
      pair.announcedA = pair.announcedB = true;  // nobody to tell
    } else if (entering || awake) {
      Event& e = NewEvent(entering ? Kind::Enter : Kind::Stay, pair, la, lb);
      // The end pointer is computed from the first element because j may equal the size, where
      // indexing would be out of range.
      if (!pair.trigger) FillCollision(e, &touches_[i], &touches_[0] + j, entering);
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
  // Set before any callback, so that a RemoveCollider called from one does not deliver this event
  // a second time.
  e.done = true;
  Collider2D* a = e.a.get();
  Collider2D* b = e.b.get();
  if (!a || !b) return;
  if (e.kind == Kind::Exit) {
    if (e.toA) DeliverTo(a, b, Kind::Exit, e.trigger, &e.forA);
    // The handles are tested again because a's callback may have destroyed either collider. An
    // exit needs no pair lookup: Collect has already dropped the pair.
    if (e.toB && e.a && e.b) DeliverTo(b, a, Kind::Exit, e.trigger, &e.forB);
    return;
  }
  // Searches anew on each call, since a callback may erase pairs and shift the rest, leaving an
  // earlier pointer wrong.
  auto pairLive = [&]() -> Pair* {
    Pair* p = FindPair(e.key);
    return p && a->world_ == &world_ && b->world_ == &world_ && e.a && e.b ? p : nullptr;
  };
  Pair* p = pairLive();
  if (!p) return;
  if (e.kind == Kind::Enter) {
    // Marked before the callback: if a's handler removes b's collider, RemoveCollider sees that a
    // has had its Enter and sends it the exit. b, not yet marked, gets neither.
    p->announcedA = true;
    if (e.toA) DeliverTo(a, b, Kind::Enter, e.trigger, &e.forA);
    if (!(p = pairLive())) return;
    p->announcedB = true;
    if (e.toB) DeliverTo(b, a, Kind::Enter, e.trigger, &e.forB);
    return;
  }
  if (e.toA) DeliverTo(a, b, Kind::Stay, e.trigger, &e.forA);
  if (e.toB && pairLive()) DeliverTo(b, a, Kind::Stay, e.trigger, &e.forB);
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
  // The test for an empty list keeps the unsigned subtraction from wrapping. With 20 components n
  // is 19, more than the inline array holds, so the handles go to the vector.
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
    // An earlier component's callback may have destroyed the other collider, and the remaining
    // ones must not receive a dead pointer.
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
    // The pair is copied and erased before the callback, so a nested call for the same collider
    // cannot find it and send the exit twice.
    const Pair pair = touching_[i];
    touching_.erase(touching_.begin() + static_cast<long>(i));
    Collider2D* partner = pair.a == collider ? pair.b : pair.a;
    // The partner's own flag decides: a side that was never told of the Enter gets no exit.
    const bool heard = pair.a == collider ? pair.announcedB : pair.announcedA;
    if (!notify || !heard || !Listens(partner)) continue;
    Collision2D seen;
    if (!pair.trigger) seen = SeenFrom(partner, collider);
    DeliverTo(partner, collider, Kind::Exit, pair.trigger, &seen);
    if (!self) return;  // destroyed inside a callback; its destructor finished the work
    i = 0;              // callbacks may have changed the pairs
  }
  // Events of this step not yet delivered: an exit still reaches the other side, the rest lapse.
  for (size_t k = 0; k < eventCount_; ++k) {
    // Exits queued by Collect are no longer in touching_, so the loop above cannot have found
    // them.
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
