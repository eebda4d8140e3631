// bench_effectors: one frame of the game screen while effectors are placed, on the real main
// scene: level 1 with a full bar of 8 buttons (its template's bar is widened to 8 kinds before
// the load) and 10 effectors placed in the level, one of them selected with its rotation ring.
//
//   BM_PlacementFrame*   an idle frame (every effector runs its pointer logic, the bar and the
//                        level drawn).
//   BM_DragFrame*        a frame with one effector in the hand following a moving pointer.
//
// Each is measured with the headless software renderer and, when a display is present (for
// example under `xvfb-run -a`), with SDL's OpenGL renderer in a window. The last lines give the
// real time per frame in milliseconds ("n/a" when that renderer is not available), then each
// frame as a ratio to a bare frame (clear, one full-screen textured quad, present) drawn between
// its frames on the same device, which a busy machine moves far less than the time. Goals:
// under 4 ms under Xvfb, at most 2.5 times the bare frame.
//
// Measured (Release, llvmpipe on 15 cores under a load average of 44 to 63, five interleaved
// runs of `xvfb-run -a -s "-screen 0 1280x720x24" bench_effectors
// --benchmark_filter=PlacementFrameOpenGL`, medians of the placement frame): the full-size image
// glow (69b49e1) 44.6 ms, 6.5 times the bare frame; the view drawn again small, 42.2 ms, 5.9;
// with the device starting the GPU by screens in the small images too and the glow's cells
// drawn in runs, 33.1 ms, 4.8. The same frame without the glow pass measured 2.8 to 3.3 times
// the bare frame in those conditions. A run whose bare frames came out at 0.05 ms (the present
// not waiting) gives a meaningless ratio and was left out.
//
// Opaque runs of plain colour drawn without blending and the glow's cells reaching 16 pixels
// less (against 8d71ad3, the tree before them; Release, load 23-45, interleaved runs
// of `xvfb-run -n 31 -s "-screen 0 1280x720x24" bench_effectors --benchmark_filter=OpenGL`,
// medians): the placement frame 4.60 against 5.18 bare frames in one set of three pairs and
// 4.86 against 4.80 in another; the drag frame 5.0 against 5.06. Within this machine's noise,
// as are the times. What moved for certain is the fill, counted per triangle on the device:
// the placement frame fills 2.79 screens instead of 2.88 (the opaque backdrop 1.0, opaque
// plain colour drawn without blending 0.34, blended 1.37 instead of 1.80, added 0.08), its
// small glow images 0.11 more. The same frame without the glow pass (same runs) gave 3.1 bare
// frames: the goal of 2.5 is below what this frame's own content costs on llvmpipe, where a
// bare frame fills one screen and the frame nearly three.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "BenchSupport.h"
#include "engine/app/EngineTypes.h"
#include "engine/app/CommandLine.h"
#include "engine/app/DataFolder.h"
#include "engine/app/PlayerPrefs.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/reflect/AssetDatabase.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/reflect/CoreTypes.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UITypes.h"
#include "game/GameTypes.h"
#include "game/core/Data.h"
#include "game/core/GameController.h"
#include "game/core/Globals.h"
#include "game/core/Level.h"
#include "game/effectors/ButtonEffector.h"
#include "game/effectors/Effector.h"
#include "game/menus/Menu.h"

namespace {

using namespace engine;
using Type = game::Effector::Type;

constexpr int kWidth = 1280, kHeight = 720;
constexpr double kFrame = 1.0 / 60.0;
constexpr int kPlaced = 10;
constexpr Type kBar[] = {Type::BaloonFlight, Type::BigSize, Type::Impulse, Type::Cannon,
                         Type::Platform,     Type::Weightless, Type::RightRotation, Type::InverseGravity};

class Placement {
 public:
  explicit Placement(Renderer& renderer) {
    TypeRegistry& r = TypeRegistry::Get();
    RegisterEngineTypes(r);
    game::RegisterGameTypes(r);
    Log::SetQuiet(true);
    AssetDatabase::Get().SetContentRoot(CommandLine::DefaultContentDir());
    DataFolder::UseMemory();
    PlayerPrefs::Load();
    AudioSystem::Init(true);
    Screen::SetSize(kWidth, kHeight);
    Canvas::AttachTo(renderer);
    Engine::Get().hooks.readInput = &Input::BeginFrame;
    // As the application does: draw, then show (presenting is where OpenGL finishes the frame).
    Engine::Get().hooks.render = [&renderer] {
      renderer.RenderFrame();
      renderer.Present();
    };
    Scene* main = Engine::Get().scenes().CreateScene("Main");
    main->autoSimulation = true;
    Engine::Get().scenes().SetActiveScene(main);
    ContentLoader::LoadScene("scenes/main.json", true);
    Engine::Get().Step();
  }
  ~Placement() {
    Input::ClearScript();
    Engine::Get().hooks.render = nullptr;
    Engine::Get().hooks.readInput = nullptr;
    Engine::Reset();
  }

  /// Level 1 with the 8-button bar and 10 placed effectors; false when the content lacks it.
  bool Ready() {
    game::Level* level = game::Data::LevelTemplate(1);
    if (!level || !game::GameController::main || !game::Menu::main) return false;
    level->effectors.clear();
    for (Type t : kBar) level->effectors.push_back({"", t, 2});
    game::GameController::main->LoadLevelID(1);
    for (int i = 0; i < 120 && game::Globals::gameState != game::State::gameLoaded; ++i) Engine::Get().Step();
    if (game::Globals::gameState != game::State::gameLoaded) return false;
    Engine::Get().Step(40);  // the cover slides away
    const auto& bar = game::Menu::main->effectorButtons;
    if (bar.size() != 8) return false;
    for (int i = 0; i < kPlaced; ++i) {
      game::Effector* e = bar[static_cast<size_t>(i % 8)]->TakeEffectorForSolve();
      if (!e) return false;
      e->transform()->SetPosition({-6.0f + 1.35f * static_cast<float>(i), 1.5f - 0.4f * static_cast<float>(i % 3), 0});
      held_ = e;
    }
    Engine::Get().Step();
    // The last one is selected, with its ring, as after a drop.
    Vector3 p = held_->transform()->position();
    Tap(Vector2(Camera::main()->WorldToScreenPoint(p)));
    return game::Level::current->list_effectorsAdded.size() == kPlaced && held_->selected;
  }

  void Frame() { Engine::Get().RunFrame(kFrame, kFrame); }

  /// Presses on the selected effector and keeps the pointer down: it is in the hand.
  void Grab() {
    ScriptedInput s;
    s.PointerDown(0, Vector2(Camera::main()->WorldToScreenPoint(held_->transform()->position())));
    Input::SetScript(s);
    Engine::Get().Step(2);
  }
  /// The next frame's pointer position, along a small circle.
  void MovePointer(int i) {
    const Vector2 centre(kWidth * 0.5f, kHeight * 0.6f);
    ScriptedInput s;
    s.PointerMove(0, centre + Vector2(60.0f * static_cast<float>(i % 7), 40.0f * static_cast<float>(i % 5)));
    Input::SetScript(s);
  }
  bool holding() const { return held_ && held_->held(); }

 private:
  void Tap(Vector2 at) {
    ScriptedInput s;
    s.Tap(0, at);
    Input::SetScript(s);
    Engine::Get().Step(3);
  }
  Ref<game::Effector> held_;
};

void IdleFrames(benchmark::State& state, Renderer& renderer) {
  Placement p(renderer);
  if (!p.Ready()) return state.SkipWithError("level 1 with a bar of 8 and 10 effectors could not be set up");
  benchsupport::BareFrame bare(renderer);
  for (auto _ : state) {
    p.Frame();
    bare.DrawBetween(state);
  }
  bare.Report(state);
  state.counters["batches"] = renderer.stats().batches;
  state.counters["triangles"] = renderer.stats().triangles;
}

void DragFrames(benchmark::State& state, Renderer& renderer) {
  Placement p(renderer);
  if (!p.Ready()) return state.SkipWithError("level 1 with a bar of 8 and 10 effectors could not be set up");
  p.Grab();
  if (!p.holding()) return state.SkipWithError("the press did not pick the effector up");
  benchsupport::BareFrame bare(renderer);
  int i = 0;
  for (auto _ : state) {
    p.MovePointer(++i);
    p.Frame();
    bare.DrawBetween(state);
  }
  bare.Report(state);
  state.counters["batches"] = renderer.stats().batches;
  state.counters["triangles"] = renderer.stats().triangles;
}

void BM_PlacementFrameSoftware(benchmark::State& state) {
  benchsupport::WithSoftwareRenderer(state, kWidth, kHeight, &IdleFrames);
}
void BM_PlacementFrameOpenGL(benchmark::State& state) {
  benchsupport::WithOpenGLRenderer(state, "bench_effectors", kWidth, kHeight, &IdleFrames);
}
void BM_DragFrameSoftware(benchmark::State& state) { benchsupport::WithSoftwareRenderer(state, kWidth, kHeight, &DragFrames); }
void BM_DragFrameOpenGL(benchmark::State& state) {
  benchsupport::WithOpenGLRenderer(state, "bench_effectors", kWidth, kHeight, &DragFrames);
}
BENCHMARK(BM_PlacementFrameSoftware)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PlacementFrameOpenGL)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_DragFrameSoftware)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_DragFrameOpenGL)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchsupport::FrameReporter reporter({{"PlacementFrameSoftware", "PlacementFrameSoftware"},
                                        {"PlacementFrameOpenGL", "PlacementFrameOpenGL"},
                                        {"DragFrameSoftware", "DragFrameSoftware"},
                                        {"DragFrameOpenGL", "DragFrameOpenGL"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("placement frame, software ms: %s\n", reporter.Figure("PlacementFrameSoftware").c_str());
  std::printf("placement frame, opengl ms: %s\n", reporter.Figure("PlacementFrameOpenGL").c_str());
  std::printf("drag frame, software ms: %s\n", reporter.Figure("DragFrameSoftware").c_str());
  std::printf("drag frame, opengl ms: %s\n", reporter.Figure("DragFrameOpenGL").c_str());
  std::printf("placement frame, software / bare frame: %s\n", reporter.Ratio("PlacementFrameSoftware").c_str());
  std::printf("placement frame, opengl / bare frame: %s\n", reporter.Ratio("PlacementFrameOpenGL").c_str());
  std::printf("drag frame, software / bare frame: %s\n", reporter.Ratio("DragFrameSoftware").c_str());
  std::printf("drag frame, opengl / bare frame: %s\n", reporter.Ratio("DragFrameOpenGL").c_str());
  return 0;
}
