#pragma once
// ShaderRegistry: the shaders a renderer knows, by name. A renderer owns one, filled with the
// built-in shaders; the game adds its own with Register. A material whose shader name is not
// registered draws with "Default", and the problem is logged once per material.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Shader.h"

namespace engine {

class ShaderRegistry {
 public:
  /// Holds the built-in shaders: "Default", "Textured", "Background", "Fader", "Glow", "Grass",
  /// "Water", "Skin", "Rock".
  ShaderRegistry();
  ~ShaderRegistry();
  ShaderRegistry(const ShaderRegistry&) = delete;
  ShaderRegistry& operator=(const ShaderRegistry&) = delete;

  /// Adds or replaces the shader of that name.
  void Register(std::string name, std::unique_ptr<Shader> shader);
  const Shader* Find(std::string_view name) const;
  bool Contains(std::string_view name) const { return Find(name) != nullptr; }
  const Shader& Default() const { return *default_; }

  /// Draws through the input's material: its shader, or "Default" with one log line when the
  /// name is not registered.
  void Draw(const ShaderInput& in, DrawList& out) const;

  /// Changes whenever a shader is registered (material caches compare it).
  uint64_t revision() const { return revision_; }

 private:
  std::map<std::string, std::unique_ptr<Shader>, std::less<>> shaders_;
  const Shader* default_ = nullptr;
  uint64_t revision_;
};

}  // namespace engine
