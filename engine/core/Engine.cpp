#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

Engine::Engine() = default;

Engine& Engine::Get() {
  // Never destroyed: tearing scenes down during static destruction would run component
  // callbacks against statics already gone. Reset() is the orderly teardown.
  static Engine* engine = new Engine;
  return *engine;
}

void Engine::Reset() {
  Engine& e = Get();
  e.batchDepth_ = 0;
  e.batch_.clear();
  e.routines_.Clear();
  e.scenes_.Clear();
  e.routines_.Clear();
  e.awake_.clear();
  e.starts_.clear();
  e.startBatch_.clear();
  e.deferredStarts_.clear();
  e.destroys_.clear();
  e.listsDirty_ = false;
  Time::Reset();
  Log::ResetOnce();
  // By index: a hook may register another layer's hook on first use.
  for (size_t i = 0; i < e.hooks.onReset.size(); ++i)
    if (auto hook = e.hooks.onReset[i]) hook();
}

int Engine::awakeCount() const {
  return static_cast<int>(std::count_if(awake_.begin(), awake_.end(), [](Component* c) { return c != nullptr; }));
}

// ---- waking and disabling ----

void Engine::WakeComponent(Component* c) {
  if (c->awakened_) {
    if (c->enabled_ && !c->enabledNotified_ && c->gameObject_->activeInHierarchy_) {
      c->enabledNotified_ = true;
      c->OnEnable();
    }
    return;
  }
  c->awakened_ = true;
  if (dynamic_cast<Transform*>(c)) return;
  Ref<Component> ref(c);
  c->listIndex_ = static_cast<int>(awake_.size());
  awake_.push_back(c);
  c->Awake();
  if (!ref) return;
  if (c->enabled_ && !c->enabledNotified_ && c->gameObject_->activeInHierarchy_) {
    c->enabledNotified_ = true;
    c->OnEnable();
  }
  if (ref && !c->started_) starts_.emplace_back(c);
}

void Engine::WakeTree(GameObject* root) {
  if (!root) return;
  if (batchDepth_ > 0) {  // woken when the batch closes, like the objects created in it
    batch_.emplace_back(root);
    return;
  }
  Scene* scene = root->scene_;
  if (!scene || scene->dormant() || !root->activeInHierarchy_ || root->destroying_) return;
  Ref<GameObject> self(root);
  std::vector<Ref<Component>> comps;
  comps.reserve(root->components_.size());
  for (const auto& c : root->components_) comps.emplace_back(c.get());
  for (auto& ref : comps) {
    if (!self || !root->activeInHierarchy_) return;
    if (Component* c = ref.get(); c && !c->destroying_) WakeComponent(c);
  }
  if (!self) return;
  std::vector<Ref<GameObject>> children;
  children.reserve(root->children_.size());
  for (const auto& child : root->children_) children.emplace_back(child.get());
  for (auto& child : children)
    if (GameObject* g = child.get(); g && g->parent() == root) WakeTree(g);
}

void Engine::DisableTree(GameObject* root) {
  if (!root) return;
  Ref<GameObject> self(root);
  std::vector<Ref<Component>> comps;
  for (const auto& c : root->components_) comps.emplace_back(c.get());
  for (auto& ref : comps) {
    Component* c = ref.get();
    if (!c) continue;
    routines_.StopAll(c);
    if (c->enabledNotified_) {
      c->enabledNotified_ = false;
      c->OnDisable();
    }
  }
  if (!self) return;  // an OnDisable destroyed it
  std::vector<Ref<GameObject>> children;
  for (const auto& child : root->children_) children.emplace_back(child.get());
  for (auto& child : children)
    if (GameObject* g = child.get()) DisableTree(g);
}

void Engine::NotifyCreated(GameObject* object) {
  if (batchDepth_ > 0) batch_.emplace_back(object);
  else WakeTree(object);
}

void Engine::NotifyComponentAdded(Component* component) {
  GameObject* go = component->gameObject_;
  if (batchDepth_ > 0) {
    batch_.emplace_back(go);
    return;
  }
  if (go->scene_ && !go->scene_->dormant() && go->activeInHierarchy_) WakeComponent(component);
}

void Engine::BeginBatch() { ++batchDepth_; }

void Engine::EndBatch() {
  if (batchDepth_ == 0) return;
  if (--batchDepth_ > 0) return;
  std::vector<Ref<GameObject>> pending;
  pending.swap(batch_);
  for (auto& ref : pending)
    if (GameObject* go = ref.get()) WakeTree(go);
}

// ---- destruction ----

void Engine::QueueDestroy(Object* object, float delay) {
  destroys_.push_back({object, object->slot(), object->generation(), Time::timeAsDouble() + static_cast<double>(delay)});
}

void Engine::Unregister(Component* c) {
  if (c->listIndex_ >= 0 && c->listIndex_ < static_cast<int>(awake_.size()) && awake_[c->listIndex_] == c) {
    awake_[c->listIndex_] = nullptr;
    listsDirty_ = true;
  }
  c->listIndex_ = -1;
}

void Engine::ProcessDestroys() {
  // OnDestroy may destroy more; those go in the same frame. The bound stops a pathological loop.
  for (int round = 0; round < 16 && !destroys_.empty(); ++round) {
    const double now = Time::timeAsDouble() + Time::kScheduleSlack;
    std::vector<PendingDestroy> due, later;
    for (const auto& d : destroys_) (d.at <= now ? due : later).push_back(d);
    if (due.empty()) return;
    destroys_.swap(later);
    for (const auto& d : due)
      if (Object* o = Object::Resolve(d.slot, d.generation)) Object::DestroyImmediate(o);
  }
}

void Engine::CompactLists() {
  if (!listsDirty_) return;
  size_t w = 0;
  for (size_t r = 0; r < awake_.size(); ++r) {
    if (!awake_[r]) continue;
    awake_[r]->listIndex_ = static_cast<int>(w);
    awake_[w++] = awake_[r];
  }
  awake_.resize(w);
  listsDirty_ = false;
}

// ---- the frame ----

template <class F>
void Engine::ForEachActive(F&& call) {
  // Index loop: components woken during the pass are appended and wait for their Start.
  // Between OnEnable and OnDisable means enabled, active and in a live scene (an object parked
  // among the templates got its OnDisable).
  for (size_t i = 0; i < awake_.size(); ++i) {
    Component* c = awake_[i];
    if (c && c->started_ && c->enabledNotified_) call(c);
  }
}

void Engine::RunStarts() {
  // The three lists hand their storage round, so a component that waits for Start every frame
  // (a disabled one in content) costs no allocation once they have grown.
  std::vector<Ref<Component>>& deferred = deferredStarts_;
  deferred.clear();
  while (!starts_.empty()) {
    std::vector<Ref<Component>>& batch = startBatch_;
    batch.clear();
    batch.swap(starts_);
    for (auto& ref : batch) {
      Component* c = ref.get();
      if (!c || c->started_) continue;
      if (!c->enabledNotified_) {  // disabled, inactive or parked: starts once it is enabled
        deferred.push_back(ref);
        continue;
      }
      c->started_ = true;
      c->Start();
    }
    batch.clear();
  }
  starts_.swap(deferred);
}

void Engine::RunFixedTick() {
  Time::BeginFixedTick();
  ForEachActive([](Component* c) { c->FixedUpdate(); });
  const float dt = Time::fixedDeltaTime();
  for (size_t i = 0; i < scenes_.scenes().size(); ++i) {
    Scene* s = scenes_.scenes()[i].get();
    if (s->isLoaded() && s->autoSimulation && s->physics()) s->physics()->Step(dt);
  }
  Time::EndFixedTick();
}

void Engine::RunFrame(double delta, double realDelta) {
  Time::AdvanceFrame(delta, realDelta);
  if (hooks.readInput) hooks.readInput();
  RunStarts();
  for (int ticks = Time::DueFixedTicks(); ticks > 0; --ticks) RunFixedTick();
  ForEachActive([](Component* c) { c->Update(); });
  routines_.ResumeDue();
  ForEachActive([](Component* c) { c->LateUpdate(); });
  if (hooks.render) hooks.render();
  ProcessDestroys();
  scenes_.FinishUnloads();
  CompactLists();
}

void Engine::Step(int frames) {
  for (int i = 0; i < frames; ++i) RunFrame(1.0 / 60.0, 1.0 / 60.0);
}

}  // namespace engine
