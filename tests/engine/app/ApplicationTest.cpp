/*
 * Drives engine::Application as a command line would, headless or with a window on SDL's dummy
 * driver, and checks what a run leaves behind: frame and tick counts, clocks, the picture, log
 * lines, saved settings and the exit code. A test takes its options from Headless(), builds the
 * Application and steps it with Run() or one Tick() at a time. Where frames matter, a Counter is
 * added once Init() has made the scene, and it reports into the fixture's `counts`. Window, key
 * and quit events are pushed into SDL's queue first and take effect in the following Tick().
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>

#include <SDL.h>

#include <cstdlib>
#include <functional>

#include "TempDir.h"
#include "engine/app/Application.h"
#include "engine/app/DemoRegistry.h"
#include "engine/app/Device.h"
#include "engine/app/PlayerPrefs.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

using engine::Application;
using engine::CommandLineOptions;

namespace {

struct Counts {
  int updates = 0;
  int fixedUpdates = 0;
};

// Counts its moments into a record that outlives it (the Application tears the scene down).
class Counter : public engine::Component {
 public:
  // Not owned, and read without a null check, so it must be set before the first frame;
  // AddCounter() does that.
  Counts* counts = nullptr;
  // Gets the number of the current update, counted from 1 because the count goes up before the
  // call. May be empty.
  std::function<void(int)> onUpdate;
  void Update() override {
    ++counts->updates;
    if (onUpdate) onUpdate(counts->updates);
  }
  void FixedUpdate() override { ++counts->fixedUpdates; }
};

class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument 0 keeps a driver already set in the environment; otherwise the dummy
    // driver lets the windowed tests open a window on a machine without a display.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // Time, Input and the main camera are reached through statics, so what an earlier test left
    // there would show up in this one's counts and clocks.
    engine::Engine::Reset();
    // A fatal failure in SetUp() makes gtest skip the test body, so no test runs with an empty
    // path as its data folder.
    ASSERT_FALSE(dir.path().empty());
  }
  // With `frames` at 0 the count does not end the run: the test must quit it, or step it by
  // Tick(). Settings go to the test's own folder, so two Applications in one test share them and
  // two tests do not.
  CommandLineOptions Headless(int frames = 0) const {
    CommandLineOptions o;
    o.headless = true;
    o.frames = frames;
    o.dataDir = dir.str();
    o.contentDir = WOBBLE_TEST_DATA_DIR "/content";  // the engine's own fixture, not the game's scene
    return o;
  }
  // The object belongs to the scene, so the returned pointer is good only while the Application
  // lives. A demo's builder may call this too, as it runs when the scene is ready for new objects.
  Counter* AddCounter(std::function<void(int)> onUpdate = {}) {
    auto* counter = engine::GameObject::Create("Counter")->AddComponent<Counter>();
    counter->counts = &counts;
    counter->onUpdate = std::move(onUpdate);
    return counter;
  }
  // Fixture members outlive the Applications, which are locals of the test bodies: the folder is
  // still there when one shuts down, and `counts` can be read afterwards.
  TempDir dir;
  Counts counts;
};

TEST_F(ApplicationTest, HeadlessRunOfTenFramesRunsTenUpdatesAndTenPhysicsTicks) {
  Application app(Headless(10));
  ASSERT_TRUE(app.Init());
  ASSERT_NE(app.mainScene(), nullptr);
  EXPECT_EQ(app.mainScene()->name, "Main");
  EXPECT_TRUE(app.mainScene()->autoSimulation);
  EXPECT_EQ(app.window(), nullptr);
  AddCounter();
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(counts.updates, 10);
  // One physics tick per frame, since a headless frame lasts 1/60 s: ten frames give ten ticks and
  // 10/60 s on both clocks.
  EXPECT_EQ(counts.fixedUpdates, 10);
  EXPECT_EQ(app.frameCount(), 10);
  EXPECT_EQ(engine::Time::frameCount(), 10);
  EXPECT_FLOAT_EQ(engine::Time::time(), 10.0f / 60.0f);
  EXPECT_FLOAT_EQ(engine::Time::unscaledTime(), 10.0f / 60.0f);
}

TEST_F(ApplicationTest, MainSceneComesFromContent) {
  Application app(Headless(1));
  ASSERT_TRUE(app.Init());
  engine::GameObject* camera = engine::GameObject::Find("Main Camera");
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->scene(), app.mainScene());
  EXPECT_EQ(engine::Camera::main(), camera->GetComponent<engine::Camera>());
  EXPECT_EQ(camera->transform()->localPosition().z, -10.0f);
}

// The main scene's world steps itself: a body dropped in it falls without anyone calling Simulate.
TEST_F(ApplicationTest, MainSceneWorldStepsItself) {
  Application app(Headless(30));
  ASSERT_TRUE(app.Init());
  engine::GameObject* ball = engine::GameObject::Create("Ball");
  ball->AddComponent<engine::Rigidbody2D>();
  EXPECT_EQ(app.Run(), 0);
  // Thirty frames are half a second. Free fall at 9.81 would cover about 1.2 units in that time,
  // so the limit of 0.5 leaves room for the stepping error yet fails for a body that never moved.
  EXPECT_LT(ball->transform()->position().y, -0.5f);
}

TEST_F(ApplicationTest, BrokenMainSceneIsReportedAndTheGameRunsOn) {
  std::filesystem::create_directories(dir / "content" / "scenes");
  // The JSON stops inside the `roots` array, so the file is found but cannot be parsed. The folder
  // itself exists, which keeps this case apart from a missing content folder.
  dir.Write("content/scenes/main.json", R"({"scene": "Main", "roots": [)");
  CommandLineOptions o = Headless(3);
  o.contentDir = (dir / "content").string();
  Application app(o);
  // Set up before Init(), because the scene is loaded there and the error would otherwise be
  // logged unseen.
  engine::LogCapture log;
  ASSERT_TRUE(app.Init());
  EXPECT_EQ(log.Count("scenes/main.json"), 1);
  // Adding an object still works after the failed load, and its three updates show that the loop
  // runs in full.
  AddCounter();
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(counts.updates, 3);
}

// The picture is of the last frame: the camera turns red only in the frame that ends the run.
TEST_F(ApplicationTest, ScreenshotIsTheLastFrame) {
  CommandLineOptions o = Headless(4);
  o.screenshot = (dir / "shot.png").string();
  Application app(o);
  ASSERT_TRUE(app.Init());
  AddCounter([](int updates) {
    // Updates 1 to 3 paint blue and only the fourth, the last of the four frames, paints red. A
    // picture taken one frame early would have blue at 255 and red at 0.
    engine::Camera::main()->backgroundColor =
        updates == 4 ? engine::Color{1, 0, 0, 1} : engine::Color{0, 0, 1, 1};
  });
  EXPECT_EQ(app.Run(), 0);
  auto shot = engine::Texture::Load(o.screenshot);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->width(), 1280);
  EXPECT_EQ(shot->height(), 720);
  // The middle of the 1280x720 picture, where nothing but the camera's background is expected.
  engine::Color32 pixel = shot->GetPixel(640, 360);
  EXPECT_EQ(pixel.r, 255);
  EXPECT_EQ(pixel.b, 0);
}

TEST_F(ApplicationTest, ScreenshotThatCannotBeWrittenFailsTheRun) {
  // A folder that is not there, and a full disk (every write fails once the buffer is flushed).
  for (const std::string& path : {(dir / "missing-folder" / "shot.png").string(), std::string("/dev/full")}) {
    // SetUp() resets only once per test, and this loop builds a new Application for each path.
    engine::Engine::Reset();
    CommandLineOptions o = Headless(2);
    o.screenshot = path;
    Application app(o);
    engine::LogCapture log;
    // Run() is called without Init() and does the start-up itself. The exit code 1 stands for a
    // run that failed at its work, against 2 for a bad command line.
    EXPECT_EQ(app.Run(), 1) << path;
    EXPECT_TRUE(log.Contains("cannot write PNG '" + path + "'")) << path;
    EXPECT_FALSE(log.Contains("Screenshot written")) << path;
  }
}

TEST_F(ApplicationTest, AMissingContentFolderIsABadCommandLine) {
  CommandLineOptions o = Headless(2);
  o.contentDir = (dir / "no-such-content").string();
  Application app(o);
  engine::LogCapture log;
  EXPECT_EQ(app.Run(), 2);
  EXPECT_TRUE(log.Contains("Content folder '" + o.contentDir + "' does not exist"));
}

// SIGTERM is a quit request the loop takes at its next pass, as closing the window is: that
// pass's frame runs, then the loop ends, the settings are saved, and the alarm that would end a
// hung load is stopped.
TEST_F(ApplicationTest, SigtermEndsTheLoopInOrder) {
  {
    // No frame limit, so the signal alone can end this run.
    Application app(Headless(0));
    ASSERT_TRUE(app.Init());
    AddCounter([](int update) {
      // raise() returns after the handler has run, so update 3 finishes as usual. The next pass
      // takes the request and still runs its frame, which makes four updates.
      if (update == 3) std::raise(SIGTERM);
    });
    engine::PlayerPrefs::SetInt("Seen", 1);
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(counts.updates, 4);
    // alarm(0) cancels a pending alarm and returns the seconds it had left, so 0 means that none
    // was pending.
    EXPECT_EQ(::alarm(0), 0u) << "no alarm left running";
  }
  EXPECT_NE(dir.Read("settings.json").find("\"Seen\": 1"), std::string::npos);
}

TEST_F(ApplicationTest, PausedPassesAdvanceNoClock) {
  Application app(Headless());
  ASSERT_TRUE(app.Init());
  AddCounter();
  app.Tick();
  app.Tick();
  float time = engine::Time::time(), real = engine::Time::unscaledTime();
  app.SetPaused(true);
  // A paused Tick() still returns true: the loop goes on, it only runs no frame.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(app.Tick());
  // Compared exactly, not within a tolerance, because a paused pass must add nothing at all to the
  // clock.
  EXPECT_EQ(engine::Time::time(), time);
  EXPECT_EQ(engine::Time::unscaledTime(), real);
  EXPECT_EQ(counts.updates, 2);
  EXPECT_EQ(counts.fixedUpdates, 2);
  EXPECT_EQ(app.frameCount(), 2);
  app.SetPaused(false);
  app.Tick();
  // Two frames before the pause and one after make 3/60 s; the five paused passes count for
  // nothing.
  EXPECT_FLOAT_EQ(engine::Time::time(), 3.0f / 60.0f);
  EXPECT_EQ(counts.fixedUpdates, 3);
}

// The windowed path on SDL's dummy driver: minimising and losing focus pause the loop, and the
// time spent paused is not handed to the next frame.
TEST_F(ApplicationTest, MinimisedOrUnfocusedWindowPausesTheClocks) {
  CommandLineOptions o = Headless();
  // Asks for a real window, which the dummy driver provides without showing anything.
  o.headless = false;
  Application app(o);
  ASSERT_TRUE(app.Init());
  ASSERT_NE(app.window(), nullptr);
  AddCounter();
  auto push = [&](SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(app.window());
    e.window.event = static_cast<Uint8>(id);
    SDL_PushEvent(&e);
  };
  app.Tick();
  // Both ways of pausing run in turn on the same Application. Each round ends resumed, so the next
  // starts from a running loop.
  for (auto [pause, resume] : {std::pair{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                               std::pair{SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}}) {
    push(pause);
    // Read after the push but before any Tick(): the event is still in the queue, so these are the
    // values from before the pause.
    int updates = counts.updates;
    float time = engine::Time::time(), real = engine::Time::unscaledTime();
    for (int i = 0; i < 3; ++i) app.Tick();
    EXPECT_TRUE(app.paused());
    EXPECT_EQ(engine::Time::time(), time);
    EXPECT_EQ(engine::Time::unscaledTime(), real);
    EXPECT_EQ(counts.updates, updates);
    push(resume);
    // The pass that takes the resume event also runs a frame, hence exactly one more update.
    app.Tick();
    EXPECT_FALSE(app.paused());
    EXPECT_EQ(counts.updates, updates + 1);
    // The first frame after the pause is one frame long, not the 150 ms spent paused.
    EXPECT_FLOAT_EQ(engine::Time::unscaledTime() - real, 1.0f / 60.0f);
  }
}

// A paused game's sound stops where it is and goes on from there; presses made while paused,
// and the click that gives the focus back, never reach the game.
TEST_F(ApplicationTest, PauseSuspendsTheSoundAndKeepsPressesFromTheGame) {
  CommandLineOptions o = Headless();
  o.headless = false;
  Application app(o);
  ASSERT_TRUE(app.Init());
  // SDL_PushEvent copies the event into the queue, so passing a temporary is fine.
  auto push = [&](SDL_Event e) { SDL_PushEvent(&e); };
  auto window = [&](SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(app.window());
    e.window.event = static_cast<Uint8>(id);
    return e;
  };
  auto mouse = [](Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 100;
    return e;
  };
  auto key = [](Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = SDLK_SPACE;
    e.key.keysym.scancode = SDL_SCANCODE_SPACE;
    return e;
  };
  app.Tick();
  push(window(SDL_WINDOWEVENT_FOCUS_LOST));
  app.Tick();
  EXPECT_TRUE(engine::AudioSystem::suspended());
  // Both presses arrive while the loop is paused and are taken by the paused pass that follows.
  push(key(SDL_KEYDOWN));
  push(mouse(SDL_MOUSEBUTTONDOWN));
  app.Tick();
  push(window(SDL_WINDOWEVENT_FOCUS_GAINED));  // then the click on the window that brought it back
  // Queued behind the focus event so that one Tick() meets both: the loop is no longer paused when
  // it reaches this press, yet must still drop it.
  push(mouse(SDL_MOUSEBUTTONDOWN));
  app.Tick();
  EXPECT_FALSE(engine::AudioSystem::suspended());
  EXPECT_FALSE(engine::Input::GetKeyDown(engine::KeyCode::Space));
  EXPECT_FALSE(engine::Input::GetMouseButtonDown(0));
  push(mouse(SDL_MOUSEBUTTONUP));
  app.Tick();
  EXPECT_FALSE(engine::Input::GetMouseButtonUp(0)) << "the focusing click's release goes with it";
  // A full press and release have gone by, so this press must get through; dropping all presses
  // after a pause would fail here.
  push(mouse(SDL_MOUSEBUTTONDOWN));
  app.Tick();
  EXPECT_TRUE(engine::Input::GetMouseButtonDown(0)) << "the next click is the player's";
}

TEST_F(ApplicationTest, WindowResizeUpdatesTheScreenAndF11TogglesFullscreen) {
  CommandLineOptions o = Headless();
  o.headless = false;
  Application app(o);
  ASSERT_TRUE(app.Init());
  EXPECT_EQ(engine::Screen::width(), 1280);
  EXPECT_EQ(engine::Screen::height(), 720);
  SDL_SetWindowSize(app.window(), 800, 600);
  // The new size reaches Screen through the window's event, so it shows only after a pass of the
  // loop.
  app.Tick();
  EXPECT_EQ(engine::Screen::width(), 800);
  EXPECT_EQ(engine::Screen::height(), 600);
  auto pressF11 = [] {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_F11;
    e.key.keysym.scancode = SDL_SCANCODE_F11;
    SDL_PushEvent(&e);
  };
  pressF11();
  app.Tick();
  // This SDL flag contains the plain fullscreen bit too, so the test holds for either kind of
  // fullscreen, and the later EXPECT_FALSE demands that neither is left.
  EXPECT_TRUE(SDL_GetWindowFlags(app.window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  pressF11();
  app.Tick();
  EXPECT_FALSE(SDL_GetWindowFlags(app.window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Alt+Enter toggles as F11 does and is no Enter for the game; the mode chosen is kept for the
// next start, and --windowed / --fullscreen win over it for one run.
TEST_F(ApplicationTest, FullscreenChoiceIsKeptAndTheCommandLineWins) {
  CommandLineOptions o = Headless();
  o.headless = false;
  auto pressAltEnter = [](Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = SDLK_RETURN;
    e.key.keysym.scancode = SDL_SCANCODE_RETURN;
    e.key.keysym.mod = KMOD_LALT;
    SDL_PushEvent(&e);
  };
  {
    Application app(o);
    ASSERT_TRUE(app.Init());
    EXPECT_FALSE(app.fullscreen());
    pressAltEnter(SDL_KEYDOWN);
    app.Tick();
    pressAltEnter(SDL_KEYUP);
    app.Tick();
    EXPECT_TRUE(app.fullscreen());
    EXPECT_FALSE(engine::Input::GetKeyDown(engine::KeyCode::Return)) << "the game never saw the Enter";
    EXPECT_FALSE(engine::Input::GetKey(engine::KeyCode::Return));
  }
  // Checked once the first Application is gone, so the choice is in the file for the next start to
  // read.
  EXPECT_NE(dir.Read("settings.json").find("\"Fullscreen\": 1"), std::string::npos);
  {
    Application app(o);
    ASSERT_TRUE(app.Init());
    EXPECT_TRUE(app.fullscreen()) << "the next start opens as the player left it";
  }
  // Until now this option was left unset and the saved choice decided. Setting it to false is what
  // --windowed does, and it wins over the saved 1 without overwriting it.
  o.fullscreen = false;
  {
    Application app(o);
    ASSERT_TRUE(app.Init());
    EXPECT_FALSE(app.fullscreen());
  }
  EXPECT_NE(dir.Read("settings.json").find("\"Fullscreen\": 1"), std::string::npos) << "--windowed is for one run";
}

TEST_F(ApplicationTest, QuitEndsTheLoopAfterTheFrameWithItsExitCode) {
  Application app(Headless(100));
  ASSERT_TRUE(app.Init());
  AddCounter([](int updates) {
    // Quit() only asks for the end: frame 4 is completed, physics tick included, and then the loop
    // stops with code 3. The limit of 100 frames ends the run should the request be lost.
    if (updates == 4) Application::Quit(3);
  });
  EXPECT_EQ(app.Run(), 3);
  EXPECT_EQ(app.frameCount(), 4);
  EXPECT_EQ(counts.fixedUpdates, 4);
}

// Headless runs draw only the frames asked for (a software frame costs far more than the game's
// logic); a frame not drawn still tells the camera the size of the screen, as drawing does.
TEST_F(ApplicationTest, HeadlessDrawsOnlyTheFramesAskedFor) {
  struct Case {
    const char* what;
    bool screenshot, everyFrame;
    // Compared with an update number that starts at 1, so 0 never matches.
    int quitAt, askAt;  // the update that quits or asks for its frame to be drawn (0: none)
    int drawn;
  };
  const Case cases[] = {
      {"a plain run", false, false, 0, 0, 0},
      {"a screenshot at the last of --frames", true, false, 0, 0, 1},
      {"a screenshot at a quit", true, false, 4, 0, 1},
      {"a quit without a screenshot", false, false, 4, 0, 0},
      {"--draw-every-frame", false, true, 0, 0, 10},
      {"a frame asked for", false, false, 0, 3, 1},
  };
  for (const Case& k : cases) {
    CommandLineOptions o = Headless(10);
    if (k.screenshot) o.screenshot = (dir / "shot.png").string();
    o.drawEveryFrame = k.everyFrame;
    Application app(o);
    ASSERT_TRUE(app.Init()) << k.what;
    // The cases share the fixture's counter. Without this the second case would start at update
    // 11, and its `quitAt` or `askAt` would never come up.
    counts = {};
    int drawn = 0;
    // The overlay is called as part of drawing a frame, so its calls count the frames drawn. The
    // renderer is there only after Init().
    app.renderer()->AddOverlay([&drawn](engine::DrawList&, int, int) { ++drawn; });
    AddCounter([&app, &k](int updates) {
      if (updates == k.quitAt) Application::Quit(0);
      if (updates == k.askAt) app.DrawNextFrame();
    });
    EXPECT_EQ(app.Run(), 0) << k.what;
    EXPECT_EQ(drawn, k.drawn) << k.what;
    // A case that quits at update 4 stops there; the others use up all ten frames, drawn or not.
    EXPECT_EQ(counts.updates, k.quitAt ? k.quitAt : 10) << k.what;
    EXPECT_EQ(engine::Camera::main()->pixelWidth(), 1280) << k.what;
    EXPECT_EQ(engine::Camera::main()->pixelHeight(), 720) << k.what;
  }
}

TEST_F(ApplicationTest, ClosingTheWindowRunsTheFrameThenEnds) {
  Application app(Headless());
  ASSERT_TRUE(app.Init());
  AddCounter();
  EXPECT_TRUE(app.Tick());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // The pass that takes the quit event still runs its frame, so `updates` reaches 2, and then
  // returns false to end the loop.
  EXPECT_FALSE(app.Tick());
  EXPECT_EQ(counts.updates, 2);
  EXPECT_EQ(app.exitCode(), 0);
}

TEST_F(ApplicationTest, SettingsAreSavedAtQuit) {
  {
    Application app(Headless(2));
    ASSERT_TRUE(app.Init());
    engine::PlayerPrefs::SetInt("Settings_Music", 0);
    EXPECT_EQ(app.Run(), 0);
  }
  engine::Engine::Reset();
  Application again(Headless(1));
  ASSERT_TRUE(again.Init());
  // The default of 1 differs from the saved 0, so a setting that was lost would read as 1 and
  // fail.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Settings_Music", 1), 0);
}

TEST_F(ApplicationTest, LanguageOptionOverridesTheDevice) {
  CommandLineOptions o = Headless(1);
  o.lang = "ru";
  Application app(o);
  ASSERT_TRUE(app.Init());
  EXPECT_EQ(engine::Device::systemLanguage(), engine::SystemLanguage::Russian);
}

TEST_F(ApplicationTest, DemoBuildsTheSceneAndUnknownDemoListsTheKnownOnes) {
  engine::DemoRegistry::Register("counter", [this] { AddCounter(); });
  {
    CommandLineOptions o = Headless(3);
    o.demo = "counter";
    Application app(o);
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(counts.updates, 3);
  }
  // Registered again so that there is a known name for the error about the unknown one to list.
  engine::DemoRegistry::Register("counter", [this] { AddCounter(); });
  CommandLineOptions o = Headless(3);
  o.demo = "nope";
  Application app(o);
  engine::LogCapture log;
  // An unknown demo stops the start-up itself, before any frame, and leaves a non-zero exit code
  // for the caller.
  EXPECT_FALSE(app.Init());
  EXPECT_NE(app.exitCode(), 0);
  EXPECT_TRUE(log.Contains("'nope'"));
  EXPECT_TRUE(log.Contains("counter"));
}

}  // namespace
