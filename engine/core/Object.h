#pragma once
// Object: the base of every scene object, component and asset, with an id and a name.
// Ref<T>: a weak handle that reads as null once its target is destroyed ("if (ref)").
//
// Liveness lives in a process-wide slot table: each live object holds a slot, and a handle
// stores (slot, generation). Destroying an object bumps its slot's generation, so every handle
// to it turns null at once, without reference counting on the hot path.

#include <cstdint>
#include <string>
#include <type_traits>

namespace engine {

class Object {
 public:
  Object();
  explicit Object(std::string name);
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::string name;

  /// Unique for the process lifetime, never reused.
  uint64_t GetInstanceID() const { return id_; }
  uint32_t slot() const { return slot_; }
  uint32_t generation() const { return generation_; }

  /// Scene objects and components: removed at the end of the frame (after `delay` seconds of
  /// the frame clock when given). Assets: released when the last owner lets go.
  static void Destroy(Object* object, float delay = 0.0f);
  /// Removes a scene object or component at once.
  static void DestroyImmediate(Object* object);

  /// The live object in `slot` with `generation`, or null.
  static Object* Resolve(uint32_t slot, uint32_t generation);

 protected:
  /// Called by Destroy: scene objects and components queue themselves.
  virtual void OnDestroyRequested(float delay) {}
  virtual void OnDestroyImmediateRequested() {}
  /// Makes every handle to this object null; the object itself may live on briefly.
  void Invalidate();

 private:
  uint64_t id_;
  uint32_t slot_;
  uint32_t generation_;
};

/// Weak handle to an Object (or derived). Trivially copyable; compares equal to null once the
/// target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {
    Reset(other.get());
  }

  T* get() const {
    if (generation_ == 0) return nullptr;
    Object* o = Object::Resolve(slot_, generation_);
    return o ? static_cast<T*>(const_cast<std::remove_const_t<T>*>(ptr_)) : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  void Reset(T* target = nullptr) {
    if (!target) {
      slot_ = 0;
      generation_ = 0;
      ptr_ = nullptr;
      return;
    }
    const Object* o = static_cast<const Object*>(target);
    slot_ = o->slot();
    generation_ = o->generation();
    ptr_ = target;
  }

  /// Same target (both null counts as same).
  template <class U>
  bool operator==(const Ref<U>& o) const {
    return static_cast<const void*>(get()) == static_cast<const void*>(o.get());
  }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
  T* ptr_ = nullptr;
};

/// Checks a raw pointer the way Ref does: a non-null pointer to a destroyed object is null.
/// Only valid for pointers the caller knows were live objects (memory may be reused otherwise).
bool IsAlive(const Object* object);

}  // namespace engine
