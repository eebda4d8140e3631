/*
 * Maps names to shaders and draws each input with the shader its material resolves to, or with the
 * default one. The constructor fills the map through the same Register that later callers use.
 * Registering stamps a new revision, which tells cached lookups that they are stale.
 */
#include "engine/render/ShaderRegistry.h"

#include <atomic>

#include "engine/core/Log.h"
#include "engine/render/BackgroundShader.h"
#include "engine/render/FaderShader.h"
#include "engine/render/GlowShader.h"
#include "engine/render/GrassShader.h"
#include "engine/render/Material.h"
#include "engine/render/PostGlowShader.h"
#include "engine/render/RockShader.h"
#include "engine/render/SkinShader.h"
#include "engine/render/UnlitShader.h"
#include "engine/render/WaterShader.h"

namespace engine {

namespace {
// Revisions are unique across registries, so a material's cache can never mistake a new
// registry at a reused address for the one it cached from.
uint64_t NextRevision() {
  static std::atomic<uint64_t> counter{0};
  return ++counter;
}
}  // namespace

ShaderRegistry::ShaderRegistry() : revision_(NextRevision()) {
  // This entry sets default_, which Default() and the fallback in Draw dereference without a
  // check.
  Register("Default", std::make_unique<UnlitShader>());
  Register("Textured", std::make_unique<UnlitShader>());
  Register("Background", std::make_unique<BackgroundShader>());
  Register("Fader", std::make_unique<FaderShader>());
  Register("Glow", std::make_unique<GlowShader>());
  Register("PostGlow", std::make_unique<PostGlowShader>());
  Register("Grass", std::make_unique<GrassShader>());
  Register("Water", std::make_unique<WaterShader>());
  Register("Skin", std::make_unique<SkinShader>());
  Register("Rock", std::make_unique<RockShader>());
}

ShaderRegistry::~ShaderRegistry() = default;

void ShaderRegistry::Register(std::string name, std::unique_ptr<Shader> shader) {
  if (!shader) return;
  // Compared before the name is moved into the map key below, after which its content can't be
  // relied on.
  const bool isDefault = name == "Default";
  auto& slot = shaders_[std::move(name)];
  slot = std::move(shader);
  // Replacing "Default" destroys the old shader, so the pointer must follow the new one.
  if (isDefault) default_ = slot.get();
  revision_ = NextRevision();
}

const Shader* ShaderRegistry::Find(std::string_view name) const {
  // The map's std::less<> compares a string_view directly, so no temporary string is built.
  auto it = shaders_.find(name);
  return it == shaders_.end() ? nullptr : it->second.get();
}

void ShaderRegistry::Draw(const ShaderInput& in, DrawList& out) const {
  if (!in.material) return;
  const Shader* shader = in.material->FindShader(*this);
  if (!shader) {
    Log::ErrorOnce("render.shader." + std::to_string(in.material->GetInstanceID()),
                   "Material '" + in.material->name + "': shader '" + in.material->shaderName() +
                       "' is not registered; drawing with Default");
    shader = default_;
  }
  shader->Draw(in, out);
}

}  // namespace engine
