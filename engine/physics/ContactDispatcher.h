#pragma once
// ContactDispatcher: turns a world's Box2D contacts into the components' contact callbacks.
//
// After each step it lists the collider pairs that touch (a pair is two colliders, whatever
// number of Box2D shapes they have), compares them with the previous step's pairs and delivers,
// in this order: exits, enters, then stays (every step while touching, unless both bodies
// sleep). Working from pairs rather than Box2D's begin/end events keeps a collider whose shapes
// were rebuilt (a rewritten outline) touching instead of leaving and entering again. No Box2D
// contact pointer outlives the collection; callbacks may create, destroy or deactivate anything.
//
// A collider that leaves the world while touching (disabled, deactivated, destroyed, moved to
// another scene) sends the exits at once to the other side of each of its pairs.
//
// Objects that carry nothing but physics components are skipped: nobody there listens.

#include <box2d/box2d.h>

#include <compare>
#include <cstdint>
#include <vector>

#include "engine/physics/Collision2D.h"

namespace engine {

class Collider2D;
class PhysicsWorld2D;

class ContactDispatcher final {
 public:
  explicit ContactDispatcher(PhysicsWorld2D& world);

  /// After a step: the touching pairs now, and the events to deliver.
  void Collect(b2World& world);
  /// Delivers the collected events.
  void Dispatch();

  /// A collider leaves the world: its pairs end; with `notify` the other sides hear the exits.
  void RemoveCollider(Collider2D* collider, bool notify);
  bool AreTouching(const Collider2D* a, const Collider2D* b) const;
  int pairCount() const { return static_cast<int>(touching_.size()); }

 private:
  struct PairKey {
    uint64_t a = 0, b = 0;  // instance ids, a < b
    auto operator<=>(const PairKey&) const = default;
  };
  struct Pair {
    PairKey key;
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    bool trigger = false;
    bool announcedA = false;  // a's side has had its Enter (or had nobody to hear it)
    bool announcedB = false;
  };
  struct Touch {
    PairKey key;
    uint32_t order;  // place in Box2D's contact list: ties keep it, so runs repeat exactly
    Collider2D* a;
    Collider2D* b;
    bool trigger;
    bool flipped;        // Box2D's fixture A is our b
    b2Contact* contact;  // valid during Collect only
  };
  struct Motion {
    b2Vec2 v{0, 0}, center{0, 0};
    float w = 0;
    b2Vec2 At(const b2Vec2& p) const { return v + b2Cross(w, p - center); }
  };
  enum class Kind { Exit, Enter, Stay };
  struct Event {
    Kind kind = Kind::Stay;
    bool trigger = false;
    bool done = false;
    bool toA = true, toB = true;  // which sides hear it
    PairKey key;
    Ref<Collider2D> a, b;
    Collision2D forA, forB;  // as seen from a and from b (collisions only)
  };

  static PairKey KeyOf(const Collider2D* a, const Collider2D* b);
  /// The collider's body motion; `beforeStep` gives the velocities the step started with (the
  /// approach speed of a contact that began in it).
  static Motion MotionOf(const Collider2D* c, bool beforeStep);
  bool Listens(const Collider2D* c) const;
  Event& NewEvent(Kind kind, const Pair& pair, bool toA, bool toB);
  void FillCollision(Event& e, const Touch* first, const Touch* last, bool entering);
  Pair* FindPair(const PairKey& key);
  void Deliver(Event& e);
  Collision2D SeenFrom(Collider2D* self, Collider2D* other) const;
  /// Calls the callback on every enabled component of `self`'s object, `other` the other side.
  static void DeliverTo(Collider2D* self, Collider2D* other, Kind kind, bool trigger, const Collision2D* collision);

  PhysicsWorld2D& world_;
  std::vector<Pair> touching_;  // sorted by key
  std::vector<Pair> next_;
  std::vector<Touch> touches_;
  std::vector<Event> events_;  // reused; the first eventCount_ are this step's
  size_t eventCount_ = 0;
};

}  // namespace engine
