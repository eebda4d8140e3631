#pragma once
// DemoRegistry: small scenes that show one mechanic each, picked with --demo NAME. A builder
// fills the current scene (the main scene, already loaded) when the Application starts.
// Registrations are process-wide and cleared by Engine::Reset.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DemoRegistry {
 public:
  using Builder = std::function<void()>;
  /// Adds or replaces the demo `name`.
  static void Register(std::string name, Builder builder);
  /// The builder of `name`, or null when there is none.
  static const Builder* Find(std::string_view name);
  /// Registered names, sorted.
  static std::vector<std::string> Names();
};

}  // namespace engine
