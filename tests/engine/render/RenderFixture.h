#pragma once
// The fixture of the render tests: a fresh engine with one scene, a main camera at (0, 0, -10)
// showing 10 units of height, and a headless renderer whose pixels the tests read.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/VectorShape.h"

namespace engine {
inline void PrintTo(const Color32& c, std::ostream* os) {
  *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}  // namespace engine

namespace rendertest {

/// A frame read back from the renderer, with lookups in screen pixels (origin top-left).
struct Frame {
  std::vector<engine::Color32> pixels;
  int width = 0, height = 0;
  engine::Color32 At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

/// How far two pictures of one size lie apart: the mean of the largest channel difference per
/// pixel, and how many pixels differ by more than `farAbove`. With WOBBLE_DUMP set, both are
/// written to /tmp as <name>_a.png and <name>_b.png to look at.
struct PictureDifference {
  double mean = 0;
  int far = 0;
};
inline PictureDifference Compare(const Frame& a, const Frame& b, int farAbove, const std::string& name) {
  PictureDifference d;
  long total = 0;
  for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) {
    const engine::Color32 p = a.pixels[i], q = b.pixels[i];
    const int most = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
    total += most;
    if (most > farAbove) ++d.far;
  }
  d.mean = a.pixels.empty() ? 0.0 : static_cast<double>(total) / static_cast<double>(a.pixels.size());
  if (std::getenv("WOBBLE_DUMP")) {
    for (const auto& [frame, suffix] : {std::pair{&a, "_a.png"}, std::pair{&b, "_b.png"}}) {
      engine::Texture t(frame->width, frame->height);
      t.SetPixels(frame->pixels);
      t.SavePng("/tmp/" + name + suffix);
    }
  }
  return d;
}

inline bool Near(engine::Color32 a, engine::Color32 b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline ::testing::AssertionResult ColorNear(engine::Color32 actual, engine::Color32 expected, int tolerance = 3) {
  if (Near(actual, expected, tolerance)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
                                       << ") is not (" << int(expected.r) << ", " << int(expected.g) << ", "
                                       << int(expected.b) << ")";
}

class RenderTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 320, kHeight = 180;  // 18 pixels per world unit
  static constexpr engine::Color32 kBackground{20, 30, 40, 255};

  void SetUp() override {
    engine::Engine::Reset();
    scene = engine::Engine::Get().scenes().CreateScene("Main");
    renderer = engine::Renderer::CreateHeadless(kWidth, kHeight);
    ASSERT_NE(renderer, nullptr);
    cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform()->SetPosition({0, 0, -10});
    camera = cameraObject->AddComponent<engine::Camera>();
    camera->backgroundColor = kBackground.ToColor();
  }
  void TearDown() override {
    renderer.reset();
    engine::Engine::Reset();
  }

  Frame Render() {
    renderer->RenderFrame();
    Frame f;
    EXPECT_TRUE(renderer->ReadPixels(f.pixels, f.width, f.height));
    return f;
  }
  /// The pixel a world point lands on (screen origin top-left).
  static std::pair<int, int> PixelOf(const engine::Camera& cam, engine::Vector3 world) {
    const engine::Vector3 s = cam.WorldToScreenPoint(world);
    return {static_cast<int>(s.x), cam.pixelHeight() - 1 - static_cast<int>(s.y)};
  }
  engine::Color32 PixelAtWorld(const Frame& f, engine::Vector3 world) const {
    auto [x, y] = PixelOf(*camera, world);
    return f.At(x, y);
  }

  engine::VectorShape* Circle(const std::string& name, engine::Vector3 position, float radius, engine::Color color,
                              engine::Transform* parent = nullptr) {
    auto* go = engine::GameObject::Create(name, parent);
    go->transform()->SetPosition(position);
    auto* s = go->AddComponent<engine::VectorShape>();
    s->shape = engine::ShapeKind::Circle;
    s->radius = radius;
    s->color = color;
    return s;
  }
  engine::VectorShape* Box(const std::string& name, engine::Vector3 position, engine::Vector2 size, engine::Color color) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(position);
    auto* s = go->AddComponent<engine::VectorShape>();
    s->shape = engine::ShapeKind::RoundedBox;
    s->size = size;
    s->cornerRadius = 0;
    s->color = color;
    return s;
  }
  /// An object with a MeshFilter + MeshRenderer drawing `mesh` through `material`.
  engine::MeshRenderer* MeshObject(const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                                   std::shared_ptr<engine::Material> material, engine::Vector3 position = {}) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(position);
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->SetSharedMaterial(std::move(material));
    return r;
  }
  /// A quad of `halfWidth` x `halfHeight` with texture coordinates 0..1 (v up).
  static std::shared_ptr<engine::Mesh> Quad(float halfWidth, float halfHeight) {
    auto m = std::make_shared<engine::Mesh>("Quad");
    m->SetVertices({{-halfWidth, halfHeight, 0}, {halfWidth, halfHeight, 0}, {halfWidth, -halfHeight, 0},
                    {-halfWidth, -halfHeight, 0}});
    m->SetUV({{0, 1}, {1, 1}, {1, 0}, {0, 0}});
    m->SetTriangles({0, 1, 2, 0, 2, 3});
    return m;
  }

  engine::Scene* scene = nullptr;
  std::unique_ptr<engine::Renderer> renderer;
  engine::GameObject* cameraObject = nullptr;
  engine::Camera* camera = nullptr;
};

}  // namespace rendertest
