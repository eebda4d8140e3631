#pragma once
// Shader: a C++ class that turns geometry and a material into draw-list triangles. Shaders run
// on the CPU: they compute what a GPU program would per vertex (colours, alpha, texture
// coordinates) and may add geometry of their own (a gradient is vertex colours on a subdivided
// quad; noise is a small texture tiled within [0, 1] coordinates). They are registered by name
// in a ShaderRegistry; materials name the shader they use.

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

class Material;
class Texture;

/// The geometry a shader draws: positions are mapped into window pixels by `toPixels`. World
/// renderers pass a mesh in its local space and the object-to-pixels map; the UI passes
/// rectangles already in pixels with the identity map.
struct ShaderInput {
  const Material* material = nullptr;  // never null while a shader runs
  Affine2D toPixels;
  const Vector3* positions = nullptr;
  int vertexCount = 0;
  const int* indices = nullptr;  // validated: every index is below vertexCount
  int indexCount = 0;
  const Color* colors = nullptr;  // per vertex, or null for white
  const Vector2* uv = nullptr;    // v = 0 at the bottom of an image; may be null
  const Vector2* uv2 = nullptr;
  const Vector4* tangents = nullptr;
  /// The renderer's colour (sprite colour, shape colour, canvas alpha), applied on top.
  Color tint = Color::white();
  /// A sprite's texture; otherwise shaders read the material's "_MainTex".
  const Texture* mainTexture = nullptr;
  int targetWidth = 0, targetHeight = 0;
  /// Frame-clock seconds, for shaders that move.
  float time = 0;

  Vector2 Pixel(int i) const { return toPixels.MultiplyPoint(Vector2(positions[i])); }
  Color VertexColor(int i) const { return colors ? colors[i] : Color::white(); }
};

class Shader {
 public:
  virtual ~Shader() = default;
  virtual void Draw(const ShaderInput& in, DrawList& out) const = 0;

 protected:
  /// Texture coordinates of an image (v up) as the draw list wants them (v down).
  static void ToDrawUV(Vector2 uv, float& u, float& v) {
    u = uv.x;
    v = 1.0f - uv.y;
  }
  /// The bounds of the input in pixels and its texture-coordinate range (0..1 without uv).
  static void PixelBounds(const ShaderInput& in, Rect& pixels, Rect& uvRange);
  /// "_Additive" > 0.5 adds light; otherwise alpha blending.
  static BlendMode BlendFrom(const Material& m);
  /// Colour to 8 bits, clamped (faster than Color32::From on hot paths).
  static Color32 Pack(const Color& c) {
    auto q = [](float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
  }
};

}  // namespace engine
