// bench_render: one frame of a busy level as the renderer draws it: 2,000 vector shapes, a
// 60-sided skin mesh, 30 text labels on the canvas and the full-screen gradient backdrop.
// Measured with the headless software renderer and, when a display is present (for example
// under `xvfb-run -a`), with SDL's OpenGL renderer in a window. The last two lines give the
// results in milliseconds per frame ("n/a" when that renderer is not available).
// Each frame is also given as a ratio to a bare frame (clear, one full-screen textured quad,
// present) drawn between its frames on the same device: the floor of any frame there, and a
// figure a busy machine moves far less than the time. Goal: at most 2.5. Measured (Release,
// load 22-46, interleaved runs of `xvfb-run -n 31 -s "-screen 0 1280x720x24" bench_render
// --benchmark_filter=OpenGL`, medians of three): 8d71ad3 3.25 bare frames (16.2 ms), with
// opaque plain colour drawn without blending 2.85 (17.7 ms), within the machine's noise: this
// frame's shapes come from the shape atlas and blend as they did.
// BM_BuildWorldList times the engine's own share of the accelerated frame (the world's draw
// list, without drawing): a figure that Mesa's threads and a busy host do not move.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/VectorShape.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kShapes = 2000, kLabels = 30, kSkinSides = 60;

void AddCamera() {
  GameObject* go = GameObject::Create("Main Camera");
  go->tag = "MainCamera";
  go->transform()->SetPosition({0, 0, -10});
  go->AddComponent<Camera>()->orthographicSize = 5;
}

void AddBackdrop() {
  auto mesh = std::make_shared<Mesh>("Backdrop");
  mesh->SetVertices({{-9, -5, 0}, {-9, 5, 0}, {9, 5, 0}, {9, -5, 0}});
  mesh->SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  mesh->SetTriangles({0, 1, 2, 0, 2, 3});
  auto material = std::make_shared<Material>("Background");
  material->SetFloat("_NoiseAlpha", 0.4f);
  GameObject* go = GameObject::Create("Backdrop");
  go->transform()->SetPosition({0, 0, 5});
  go->AddComponent<MeshFilter>()->SetMesh(mesh);
  auto* r = go->AddComponent<MeshRenderer>();
  r->SetSharedMaterial(material);
  r->sortingOrder = -100;
}

// Small icons of every kind in a grid over the view, as a level's decorations and stars are.
void AddShapes() {
  const ShapeKind kinds[] = {ShapeKind::Circle, ShapeKind::Ring,    ShapeKind::Arc,  ShapeKind::RoundedBox,
                             ShapeKind::Polygon, ShapeKind::Arrow, ShapeKind::Star};
  const int columns = 50;
  for (int i = 0; i < kShapes; ++i) {
    GameObject* go = GameObject::Create("Shape");
    float x = -8.5f + 17.0f * (i % columns) / (columns - 1);
    float y = -4.6f + 9.2f * (i / columns) / (kShapes / columns - 1);
    go->transform()->SetPosition({x, y, 0});
    auto* s = go->AddComponent<VectorShape>();
    s->shape = kinds[i % 7];
    s->radius = 0.14f;
    s->innerRadius = 0.07f;
    s->size = {0.28f, 0.2f};
    s->cornerRadius = 0.05f;
    s->softEdge = 0.02f;
    s->color = Color::HSVToRGB((i % 97) / 97.0f, 0.6f, 1);
  }
}

// The ball's skin: a fan over 60 rim points with vertex colours.
void AddSkin() {
  std::vector<Vector3> v{{0, 0, 0}};
  std::vector<Color> c{Color{1, 0.6f, 0.3f, 1}};
  std::vector<int> t;
  for (int i = 0; i < kSkinSides; ++i) {
    float a = i * 2 * Mathf::PI / kSkinSides;
    float wobble = 1 + 0.05f * std::sin(5 * a);
    v.push_back({1.2f * wobble * std::cos(a), 1.2f * wobble * std::sin(a), 0});
    c.push_back(Color{1, 0.45f, 0.2f, 1});
    t.insert(t.end(), {0, 1 + i, 1 + (i + 1) % kSkinSides});
  }
  auto mesh = std::make_shared<Mesh>("Skin");
  mesh->SetVertices(std::move(v));
  mesh->SetColors(std::move(c));
  mesh->SetTriangles(std::move(t));
  GameObject* go = GameObject::Create("Skin");
  go->AddComponent<MeshFilter>()->SetMesh(mesh);
  go->AddComponent<MeshRenderer>()->sortingOrder = 10;
}

void AddLabels() {
  GameObject* canvasObject = GameObject::Create("Canvas");
  canvasObject->AddComponent<RectTransform>();
  canvasObject->AddComponent<CanvasScaler>();
  canvasObject->AddComponent<Canvas>();
  for (int i = 0; i < kLabels; ++i) {
    GameObject* go = GameObject::Create("Label", canvasObject->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetSizeDelta({360, 60});
    rt->SetAnchoredPosition({200.0f + 380 * (i % 5), 120.0f + 150 * (i / 5)});
    auto* text = go->AddComponent<Text>();
    text->text = "Level " + std::to_string(i + 1) + " · Уровень";
    text->fontSize = 36;
    text->fontStyle = i % 2 ? FontStyle::Bold : FontStyle::Normal;
    text->color = Color::white();
  }
}

void BuildScene(Renderer& renderer) {
  Engine::Reset();
  Log::SetQuiet(true);
  Screen::SetSize(renderer.width(), renderer.height());
  Engine::Get().scenes().CreateScene("Bench");
  Canvas::AttachTo(renderer);
  AddCamera();
  AddBackdrop();
  AddShapes();
  AddSkin();
  AddLabels();
  // The first frames build the shape meshes and the text textures; a level does that once.
  for (int i = 0; i < 2; ++i) {
    Engine::Get().Step(1);
    renderer.RenderFrame();
  }
}

void RunFrames(benchmark::State& state, Renderer& renderer, bool present) {
  BuildScene(renderer);
  benchsupport::BareFrame bare(renderer);
  for (auto _ : state) {
    Engine::Get().Step(1);
    renderer.RenderFrame();
    if (present) renderer.Present();
    bare.DrawBetween(state);
  }
  bare.Report(state);
  state.counters["batches"] = renderer.stats().batches;
  state.counters["triangles"] = renderer.stats().triangles;
}

void BM_FrameSoftware(benchmark::State& state) {
  benchsupport::WithSoftwareRenderer(state, kWidth, kHeight,
                                     [](benchmark::State& s, Renderer& renderer) { RunFrames(s, renderer, false); });
}

// Measured only where a display is present.
void BM_FrameOpenGL(benchmark::State& state) {
  benchsupport::WithOpenGLRenderer(state, "bench_render", kWidth, kHeight,
                                   [](benchmark::State& s, Renderer& renderer) { RunFrames(s, renderer, true); });
}

// The engine's own part of an accelerated frame: the world's draw list built as the OpenGL
// device gets it (shapes as atlas quads), without drawing it. No GPU in it, so it is steady
// where the frame times are not.
void BM_BuildWorldList(benchmark::State& state) {
  benchsupport::WithSoftwareRenderer(state, kWidth, kHeight, [](benchmark::State& s, Renderer& renderer) {
    renderer.UseShapeAtlas(true);
    BuildScene(renderer);
    DrawList list;
    for (auto _ : s) {
      list.Clear();
      renderer.BuildWorld(*Camera::main(), list);
      benchmark::DoNotOptimize(list.batches().data());
    }
    s.counters["triangles"] = list.triangleCount();
  });
}

BENCHMARK(BM_FrameSoftware)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BuildWorldList)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_FrameOpenGL)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchsupport::FrameReporter reporter({{"Software", "software"}, {"OpenGL", "opengl"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("software ms/frame: %s\n", reporter.Figure("software").c_str());
  std::printf("opengl ms/frame: %s\n", reporter.Figure("opengl").c_str());
  std::printf("software frame / bare frame: %s\n", reporter.Ratio("software").c_str());
  std::printf("opengl frame / bare frame: %s\n", reporter.Ratio("opengl").c_str());
  return 0;
}
