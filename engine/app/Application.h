#pragma once
// Application: the running game. It starts SDL, opens a resizable window (or, headless, the
// dummy video driver with a software renderer and no sound device), sets up the data folder,
// the settings and the language, registers every content type, builds the main scene from
// content (or a demo), and runs the main loop:
//
//   each pass: poll SDL events (input, window size, pause on minimise / focus loss, F11 and
//              Alt+Enter toggle fullscreen, kept in the settings as "Fullscreen")
//              unless paused: Engine::RunFrame(delta, realDelta)   (input, logic, render)
//                             AudioSystem::Update()
//                             the screenshot, when this is the last frame
//                             present; sleep the rest of the 1/60 s frame (windowed only)
//
// Headless frames are exactly 1/60 s and run back to back, so runs repeat bit for bit, and they
// draw only the frames asked for: the --screenshot frame, frames asked for by DrawNextFrame, or
// every frame with --draw-every-frame (drawing changes nothing the game reads; the frames not
// drawn still tell the cameras their target size). While paused no frame runs, so no clock
// advances, and nothing is drawn; the sound is suspended (AudioSystem::SetSuspended), presses
// are not handed to the game, and an uncovered window shows the last frame again. The click
// that brings the focus back is not a press in the game. The engine runtime is torn down with the
// Application (settings are saved first).

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/app/CommandLine.h"
#include "engine/app/FramePacer.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class Renderer;
class Scene;
class Texture;
class TypeRegistry;

class Application {
 public:
  /// The game's own content types, registered after the engine's.
  using TypeRegistration = std::function<void(TypeRegistry&)>;

  explicit Application(CommandLineOptions options, TypeRegistration registerGameTypes = {});
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  /// Everything before the first frame. False when the game cannot start (logged; exitCode()
  /// says how to exit).
  bool Init();
  /// Init (when not done yet), then the loop until Quit or --frames; returns the exit code.
  int Run();
  /// One pass of the loop. False once the loop should end.
  bool Tick();

  /// Ends the loop after the current frame; `exitCode` is what Run returns.
  static void Quit(int exitCode = 0);
  static bool quitRequested();
  /// The options of the running Application (defaults when none runs).
  static const CommandLineOptions& launchOptions();

  /// Pauses the clocks as a minimised or unfocused window does (tests, tools).
  void SetPaused(bool paused);
  bool paused() const;
  /// The window is fullscreen (F11, Alt+Enter, --fullscreen or the kept setting).
  bool fullscreen() const;
  /// The window's icon (the title bar, the task switcher); nothing headless.
  void SetWindowIcon(const Texture& icon);
  /// Headless: draws the next frame too (tools that check the drawing path at chosen moments).
  void DrawNextFrame() { drawNext_ = true; }
  /// Frames run so far (paused passes do not count).
  int64_t frameCount() const { return frames_; }
  int exitCode() const { return exitCode_; }
  Scene* mainScene() const { return mainScene_; }
  SDL_Window* window() const { return window_; }
  Renderer* renderer() const { return renderer_.get(); }
  const CommandLineOptions& options() const { return options_; }

 private:
  bool InitVideo();
  bool InitRenderer();
  void InitServices();
  void RegisterTypes();
  void BuildMainScene();
  void PollEvents();
  void HandleEvent(const SDL_Event& event);
  void HandleWindowEvent(const SDL_Event& event);
  void UpdateScreenSize();
  void ToggleFullscreen();
  /// Whether an event goes on to Input (see the class comment).
  bool TakesInput(const SDL_Event& event);
  void RedrawWhilePaused();
  void RunOneFrame();
  void RenderStep();
  bool DrawsThisFrame() const;
  void WriteScreenshot();
  void Shutdown();

  CommandLineOptions options_;
  TypeRegistration registerGameTypes_;
  FramePacer pacer_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  Scene* mainScene_ = nullptr;
  bool initialized_ = false;
  bool sdlStarted_ = false;
  bool minimized_ = false;
  bool unfocused_ = false;
  bool pausedByCaller_ = false;
  bool wasPaused_ = false;
  bool screenshotWritten_ = false;
  bool drawNext_ = false;
  bool focusPass_ = false;    // this poll has given the window its focus back
  uint8_t swallowedButton_ = 0;  // the mouse button whose focusing press was not handed on
  int64_t frames_ = 0;
  int exitCode_ = 0;
};

}  // namespace engine
