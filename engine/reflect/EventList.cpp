/*
 * Keeps bound and code listeners in two lists and runs the bound ones first; AddBinding looks the
 * method up by name and checks its argument once, before anything is stored.
 */
#include "engine/reflect/EventList.h"

#include <utility>

namespace engine {

void EventList::Invoke() const {
  if (bindings_.empty() && calls_.empty()) return;
  // Copies: a listener may change this list (or destroy its owner) while it runs.
  const std::vector<Binding> bindings = bindings_;
  const std::vector<std::function<void()>> calls = calls_;
  for (const Binding& b : bindings) {
    // Read at call time, so a target destroyed by an earlier listener is skipped.
    Object* target = b.target.get();
    if (!target || !b.method) continue;
    // The method may belong to a base type, so the target is cast to that owner first.
    b.method->Invoke(b.method->owner()->Cast(target), b.arg);
  }
  for (const auto& call : calls)
    if (call) call();
}

void EventList::AddListener(std::function<void()> call) {
  if (call) calls_.push_back(std::move(call));
}

void EventList::RemoveAllListeners() { calls_.clear(); }

bool EventList::AddBinding(Object* target, std::string_view method, MethodArg arg) {
  if (!target) return false;
  const TypeInfo* type = TypeRegistry::Get().TypeOf(*target);
  const MethodInfo* m = type ? type->FindMethod(method) : nullptr;
  if (!m || m->argKind() != arg.kind) return false;
  // A null object argument is accepted whatever the method's object type.
  if (m->argKind() == ArgKind::Object && arg.objectValue && !m->objectType()->refAccepts(arg.objectValue.get()))
    return false;
  bindings_.push_back({Ref<Object>(target), m, std::move(arg)});
  return true;
}

}  // namespace engine
