// bench_game: what the game costs per physics tick, per frame and per level load, on the real
// main scene and the real level 3 (headless: null audio, fixed 1/60 s frames).
//
//   BM_RunTick           one physics tick during a run of level 3: every component's FixedUpdate
//                        (the controller steps the level's world; the ball runs its own step),
//                        then the main world. Goal: under 150 us.
//   BM_RunFrame          one whole frame of the run without drawing (input, Starts, the tick,
//                        Update, routines, LateUpdate with the ball's skin). Goal: under 2 ms.
//   BM_RunFrameDrawn     the same frame drawn by the headless software renderer, for reference.
//   BM_WorldFrame*       one frame of that run drawn, software and (under a display) OpenGL, shown
//                        as the application shows it, also as a ratio to a bare frame drawn
//                        between its frames and as the whole process's CPU time (llvmpipe's
//                        workers included). Goal: under 4 ms under Xvfb. Release, interleaved
//                        pairs (`xvfb-run -a -s "-screen 0 1280x720x24" bench_game
//                        --benchmark_filter=WorldFrameOpenGL`), medians: the tree before the
//                        cheaper glow and the device's dropping of triangles that colour no
//                        pixel, 54 ms (11.4 bare frames, 82 ms of CPU, 4 pairs at load 20-32);
//                        with both, 42 ms (5.9 bare frames, 56 ms of CPU). The dropping alone,
//                        3 pairs at load 19-27: 21.3 to 20.0 ms, 5.98 to 5.75 bare frames. A
//                        bare frame alone took 3-8 ms, so the goal lies under this machine's floor.
//   BM_LevelLoad         LoadLevel(3): a new scene and world, the template copied with every
//                        creation step, and the frame that runs the copy's Starts (the ball builds
//                        its ring there). Goal: under 5 ms.
//   BM_WorldTick         one physics tick during a run of content/demos/WorldBench.json: a portal
//                        pair looping the ball down a grassy slope past five barrels with impact
//                        sounds, three hinged stones turning on their motors and four grass
//                        fields, and two water bodies of 100 columns each. Goal: under 150 us.
// A run that ends (the finish) or has gone on for 200 ticks is rebuilt and started again, untimed.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include "engine/app/EngineTypes.h"
#include "engine/app/CommandLine.h"
#include "engine/app/DataFolder.h"
#include "engine/app/PlayerPrefs.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/reflect/AssetDatabase.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/reflect/CoreTypes.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UITypes.h"
#include "game/GameTypes.h"
#include "game/core/Data.h"
#include "game/core/GameController.h"
#include "game/core/Globals.h"
#include "game/ball/Player.h"
#include "game/core/Level.h"

namespace {

using namespace engine;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kRunTicks = 200;

class Game {
 public:
  Game() {
    TypeRegistry& r = TypeRegistry::Get();
    RegisterEngineTypes(r);
    game::RegisterGameTypes(r);
    Engine::Reset();
    Log::SetQuiet(true);
    AssetDatabase::Get().SetContentRoot(CommandLine::DefaultContentDir());
    DataFolder::UseMemory();
    PlayerPrefs::Load();
    AudioSystem::Init(true);
    Screen::SetSize(1280, 720);
    Engine::Get().hooks.readInput = &Input::BeginFrame;
    mainScene_ = Engine::Get().scenes().CreateScene("Main");
    mainScene_->autoSimulation = true;
    Engine::Get().scenes().SetActiveScene(mainScene_);
    ContentLoader::LoadScene("scenes/main.json", true);
    Engine::Get().Step();
  }
  ~Game() {
    Engine::Get().hooks.render = nullptr;
    Engine::Get().hooks.readInput = nullptr;
    Engine::Reset();
  }

  /// Level 3 loaded and its run started.
  bool StartLevel3() { return StartLevel(3); }
  /// The level file at `path` (a content path) in the last slot, loaded and its run started.
  bool StartLevelFile(const char* path) {
    GameObject* root = ContentLoader::LoadPrefab(path);
    game::Level* level = root ? root->GetComponent<game::Level>() : nullptr;
    if (!level || !game::Data::main) return false;
    const int slot = static_cast<int>(game::Data::main->levels.size()) - 1;
    level->id = slot;
    game::Data::main->levels[static_cast<size_t>(slot)] = level;
    return StartLevel(slot);
  }
  bool StartLevel(int id) {
    game::GameController::main->LoadLevelID(id);
    for (int i = 0; i < 120 && game::Globals::gameState != game::State::gameLoaded; ++i) Engine::Get().Step();
    if (game::Globals::gameState != game::State::gameLoaded) return false;
    Engine::Get().Step(40);  // the cover slides away
    Restart();
    return true;
  }
  void Restart() {
    game::GameController::main->StopGame();
    Engine::Get().Step();
    game::GameController::main->StartGame();
    ticks_ = 0;
  }
  /// Rebuilds and starts again once the run ended or has gone on long enough.
  bool RunIsDue() { return game::Globals::gameState != game::State::gameStarted || ticks_ >= kRunTicks; }

  /// What one physics tick of the frame loop does.
  void Tick() {
    components_.clear();
    for (const auto& scene : Engine::Get().scenes().scenes())
      if (scene->isLoaded())
        for (GameObject* root : scene->GetRootGameObjects())
          for (Component* c : root->GetComponentsInChildren<Component>(false)) components_.emplace_back(c);
    Time::BeginFixedTick();
    for (const Ref<Component>& c : components_)
      if (c && c->isActiveAndEnabled() && c->started()) c->FixedUpdate();
    mainScene_->Simulate(Time::fixedDeltaTime());
    Time::EndFixedTick();
    ++ticks_;
  }
  /// Where the ball is: shows the timed ticks really move it.
  static float BallX() {
    return game::Player::collection.empty() || !game::Player::collection.front() ? 0.0f
                                                                                : game::Player::collection.front()->barycenter.x;
  }
  void Frame() {
    Engine::Get().RunFrame(kFrame, kFrame);
    ++ticks_;
  }
  void Draw(bool on) {
    if (on && !renderer_) {
      renderer_ = Renderer::CreateHeadless(1280, 720);
      Canvas::AttachTo(*renderer_);
    }
    Renderer* r = renderer_.get();
    Engine::Get().hooks.render = on ? std::function<void()>([r] { r->RenderFrame(); }) : nullptr;
  }
  /// Draws every frame with `r` and shows it, as the application does (presenting is where
  /// OpenGL finishes the frame).
  void DrawWith(Renderer& r) {
    Canvas::AttachTo(r);
    Engine::Get().hooks.render = [&r] {
      r.RenderFrame();
      r.Present();
    };
  }

 private:
  Scene* mainScene_ = nullptr;
  std::vector<Ref<Component>> components_;
  std::unique_ptr<Renderer> renderer_;
  int ticks_ = 0;
};

// The tick's own list building is part of what is timed: the engine keeps such a list too, but
// without the walk over the scenes, so the figure is a little above the real tick.
void RunTicks(benchmark::State& state, Game& g) {
  float travelled = 0;
  for (auto _ : state) {
    if (g.RunIsDue()) {
      state.PauseTiming();
      g.Restart();
      state.ResumeTiming();
    }
    const float before = Game::BallX();
    g.Tick();
    travelled += std::fabs(Game::BallX() - before);
  }
  state.counters["ball_dx_per_tick"] = travelled / static_cast<float>(state.iterations());
}
void BM_RunTick(benchmark::State& state) {
  Game g;
  if (!g.StartLevel3()) return state.SkipWithError("level 3 did not load");
  RunTicks(state, g);
}
BENCHMARK(BM_RunTick)->Unit(benchmark::kMicrosecond);
void BM_WorldTick(benchmark::State& state) {
  Game g;
  if (!g.StartLevelFile("demos/WorldBench.json")) return state.SkipWithError("the world bench level did not load");
  RunTicks(state, g);
}
BENCHMARK(BM_WorldTick)->Unit(benchmark::kMicrosecond);

/// CPU time of the whole process, every thread's (OpenGL's software workers too), milliseconds.
double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

/// Times frames of the run; with `bare`, a bare frame is drawn (untimed) between them. The
/// process's CPU time per frame is also given: a busy machine moves it far less than the wall
/// time, which under a software OpenGL waits on the workers the other programs slow down.
void TimeFrames(benchmark::State& state, Game& g, benchsupport::BareFrame* bare = nullptr) {
  double cpu = 0;
  for (auto _ : state) {
    if (g.RunIsDue()) {
      state.PauseTiming();
      g.Restart();
      state.ResumeTiming();
    }
    const double start = ProcessCpuMs();
    g.Frame();
    cpu += ProcessCpuMs() - start;
    if (bare) bare->DrawBetween(state);
  }
  state.counters["process_cpu_ms"] = cpu / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  if (bare) bare->Report(state);
}
void RunFrames(benchmark::State& state, bool drawn) {
  Game g;
  g.Draw(drawn);
  if (!g.StartLevel3()) return state.SkipWithError("level 3 did not load");
  TimeFrames(state, g);
}
void BM_RunFrame(benchmark::State& state) { RunFrames(state, false); }
void BM_RunFrameDrawn(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_RunFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunFrameDrawn)->Unit(benchmark::kMicrosecond);

// The world bench level's run drawn: by the software rasteriser, and by OpenGL in a window when
// there is a display (`xvfb-run -a`); skipped without one.
void WorldFrames(benchmark::State& state, Renderer& renderer) {
  Game g;
  g.DrawWith(renderer);
  if (!g.StartLevelFile("demos/WorldBench.json")) return state.SkipWithError("the world bench level did not load");
  benchsupport::BareFrame bare(renderer);
  TimeFrames(state, g, &bare);
  state.counters["triangles"] = renderer.stats().triangles;
}
void BM_WorldFrameSoftware(benchmark::State& state) { benchsupport::WithSoftwareRenderer(state, 1280, 720, &WorldFrames); }
void BM_WorldFrameOpenGL(benchmark::State& state) {
  benchsupport::WithOpenGLRenderer(state, "bench_game", 1280, 720, &WorldFrames);
}
BENCHMARK(BM_WorldFrameSoftware)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_WorldFrameOpenGL)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_LevelLoad(benchmark::State& state) {
  Game g;
  if (!g.StartLevel3()) return state.SkipWithError("level 3 did not load");
  game::GameController& gc = *game::GameController::main;
  for (auto _ : state) {
    // The previous copy goes first, untimed.
    state.PauseTiming();
    if (game::Level::current) game::Level::current->Destroy();
    Engine::Get().scenes().UnloadSceneAsync(gc.levelScene.get());
    Engine::Get().Step();
    state.ResumeTiming();
    gc.LoadLevel(3);
    Engine::Get().Step();
  }
  if (!game::Level::current) state.SkipWithError("no level after the load");
}
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchsupport::FrameReporter reporter({{"WorldFrameSoftware", "WorldFrameSoftware"}, {"WorldFrameOpenGL", "WorldFrameOpenGL"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("world frame, software ms: %s\n", reporter.Figure("WorldFrameSoftware").c_str());
  std::printf("world frame, opengl ms: %s\n", reporter.Figure("WorldFrameOpenGL").c_str());
  std::printf("world frame, software / bare frame: %s\n", reporter.Ratio("WorldFrameSoftware").c_str());
  std::printf("world frame, opengl / bare frame: %s\n", reporter.Ratio("WorldFrameOpenGL").c_str());
  return 0;
}
