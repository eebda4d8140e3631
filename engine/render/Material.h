#pragma once
// Material: the name of a shader plus named parameters (floats, colours, vectors, textures) that
// the shader reads when it draws. Materials are assets shared as std::shared_ptr<Material>: a
// change to a shared material shows on every renderer that uses it; MeshRenderer::material()
// makes a per-renderer copy on first access.
//
// Colours and vectors share one slot per name (a colour read as a vector gives r, g, b, a), as in
// the engines designers know; floats and textures have their own.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Texture;
class Shader;
class ShaderRegistry;

class Material : public Object {
 public:
  explicit Material(std::string shaderName = "Default", std::string name = "Material");

  /// A copy with the same shader and parameters, named "<name> (Instance)".
  std::shared_ptr<Material> Clone() const;

  const std::string& shaderName() const { return shader_; }
  void SetShader(std::string shaderName);

  void SetFloat(std::string_view name, float value);
  void SetColor(std::string_view name, const Color& value);
  void SetVector(std::string_view name, const Vector4& value);
  void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);

  /// Missing parameters read as 0, clear colour, zero vector, null texture.
  float GetFloat(std::string_view name) const { return GetFloat(name, 0.0f); }
  float GetFloat(std::string_view name, float fallback) const;
  Color GetColor(std::string_view name) const { return GetColor(name, Color::clear()); }
  Color GetColor(std::string_view name, const Color& fallback) const;
  Vector4 GetVector(std::string_view name) const { return GetVector(name, Vector4{}); }
  Vector4 GetVector(std::string_view name, const Vector4& fallback) const;
  Texture* GetTexture(std::string_view name) const;
  std::shared_ptr<Texture> GetTextureShared(std::string_view name) const;
  bool HasProperty(std::string_view name) const;

  /// "_Color" and "_MainTex", the parameters most shaders read.
  Color color() const { return GetColor("_Color", Color::white()); }
  void SetColor(const Color& c) { SetColor("_Color", c); }
  Texture* mainTexture() const { return GetTexture("_MainTex"); }

  /// Increments on every change.
  uint64_t revision() const { return revision_; }

  /// The registered shader of this material, or null when its name is not registered. Cached
  /// per registry until the shader name changes.
  const Shader* FindShader(const ShaderRegistry& registry) const;

  /// Loads a texture named in a material description (a content path); null when it fails.
  using TextureResolver = std::function<std::shared_ptr<Texture>(const std::string& path)>;
  /// Content form: {"name": "Sky", "shader": "Background", "floats": {"_Zoom": 1},
  /// "colors": {"_Color1": "#3366ccff"}, "vectors": {"_SkewParams": [0, 0, 0, 0]},
  /// "textures": {"_NoiseTex": "textures/noise.png"}}. Textures are loaded through `resolve`
  /// (from the file path itself when none is given); a texture that fails to load is left out
  /// (the loader has logged it). Null and `error` set, naming the field, when malformed.
  static std::shared_ptr<Material> FromJson(const nlohmann::json& json, std::string& error,
                                            const TextureResolver& resolve = {});

 private:
  enum class Kind { Float, Vector, Texture };
  struct Property {
    std::string name;
    Kind kind;
    Vector4 value;
    std::shared_ptr<Texture> texture;
  };
  Property* Find(std::string_view name, Kind kind);
  const Property* Find(std::string_view name, Kind kind) const;
  Property& Slot(std::string_view name, Kind kind);

  std::string shader_;
  std::vector<Property> properties_;
  uint64_t revision_ = 1;
  mutable const ShaderRegistry* cachedRegistry_ = nullptr;
  mutable uint64_t cachedRegistryRevision_ = 0;
  mutable const Shader* cachedShader_ = nullptr;
};

}  // namespace engine
