#include "engine/app/Application.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/app/DataFolder.h"
#include "engine/app/DemoRegistry.h"
#include "engine/app/Device.h"
#include "engine/app/EngineTypes.h"
#include "engine/app/PlayerPrefs.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/reflect/AssetDatabase.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/reflect/CoreTypes.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RenderDemo.h"
#include "engine/ui/UITypes.h"

#ifndef WOBBLE_APP_ID
#define WOBBLE_APP_ID "org.wobble.Wobble"
#endif

namespace engine {

namespace {

constexpr double kFrameTime = 1.0 / 60.0;
constexpr int kPausedWaitMs = 50;
constexpr const char* kMainSceneFile = "scenes/main.json";
/// The settings key of the window mode the player last chose with F11 or Alt+Enter (1 fullscreen).
constexpr const char* kFullscreenKey = "Fullscreen";

bool IsFullscreenKey(const SDL_KeyboardEvent& key) {
  if (key.keysym.sym == SDLK_F11) return true;
  const bool enter = key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER;
  return enter && (key.keysym.mod & KMOD_ALT) != 0;
}

bool IsPress(const SDL_Event& event) {
  return event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_FINGERDOWN || event.type == SDL_KEYDOWN;
}

// Quit is asked for from anywhere (a menu button, the autoplay), and the game reads the launch
// options (--level, --autoplay) from its components, so both are process-wide.
struct RunState {
  bool quitRequested = false;
  int exitCode = 0;
  CommandLineOptions options;
};

RunState& Running() { return ResettableState<RunState>(); }

// SIGTERM and SIGINT ask the loop to quit, as closing the window does. A load that never returns
// to the loop cannot see that, so the request also arms an alarm: unless the loop takes the
// request first (and stops the alarm), the process exits a second later.
volatile std::sig_atomic_t terminateRequested = 0;

void OnTerminate(int) {
  terminateRequested = 1;
  ::alarm(1);
}

void OnAlarm(int) { ::_exit(128 + SIGTERM); }

void InstallTerminateHandlers() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // SDL's own only queue an event for the loop
  struct sigaction action {};
  action.sa_handler = &OnTerminate;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
  action.sa_handler = &OnAlarm;
  ::sigaction(SIGALRM, &action, nullptr);
}

}  // namespace

Application::Application(CommandLineOptions options, TypeRegistration registerGameTypes)
    : options_(std::move(options)), registerGameTypes_(std::move(registerGameTypes)), pacer_(1.0 / kFrameTime) {
  Running() = RunState{};
  Running().options = options_;
}

Application::~Application() { Shutdown(); }

void Application::Quit(int exitCode) {
  Running().quitRequested = true;
  Running().exitCode = exitCode;
}

bool Application::quitRequested() { return Running().quitRequested; }

const CommandLineOptions& Application::launchOptions() { return Running().options; }

bool Application::Init() {
  if (initialized_) return true;
  InstallTerminateHandlers();
  DemoRegistry::Register("render", &BuildRenderDemo);
  if (!options_.contentDir.empty() && !std::filesystem::is_directory(options_.contentDir)) {
    Log::Error("Content folder '" + options_.contentDir + "' does not exist or is not a folder");
    exitCode_ = 2;
    return false;
  }
  if (!options_.demo.empty() && !DemoRegistry::Find(options_.demo)) {
    std::string known;
    for (const auto& name : DemoRegistry::Names()) known += (known.empty() ? "" : ", ") + name;
    Log::Error("Unknown demo '" + options_.demo + "'; known demos: " + (known.empty() ? "none" : known));
    exitCode_ = 2;
    return false;
  }
  // The settings come first: the window opens in the mode the player last chose.
  DataFolder::Init(options_.dataDir);  // on failure, logged; the run goes on in memory
  PlayerPrefs::Load();
  if (!InitVideo() || !InitRenderer()) {
    exitCode_ = 1;
    return false;
  }
  InitServices();
  RegisterTypes();
  BuildMainScene();
  initialized_ = true;
  return true;
}

bool Application::InitVideo() {
  // Headless runs never touch a display, whatever the environment asks: the dummy driver still
  // gives SDL's event queue.
  if (options_.headless) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
  else SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  // The window's class names the desktop entry, so a dock shows the entry's name and icon (read
  // when the video starts).
  ::setenv("SDL_VIDEO_X11_WMCLASS", WOBBLE_APP_ID, 0);
  ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", WOBBLE_APP_ID, 0);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("Cannot start SDL video: ") + SDL_GetError() +
               (options_.headless ? "" : " (no display? --headless runs without one)"));
    return false;
  }
  sdlStarted_ = true;
  if (options_.headless) return true;
  Renderer::PrepareWindowAttributes();
  const bool fullscreen = options_.fullscreen.value_or(PlayerPrefs::GetInt(kFullscreenKey, 0) == 1);
  // A HiDPI window is drawn at its real pixel size (Screen gets pixels, the pointer is scaled).
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("Wobble", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width, options_.height,
                             flags);
  if (!window_) {
    Log::Error(std::string("Cannot open the window: ") + SDL_GetError());
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 320, 240);
  return true;
}

bool Application::InitRenderer() {
  renderer_ = window_ ? Renderer::CreateForWindow(window_, /*vsync=*/true)
                      : Renderer::CreateHeadless(options_.width, options_.height);
  if (!renderer_) return false;  // the render layer has said why
  Canvas::AttachTo(*renderer_);
  Engine::Get().hooks.render = [this] { RenderStep(); };
  return true;
}

void Application::InitServices() {
  AudioSystem::Init(options_.headless);
  Engine::Get().hooks.readInput = &Input::BeginFrame;
  UpdateScreenSize();
  if (window_) {
    Screen::SetDpi(Screen::DisplayDpi(std::max(0, SDL_GetWindowDisplayIndex(window_))));
    Input::SetTouchSupported(SDL_GetNumTouchDevices() > 0);
  }
  Device::SetHeadless(options_.headless);
  if (!options_.lang.empty()) Device::SetLanguageOverride(options_.lang);
  AssetDatabase::Get().SetContentRoot(options_.contentDir.empty() ? CommandLine::DefaultContentDir()
                                                                  : options_.contentDir);
}

void Application::RegisterTypes() {
  // Registration is idempotent, so a second Application in one process (tests) is fine.
  TypeRegistry& registry = TypeRegistry::Get();
  RegisterEngineTypes(registry);
  if (registerGameTypes_) registerGameTypes_(registry);
}

void Application::BuildMainScene() {
  SceneManager& scenes = Engine::Get().scenes();
  mainScene_ = scenes.CreateScene("Main");
  mainScene_->autoSimulation = true;
  scenes.SetActiveScene(mainScene_);
  // A demo builds everything it shows, so the game's own main scene content stays out of it.
  if (!options_.demo.empty()) (*DemoRegistry::Find(options_.demo))();
  else ContentLoader::LoadScene(kMainSceneFile, true);  // a broken file is logged; the run goes on
}

int Application::Run() {
  if (!Init()) return exitCode_;
  while (Tick()) {
  }
  if (!options_.screenshot.empty() && !screenshotWritten_) {
    // The loop ended while paused, so its last frame was presented already: draw it again.
    renderer_->RenderFrame();
    WriteScreenshot();
    exitCode_ = Running().exitCode;
  }
  return exitCode_;
}

bool Application::paused() const { return pausedByCaller_ || minimized_ || unfocused_; }

void Application::SetPaused(bool paused) { pausedByCaller_ = paused; }

bool Application::Tick() {
  if (!initialized_ && !Init()) return false;
  PollEvents();
  if (terminateRequested) {
    terminateRequested = 0;
    ::alarm(0);  // the loop has the request: it quits in order, saving the settings
    Running().quitRequested = true;
  }
  if (paused() != AudioSystem::suspended()) AudioSystem::SetSuspended(paused());
  if (paused()) {
    wasPaused_ = true;
    // A minimised window idles; a plain sleep leaves SDL's event queue as the next poll expects.
    if (!quitRequested() && window_) SDL_Delay(kPausedWaitMs);
  } else {
    RunOneFrame();
  }
  if (!quitRequested()) return true;
  exitCode_ = Running().exitCode;
  return false;
}

void Application::RunOneFrame() {
  if (wasPaused_) pacer_.Resync();  // the pause does not count as frame time
  wasPaused_ = false;
  double delta = options_.headless ? kFrameTime : pacer_.BeginFrame();
  Engine::Get().RunFrame(delta, delta);
  AudioSystem::Update();
  ++frames_;
  if (options_.frames > 0 && frames_ >= options_.frames) Running().quitRequested = true;
  if (quitRequested()) WriteScreenshot();  // the last frame, read back before it is presented
  renderer_->Present();
  // Vsync alone would run at the display's rate (144 Hz screens exist); the pacer holds 60.
  if (!options_.headless) pacer_.SleepRest();
}

void Application::RenderStep() {
  if (!DrawsThisFrame()) return renderer_->SkipFrame();
  drawNext_ = false;
  renderer_->RenderFrame();
}

bool Application::DrawsThisFrame() const {
  if (!options_.headless || options_.drawEveryFrame || drawNext_) return true;
  // The screenshot's frame is the last: a quit asked for during this frame, or --frames reached.
  const bool lastFrame = quitRequested() || (options_.frames > 0 && frames_ + 1 >= options_.frames);
  return lastFrame && !options_.screenshot.empty();
}

void Application::PollEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  focusPass_ = false;
}

void Application::HandleEvent(const SDL_Event& event) {
  if (TakesInput(event)) Input::FeedEvent(event);
  switch (event.type) {
    case SDL_QUIT:  // the window was closed: this frame still runs, then the loop ends
      Running().quitRequested = true;
      break;
    case SDL_WINDOWEVENT:
      HandleWindowEvent(event);
      break;
    case SDL_KEYDOWN:
      if (IsFullscreenKey(event.key) && !event.key.repeat) ToggleFullscreen();
      break;
    default:
      break;
  }
}

void Application::HandleWindowEvent(const SDL_Event& event) {
  switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      UpdateScreenSize();
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      minimized_ = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      minimized_ = false;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      unfocused_ = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      unfocused_ = false;
      focusPass_ = true;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      RedrawWhilePaused();
      break;
    default:
      break;
  }
}

void Application::UpdateScreenSize() {
  if (!window_) {
    Screen::SetSize(options_.width, options_.height);
    return;
  }
  int points = 0, pointsHigh = 0, pixels = 0, pixelsHigh = 0;
  SDL_GetWindowSize(window_, &points, &pointsHigh);
  SDL_GetWindowSizeInPixels(window_, &pixels, &pixelsHigh);
  Screen::SetSize(pixels, pixelsHigh, points > 0 ? static_cast<float>(pixels) / static_cast<float>(points) : 1.0f);
}

bool Application::TakesInput(const SDL_Event& event) {
  // The fullscreen keys belong to the window: Alt+Enter is no Enter for the game.
  if ((event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) && IsFullscreenKey(event.key)) return false;
  // A paused game takes no press: it would act on a game the player cannot see run. The click
  // that gives the window its focus back is the player's way back, not a press in the game
  // (its release goes with it).
  if (IsPress(event) && paused()) return false;
  if (event.type == SDL_MOUSEBUTTONDOWN && focusPass_ && event.button.which != SDL_TOUCH_MOUSEID) {
    swallowedButton_ = event.button.button;
    return false;
  }
  if (event.type == SDL_MOUSEBUTTONUP && event.button.button == swallowedButton_) {
    swallowedButton_ = 0;
    return false;
  }
  return true;
}

void Application::RedrawWhilePaused() {
  // A paused window that is uncovered shows the game as it stood; a minimised one draws nothing.
  if (!paused() || minimized_ || !initialized_ || !renderer_ || frames_ == 0) return;
  renderer_->RenderFrame();
  renderer_->Present();
}

bool Application::fullscreen() const {
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void Application::ToggleFullscreen() {
  if (!window_) return;
  const bool wanted = !fullscreen();
  if (SDL_SetWindowFullscreen(window_, wanted ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("Cannot toggle fullscreen: ") + SDL_GetError());
    return;
  }
  PlayerPrefs::SetInt(kFullscreenKey, wanted ? 1 : 0);
  PlayerPrefs::Save();
}

void Application::SetWindowIcon(const Texture& icon) {
  if (!window_ || icon.width() <= 0 || icon.height() <= 0) return;
  // The texture's pixels are RGBA8 in memory order, which SDL calls ABGR8888 on little-endian
  // machines and RGBA8888 on big-endian ones: RGBA32 names the memory order on both.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<Color32*>(icon.pixels().data()), icon.width(), icon.height(), 32, icon.width() * 4,
      SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    Log::Warning(std::string("Cannot set the window icon: ") + SDL_GetError());
    return;
  }
  SDL_SetWindowIcon(window_, surface);
  SDL_FreeSurface(surface);
}

void Application::WriteScreenshot() {
  if (options_.screenshot.empty() || screenshotWritten_) return;
  screenshotWritten_ = true;
  if (renderer_->SaveScreenshot(options_.screenshot)) Log::Info("Screenshot written to " + options_.screenshot);
  else Running().exitCode = std::max(Running().exitCode, 1);  // a run asked for a picture it did not get
}

void Application::Shutdown() {
  if (initialized_) PlayerPrefs::Save();
  // Scenes go first, while the renderer and audio their components may use still exist.
  if (initialized_ || sdlStarted_) Engine::Reset();
  Engine::Get().hooks.readInput = nullptr;
  Engine::Get().hooks.render = nullptr;
  renderer_.reset();
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (sdlStarted_) SDL_Quit();
  sdlStarted_ = false;
  initialized_ = false;
}

}  // namespace engine
