#pragma once
// What the benchmark programs share: running a frame benchmark on the headless software
// renderer or on SDL's OpenGL renderer in a hidden window, a console reporter that keeps each
// frame benchmark's time for the summary lines a program prints last, and a fresh level-like
// scene for the benchmarks of the game's own components.

#include <benchmark/benchmark.h>

#include <SDL.h>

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
#include "engine/render/Renderer.h"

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
      for (const auto& [part, key] : keys_)
        if (name.find(part) != std::string::npos) results_[key] = ms;
    }
  }

  /// The figure of `key` with two decimals, or "n/a" when no benchmark gave one.
  std::string Figure(const std::string& key) const {
    auto it = results_.find(key);
    if (it == results_.end()) return "n/a";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", it->second);
    return buf;
  }

 private:
  std::vector<std::pair<std::string, std::string>> keys_;
  std::map<std::string, double> results_;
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
