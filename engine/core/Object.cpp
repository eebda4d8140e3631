/*
 * Hands every object a slot and generation on construction and takes the slot back on
 * invalidation. Handles resolve through the shared table, where a changed generation marks them
 * stale. Destroy requests pass the same check before they reach the virtual hooks.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine {

namespace {
// Slot table of live objects. Slot 0 is never used so a zeroed handle is null.
struct Slot {
  Object* object = nullptr;
  // Starts at 1 because Ref treats generation 0 as null.
  uint32_t generation = 1;
};
struct SlotTable {
  std::vector<Slot> slots{1};
  std::vector<uint32_t> freeList;
  uint64_t nextId = 1;
};
SlotTable& Table() {
  // Never destroyed: objects still alive at exit (held by other statics) must find it to leave.
  static SlotTable* table = new SlotTable;
  return *table;
}
}  // namespace

Object::Object() : Object(std::string()) {}

Object::Object(std::string n) : name(std::move(n)) {
  SlotTable& t = Table();
  id_ = t.nextId++;
  if (!t.freeList.empty()) {
    // Reuse is harmless to old handles, since Invalidate raised the generation when it freed this
    // slot.
    slot_ = t.freeList.back();
    t.freeList.pop_back();
  } else {
    slot_ = static_cast<uint32_t>(t.slots.size());
    t.slots.emplace_back();
  }
  t.slots[slot_].object = this;
  generation_ = t.slots[slot_].generation;
}

Object::~Object() { Invalidate(); }

void Object::Invalidate() {
  SlotTable& t = Table();
  // Makes a repeated call do nothing, so the destructor can follow an earlier Invalidate without
  // freeing the slot twice.
  if (slot_ == 0 || t.slots[slot_].object != this || t.slots[slot_].generation != generation_) return;
  t.slots[slot_].object = nullptr;
  ++t.slots[slot_].generation;
  // Skips 0 when the counter wraps.
  if (t.slots[slot_].generation == 0) t.slots[slot_].generation = 1;
  t.freeList.push_back(slot_);
}

Object* Object::Resolve(uint32_t slot, uint32_t generation) {
  SlotTable& t = Table();
  if (slot >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[slot];
  return s.generation == generation ? s.object : nullptr;
}

void Object::Destroy(Object* object, float delay) {
  // Objects already invalidated are ignored.
  if (object && Resolve(object->slot_, object->generation_) == object) object->OnDestroyRequested(delay);
}

void Object::DestroyImmediate(Object* object) {
  if (object && Resolve(object->slot_, object->generation_) == object) object->OnDestroyImmediateRequested();
}

bool IsAlive(const Object* object) {
  return object && Object::Resolve(object->slot(), object->generation()) == object;
}

}  // namespace engine
