#pragma once
// EventList: an ordered list of listeners raised with Invoke().
//
// A listener is either bound in content (a target object or component, one of its type's
// bindable methods, and the method's one argument) or added in code as a callable. Invoke calls
// them in the order they were added; a bound listener whose target is gone is skipped. Cloning a
// tree (Instantiate) copies the bound listeners and points their targets (and object arguments)
// at the clones when they lie inside the cloned tree; code listeners belong to the code that
// added them and are not copied, nor written to content.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/TypeInfo.h"

namespace engine {

class EventList {
 public:
  /// A listener bound through the method table.
  struct Binding {
    /// The object whose method is called: a component, or a GameObject for GameObject methods.
    Ref<Object> target;
    const MethodInfo* method = nullptr;
    MethodArg arg;
  };

  /// Calls every listener in order. Listeners added or removed while it runs take effect on the
  /// next Invoke.
  void Invoke() const;

  /// A code listener.
  void AddListener(std::function<void()> call);
  /// Removes the code listeners; the bound ones stay, as content made them.
  void RemoveAllListeners();

  /// Binds `method` of `target`'s registered type (or a base); false, and nothing bound, when the
  /// type has no such method or `arg` does not fit it.
  bool AddBinding(Object* target, std::string_view method, MethodArg arg = {});
  /// Appends a binding already resolved (the content reader and the cloner).
  void AddBinding(Binding binding) { bindings_.push_back(std::move(binding)); }
  void ClearBindings() { bindings_.clear(); }

  const std::vector<Binding>& bindings() const { return bindings_; }
  std::vector<Binding>& bindings() { return bindings_; }
  int codeListenerCount() const { return static_cast<int>(calls_.size()); }
  /// Bound and code listeners together.
  int listenerCount() const { return static_cast<int>(bindings_.size() + calls_.size()); }

 private:
  // Bound listeners run before code listeners: content wires the scene, code adds to it.
  std::vector<Binding> bindings_;
  std::vector<std::function<void()>> calls_;
};

}  // namespace engine
