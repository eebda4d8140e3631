/*
 * Builds the icon from one list of layers and renders that list in two ways. Draw meshes each
 * layer, maps it from the unit square to pixels and blends it in software into an image that
 * becomes a texture. Svg traces the outline of the same layers and writes each as a filled path.
 * Both rely on the list running back to front, and both use the same mapping with y flipped, so a
 * change in Layers reaches both outputs.
 */
#include "game/scenery/AppIcon.h"

#include <algorithm>
#include <cstdio>

#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/Texture.h"

namespace game {

namespace {

using engine::Color;
using engine::ShapeDesc;
using engine::ShapeKind;
using engine::Vector2;

// Only kind and radius are set here; the resolution is filled in by whichever renderer uses the
// layer.
AppIcon::Layer Circle(float radius, Vector2 at, Color color) {
  ShapeDesc shape;
  shape.shape = ShapeKind::Circle;
  shape.radius = radius;
  return {shape, at, color};
}

// Alpha is dropped, so a translucent layer would come out solid in the SVG. The buffer holds the
// hash, six digits and the terminator exactly.
std::string Hex(const Color& c) {
  const engine::Color32 b = engine::Color32::From(c);
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", b.r, b.g, b.b);
  return text;
}

// Straight alpha after the over operator: the rasteriser's blend onto a transparent ground
// leaves colours multiplied by their coverage.
void Unpremultiply(std::vector<engine::Color32>& pixels) {
  for (engine::Color32& p : pixels) {
    // Zero alpha would divide by zero, and at full alpha the division changes nothing.
    if (p.a == 0 || p.a == 255) continue;
    // Adding half the alpha rounds to nearest: value 64 at alpha 128 gives (16320 + 64) / 128 =
    // 128. The cap keeps a channel slightly above its alpha from wrapping round in eight bits.
    const auto un = [&](uint8_t v) { return static_cast<uint8_t>(std::min(255, (v * 255 + p.a / 2) / p.a)); };
    p = {un(p.r), un(p.g), un(p.b), p.a};
  }
}

}  // namespace

// The tile spans 0.92 of the unit square, leaving a margin of 0.04 on each side. The ball's face
// sits 0.015 higher than its rim, so the rim shows 0.045 at the bottom but only 0.015 at the top.
std::vector<AppIcon::Layer> AppIcon::Layers() {
  ShapeDesc tile;
  tile.shape = ShapeKind::RoundedBox;
  tile.size = {0.92f, 0.92f};
  tile.cornerRadius = 0.2f;
  const Color pupil{0.12f, 0.14f, 0.21f, 1};
  return {
      {tile, {0, 0}, Color(0.33f, 0.55f, 0.79f, 1)},
      Circle(0.40f, {0, -0.02f}, Color(0.52f, 0.71f, 0.89f, 1)),   // the sky's glow round the ball
      Circle(0.335f, {0, -0.03f}, Color(0.62f, 0.24f, 0.12f, 1)),  // the ball's darker rim
      Circle(0.305f, {0, -0.015f}, Color(0.96f, 0.46f, 0.22f, 1)),
      Circle(0.065f, {-0.165f, 0.165f}, Color(1.0f, 0.7f, 0.52f, 1)),  // gloss
      Circle(0.085f, {-0.105f, 0.0f}, Color::white()),
      Circle(0.085f, {0.105f, 0.0f}, Color::white()),
      Circle(0.045f, {-0.09f, -0.01f}, pupil),
      Circle(0.045f, {0.12f, -0.01f}, pupil),
  };
}

std::shared_ptr<engine::Texture> AppIcon::Draw(int pixels) {
  auto icon = std::make_shared<engine::Texture>(pixels, pixels, "AppIcon");
  std::vector<engine::Color32> image(static_cast<size_t>(pixels) * pixels, engine::Color32{0, 0, 0, 0});
  // The target points into image's storage, so the vector must not be resized or moved until the
  // last layer is drawn.
  const engine::SoftwareRasterizer::Target target{image.data(), pixels, pixels};
  const float n = static_cast<float>(pixels);
  std::vector<engine::DrawVertex> vertices;
  for (const Layer& layer : Layers()) {
    ShapeDesc shape = layer.shape;
    shape.pixelsPerUnit = n;
    shape.softEdge = 1.0f / n;  // about a pixel of fading edge: anti-aliased at every size
    engine::Mesh mesh;
    engine::ShapeMesher::Build(shape, mesh);
    vertices.clear();
    for (size_t i = 0; i < mesh.vertices().size(); ++i) {
      const engine::Vector3& v = mesh.vertices()[i];
      Color c = layer.color;
      if (i < mesh.colors().size()) c.a *= mesh.colors()[i].a;
      // Moves the origin to the middle of the image and turns y downwards. At 100 pixels the gloss
      // centre (-0.165, 0.165) lands on (33.5, 33.5).
      vertices.push_back({(v.x + layer.offset.x + 0.5f) * n, (0.5f - v.y - layer.offset.y) * n,
                          engine::Color32::From(c), 0, 0});
    }
    const std::vector<int>& triangles = mesh.triangles();
    engine::SoftwareRasterizer::DrawTriangles(target, vertices.data(), static_cast<int>(vertices.size()),
                                              triangles.data(), static_cast<int>(triangles.size()), nullptr,
                                              engine::BlendMode::Blend);
  }
  // Must wait until the last layer, since each one blends onto the premultiplied result of those
  // before it.
  Unpremultiply(image);
  icon->SetPixels(std::move(image));
  return icon;
}

std::string AppIcon::Svg() {
  constexpr float kSize = 256;  // the document's own units; it scales to any size
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n";
  for (const Layer& layer : Layers()) {
    ShapeDesc shape = layer.shape;
    shape.pixelsPerUnit = kSize * 2;  // a fine outline: the file is drawn at any size
    const std::vector<Vector2> outline = engine::ShapeMesher::Outline(shape);
    // Fewer than three points enclose no area, so such a layer gets no path.
    if (outline.size() < 3) continue;
    std::string d;
    char point[48];
    for (size_t i = 0; i < outline.size(); ++i) {
      const float x = (outline[i].x + layer.offset.x + 0.5f) * kSize;
      const float y = (0.5f - outline[i].y - layer.offset.y) * kSize;
      // The first point moves the pen and the others draw lines; the Z added below closes the path
      // back to the start.
      std::snprintf(point, sizeof point, "%s%.2f %.2f ", i == 0 ? "M" : "L", x, y);
      d += point;
    }
    svg += "  <path fill=\"" + Hex(layer.color) + "\" stroke=\"none\" d=\"" + d + "Z\"/>\n";
  }
  return svg + "</svg>\n";
}

}  // namespace game
