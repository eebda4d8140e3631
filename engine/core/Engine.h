#pragma once
// Engine: the process-wide runtime behind the component model: the scenes, the awake
// components, pending Starts and destroys, the routines, and the frame in its fixed order:
//
//   1. advance the clocks          (Time::AdvanceFrame)
//   2. read input                  (hooks.readInput)
//   3. run pending Starts
//   4. the due physics ticks, each: every FixedUpdate, then automatic worlds step and deliver
//      their contacts
//   5. Update
//   6. resume routines
//   7. LateUpdate
//   8. render                      (hooks.render)
//   9. end-of-frame destroys, then pending scene unloads
//
// There is one runtime per process, as the engines designers know work. Reset() tears it down
// to the state of a fresh start; every test fixture calls it.

#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"

namespace engine {

class Component;
class GameObject;
class Object;

class Engine {
 public:
  static Engine& Get();
  /// Destroys every scene and object, clears routines, clocks and queues.
  static void Reset();

  struct Hooks {
    std::function<void()> readInput;
    std::function<void()> render;
    /// Called when Reset runs, so layers (physics, render, audio, input) drop their state.
    std::vector<std::function<void()>> onReset;
  };
  Hooks hooks;

  SceneManager& scenes() { return scenes_; }
  RoutineScheduler& routines() { return routines_; }

  /// One whole frame: `delta` seconds of frame clock, `realDelta` of real time.
  void RunFrame(double delta, double realDelta);
  /// Runs `frames` frames of 1/60 s each (tests, headless runs).
  void Step(int frames = 1);

  /// While a batch is open, new objects and components do not wake; closing the outermost batch
  /// wakes everything created in it, roots first, depth-first (the content loader's path, so
  /// fields are set before Awake).
  void BeginBatch();
  void EndBatch();
  bool inBatch() const { return batchDepth_ > 0; }

  /// Number of awake components (diagnostics, benchmarks).
  int awakeCount() const;

  // Engine-internal, used by GameObject and Component.
  void WakeTree(GameObject* root);
  /// OnDisable for a tree that became inactive; its routines end.
  void DisableTree(GameObject* root);
  void NotifyCreated(GameObject* object);
  void NotifyComponentAdded(Component* component);
  void QueueDestroy(Object* object, float delay);
  void Unregister(Component* component);
  void ProcessDestroys();

 private:
  Engine();
  void RunStarts();
  void RunFixedTick();
  void WakeComponent(Component* c);
  friend class GameObject;
  void CompactLists();
  template <class F>
  void ForEachActive(F&& call);

  SceneManager scenes_;
  RoutineScheduler routines_;
  std::vector<Component*> awake_;     // registration order; null entries compacted each frame
  std::vector<Ref<Component>> starts_;  // pending Start
  std::vector<Ref<Component>> startBatch_, deferredStarts_;  // RunStarts' working lists
  std::vector<Ref<GameObject>> batch_;  // objects created inside the open batch
  int batchDepth_ = 0;
  struct PendingDestroy {
    Object* object;
    uint32_t slot, generation;
    double at;
  };
  std::vector<PendingDestroy> destroys_;
  bool listsDirty_ = false;
};

/// A layer's process-wide state: one T per type, set back to T{} by every Engine::Reset. Give
/// each layer its own (file-local) type.
template <class T>
T& ResettableState() {
  static T state;
  static const bool hooked = (Engine::Get().hooks.onReset.push_back([] { state = T{}; }), true);
  (void)hooked;
  return state;
}

}  // namespace engine
