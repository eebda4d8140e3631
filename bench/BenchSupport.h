#pragma once
// What the benchmark programs share: running a frame benchmark on the headless software
// renderer or on SDL's OpenGL renderer in a hidden window, a bare frame drawn between its
// frames on the same device (so a frame's figure is also given as a ratio to it, which a busy
// machine moves far less than the time), a console reporter that keeps each frame benchmark's
// time and ratio for the summary lines a program prints last, and a fresh level-like scene for
// the benchmarks of the game's own components.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace benchsupport {

/// A benchmark's body, given the renderer it draws with.
using RendererBody = std::function<void(benchmark::State&, engine::Renderer&)>;

/// Runs `body` on a fresh engine with the headless software renderer of `width` x `height`.
inline void WithSoftwareRenderer(benchmark::State& state, int width, int height, const RendererBody& body) {
  engine::Engine::Reset();
  std::unique_ptr<engine::Renderer> renderer = engine::Renderer::CreateHeadless(width, height);
  if (!renderer) return state.SkipWithError("no headless renderer");
  body(state, *renderer);
  engine::Engine::Reset();
}

/// Runs `body` on a fresh engine with SDL's OpenGL renderer in a hidden window titled `title`.
/// A window needs a display; without one (no DISPLAY, or SDL falls back to software) the
/// benchmark is skipped, and its figure is not available.
inline void WithOpenGLRenderer(benchmark::State& state, const char* title, int width, int height,
                               const RendererBody& body) {
  if (!std::getenv("DISPLAY") || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return state.SkipWithError("no display");
  engine::Engine::Reset();
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  engine::Renderer::PrepareWindowAttributes();
  SDL_Window* window = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                        SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
  std::unique_ptr<engine::Renderer> renderer = window ? engine::Renderer::CreateForWindow(window, false) : nullptr;
  if (!renderer || renderer->software()) state.SkipWithError("no OpenGL renderer");
  else body(state, *renderer);
  // The scene goes before the renderer its canvas is attached to.
  engine::Engine::Reset();
  renderer.reset();
  if (window) SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

/// The floor of any frame on a device: clear, one full-screen textured quad (a texel a pixel,
/// opaque), present.
class BareFrame {
 public:
  explicit BareFrame(engine::Renderer& renderer)
      : device_(renderer.device()), texture_(renderer.width(), renderer.height(), "BareFrame") {
    const int w = texture_.width(), h = texture_.height();
    std::vector<engine::Color32> pixels(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        pixels[static_cast<size_t>(y) * w + x] = {static_cast<uint8_t>(x * 255 / w), static_cast<uint8_t>(y * 255 / h),
                                                  static_cast<uint8_t>((x ^ y) & 255), 255};
    texture_.filterMode = engine::FilterMode::Point;
    texture_.SetPixels(std::move(pixels));
    texture_.Apply();
    list_.AddQuad(engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), engine::Color32{}, &texture_,
                  engine::BlendMode::None);
    Draw();  // the device's copy of the texture is made here, not in a timed frame
  }

  void Draw() {
    device_.SetTarget(nullptr);
    device_.Clear(engine::Color::black());
    device_.Submit(list_);
    device_.Present();
  }

  /// Draws one bare frame between two timed frames of `state`, timing it on its own.
  void DrawBetween(benchmark::State& state) {
    state.PauseTiming();
    const auto start = std::chrono::steady_clock::now();
    Draw();
    times_.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    state.ResumeTiming();
  }

  /// The median of the bare frames drawn, milliseconds (0 before any).
  double MedianMs() {
    if (times_.empty()) return 0;
    std::nth_element(times_.begin(), times_.begin() + static_cast<long>(times_.size() / 2), times_.end());
    return times_[times_.size() / 2];
  }

  /// Gives `state` the counter the reporter turns into the ratio.
  void Report(benchmark::State& state) { state.counters["bare_ms"] = MedianMs(); }

 private:
  engine::RenderDevice& device_;
  engine::Texture texture_;
  engine::DrawList list_;
  std::vector<double> times_;
};

/// Prints as usual and keeps the real time per iteration, in milliseconds, of each benchmark
/// that ran without an error, under the key its name is matched to.
class FrameReporter : public benchmark::ConsoleReporter {
 public:
  /// Each pair is a part of a benchmark's name and the key of its figure; a name that holds
  /// several parts gives each of their keys.
  explicit FrameReporter(std::vector<std::pair<std::string, std::string>> keys) : keys_(std::move(keys)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.iterations == 0) continue;
      const double ms = run.real_accumulated_time * 1e3 / static_cast<double>(run.iterations);
      const std::string name = run.benchmark_name();
      auto bare = run.counters.find("bare_ms");
      for (const auto& [part, key] : keys_) {
        if (name.find(part) == std::string::npos) continue;
        results_[key] = ms;
        if (bare != run.counters.end() && bare->second.value > 0) ratios_[key] = ms / bare->second.value;
      }
    }
  }

  /// The figure of `key` with two decimals, or "n/a" when no benchmark gave one.
  std::string Figure(const std::string& key) const { return Format(results_, key); }
  /// The frame of `key` as a ratio to the bare frame drawn between its frames, or "n/a".
  std::string Ratio(const std::string& key) const { return Format(ratios_, key); }

 private:
  static std::string Format(const std::map<std::string, double>& values, const std::string& key) {
    auto it = values.find(key);
    if (it == values.end()) return "n/a";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", it->second);
    return buf;
  }

  std::vector<std::pair<std::string, std::string>> keys_;
  std::map<std::string, double> results_;
  std::map<std::string, double> ratios_;
};

/// A fresh engine with a quiet log and a current level-like scene whose world steps every
/// physics tick. Register the types a benchmark needs before it: registering hooks the
/// process-wide lists' resets into Engine::Reset.
inline engine::Scene* FreshLevelScene() {
  engine::Engine::Reset();
  engine::Log::SetQuiet(true);
  engine::Scene* scene = engine::Engine::Get().scenes().CreateScene("LevelScene_Bench");
  scene->autoSimulation = true;
  engine::Engine::Get().scenes().SetActiveScene(scene);
  return scene;
}

}  // namespace benchsupport
