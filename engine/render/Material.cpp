/*
 * Stores a shader name and a flat list of named parameters, and builds materials from JSON. The
 * setters go through Slot, which finds or adds a parameter and raises the revision; the getters go
 * through the const Find and fall back when nothing matches. FindShader resolves the name through
 * a registry and remembers the answer. FromJson fills a new material with the same setters.
 */
#include "engine/render/Material.h"

#include <nlohmann/json.hpp>

#include "engine/render/JsonRead.h"
#include "engine/render/ShaderRegistry.h"
#include "engine/render/Texture.h"

namespace engine {

Material::Material(std::string shaderName, std::string name)
    : Object(std::move(name)), shader_(std::move(shaderName)) {}

std::shared_ptr<Material> Material::Clone() const {
  auto m = std::make_shared<Material>(shader_, name + " (Instance)");
  // Textures are shared with the copy, not duplicated; later parameter changes on either material
  // do not reach the other.
  m->properties_ = properties_;
  return m;
}

void Material::SetShader(std::string shaderName) {
  shader_ = std::move(shaderName);
  // No registry has a null address, so the next FindShader has to look the name up again.
  cachedRegistry_ = nullptr;
  ++revision_;
}

Material::Property* Material::Find(std::string_view name, Kind kind) {
  // Matches kind as well as name, so a float and a texture of the same name can exist side by
  // side.
  for (auto& p : properties_)
    if (p.kind == kind && p.name == name) return &p;
  return nullptr;
}

const Material::Property* Material::Find(std::string_view name, Kind kind) const {
  for (const auto& p : properties_)
    if (p.kind == kind && p.name == name) return &p;
  return nullptr;
}

Material::Property& Material::Slot(std::string_view name, Kind kind) {
  // Raised even if the value written turns out to be the same.
  ++revision_;
  if (Property* p = Find(name, kind)) return *p;
  properties_.push_back({std::string(name), kind, {}, nullptr});
  // The reference holds only until the next parameter is added, as growing the vector may move its
  // elements; the setters use it at once.
  return properties_.back();
}

void Material::SetFloat(std::string_view name, float value) { Slot(name, Kind::Float).value.x = value; }
void Material::SetColor(std::string_view name, const Color& c) {
  // Uses the vector kind, so SetColor and SetVector under one name overwrite each other.
  Slot(name, Kind::Vector).value = {c.r, c.g, c.b, c.a};
}
void Material::SetVector(std::string_view name, const Vector4& value) { Slot(name, Kind::Vector).value = value; }
void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
  // Setting null keeps the slot: HasProperty still answers true while GetTexture gives null.
  Slot(name, Kind::Texture).texture = std::move(texture);
}

float Material::GetFloat(std::string_view name, float fallback) const {
  const Property* p = Find(name, Kind::Float);
  // The fallback serves only a missing parameter; a stored 0 is returned as 0.
  return p ? p->value.x : fallback;
}
Color Material::GetColor(std::string_view name, const Color& fallback) const {
  const Property* p = Find(name, Kind::Vector);
  return p ? Color{p->value.x, p->value.y, p->value.z, p->value.w} : fallback;
}
Vector4 Material::GetVector(std::string_view name, const Vector4& fallback) const {
  const Property* p = Find(name, Kind::Vector);
  return p ? p->value : fallback;
}
Texture* Material::GetTexture(std::string_view name) const {
  const Property* p = Find(name, Kind::Texture);
  // The pointer does not own the texture and can dangle once the parameter is replaced;
  // GetTextureShared keeps it alive.
  return p ? p->texture.get() : nullptr;
}
std::shared_ptr<Texture> Material::GetTextureShared(std::string_view name) const {
  const Property* p = Find(name, Kind::Texture);
  return p ? p->texture : nullptr;
}
bool Material::HasProperty(std::string_view name) const {
  for (const auto& p : properties_)
    if (p.name == name) return true;
  return false;
}

const Shader* Material::FindShader(const ShaderRegistry& registry) const {
  // The registry's revision is part of the key, so a change there refreshes the cached pointer. A
  // failed lookup is cached too, and is tried again when that revision moves.
  if (cachedRegistry_ != &registry || cachedRegistryRevision_ != registry.revision()) {
    cachedRegistry_ = &registry;
    cachedRegistryRevision_ = registry.revision();
    cachedShader_ = registry.Find(shader_);
  }
  return cachedShader_;
}

std::shared_ptr<Material> Material::FromJson(const nlohmann::json& json, std::string& error,
                                             const TextureResolver& resolve) {
  if (!json.is_object()) {
    error = "a material must be a JSON object";
    return nullptr;
  }
  const auto shader = json.find("shader");
  if (shader != json.end() && !shader->is_string()) {
    error = "material field \"shader\": not a string";
    return nullptr;
  }
  auto m = std::make_shared<Material>(shader != json.end() ? shader->get<std::string>() : "Default",
                                      json.value("name", std::string("Material")));
  // Runs `apply` on each key of one optional section. A missing section counts as success; a bad
  // value stops the reading with an error such as "floats._Zoom".
  auto section = [&](const char* field, auto&& apply) -> bool {
    auto it = json.find(field);
    if (it == json.end()) return true;
    if (!it->is_object()) {
      error = std::string("material field \"") + field + "\": not an object";
      return false;
    }
    for (auto& [key, value] : it->items()) {
      if (!apply(key, value)) {
        error = std::string("material field \"") + field + "." + key + "\": bad value";
        return false;
      }
    }
    return true;
  };
  // The && chain stops at the first failing section, so its error is not overwritten. Vectors come
  // after colours, so a name given in both ends up with the vector.
  const bool ok =
      section("floats", [&](const std::string& key, const nlohmann::json& v) {
        float f;
        if (!jsonread::Float(v, f)) return false;
        m->SetFloat(key, f);
        return true;
      }) &&
      section("colors", [&](const std::string& key, const nlohmann::json& v) {
        Color c;
        if (!jsonread::Colour(v, c)) return false;
        m->SetColor(key, c);
        return true;
      }) &&
      section("vectors", [&](const std::string& key, const nlohmann::json& v) {
        Vector4 vec;
        if (!jsonread::Vec4(v, vec)) return false;
        m->SetVector(key, vec);
        return true;
      }) &&
      section("textures", [&](const std::string& key, const nlohmann::json& v) {
        if (!v.is_string()) return false;
        const std::string path = v.get<std::string>();
        auto tex = resolve ? resolve(path) : Texture::Load(path);
        // A texture that fails to load leaves its parameter unset and the material still succeeds;
        // only a value that is not a string is an error.
        if (tex) m->SetTexture(key, std::move(tex));
        return true;
      });
  return ok ? m : nullptr;
}

}  // namespace engine
