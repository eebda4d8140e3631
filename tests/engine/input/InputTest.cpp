// Input built frame by frame from SDL events and from scripts: one-frame down/up flags, drags,
// fingers with ids and phases, keys and axes, coordinate conversion, and reset.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/input/Screen.h"
#include "engine/input/ScriptedInput.h"

using namespace engine;

namespace {

// Feeds hand-made SDL events and scripts into Input and compares what the game would read, frame
// by frame. FeedEvent or SetScript comes first, BeginFrame then turns what is waiting into the
// state of one frame, and the getters read that state until the next BeginFrame. The small helpers
// build SDL events or turn flags and touches into short strings, so that a whole run can be
// compared with a list. Input, Screen and the engine are shared by all the tests, so the fixture
// resets them before and after each one.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event MouseMotion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// SDL reports a finger's place as fractions of the window from 0 to 1, counted from the top left.
// The default device only has to differ from SDL_MOUSE_TOUCHID, which marks touches made up from
// the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Only the scancode is filled in and the key symbol stays zero, so a mapping that passes here goes
// by the key's position and not by the keyboard layout.
SDL_Event Key(Uint32 type, SDL_Scancode code, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.scancode = code;
  return e;
}

/// "D" down, "H" held, "U" up this frame, "-" none, for mouse button 0.
std::string PointerFlags() {
  std::string s;
  if (Input::GetMouseButtonDown(0)) s += "D";
  if (Input::GetMouseButton(0)) s += "H";
  if (Input::GetMouseButtonUp(0)) s += "U";
  return s.empty() ? "-" : s;
}

// Uses the letters of PointerFlags for one key. The frame of a press reads "DH", since a key that
// went down is also held, and the frame of a release reads "U" alone.
std::string KeyFlags(KeyCode key) {
  std::string s;
  if (Input::GetKeyDown(key)) s += "D";
  if (Input::GetKey(key)) s += "H";
  if (Input::GetKeyUp(key)) s += "U";
  return s.empty() ? "-" : s;
}

/// Touches as "id:phase" in order, phases B M S E C.
std::string TouchList() {
  std::string s;
  for (const Touch& t : Input::touches()) {
    if (!s.empty()) s += " ";
    // The phase's number picks the letter, so the string has to follow the order of the enum's
    // values, 0 to 4.
    s += std::to_string(t.fingerId) + ":" + "BMSEC"[static_cast<int>(t.phase)];
  }
  return s;
}

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    // Set after the reset, which puts the screen back to its default size. The pixel values in the
    // tests are worked out for 800 by 600.
    Screen::SetSize(800, 600);
  }
  void TearDown() override {
    // The drag test installs this hook, and it must not go on reading input for the tests that
    // follow.
    Engine::Get().hooks.readInput = nullptr;
    Engine::Reset();
  }
  /// Runs script frames 0..frames-1, calling `check` after each BeginFrame with the frame number.
  static void Run(const ScriptedInput& script, int frames, const std::function<void(int)>& check) {
    // Script frames count from SetScript, so the first BeginFrame below reads frame 0 whatever ran
    // before.
    Input::SetScript(script);
    for (int f = 0; f < frames; ++f) {
      Input::BeginFrame();
      check(f);
    }
  }
};

/// Reads the pointer in Update, the way game components do.
class PointerWatcher : public Component {
 public:
  std::vector<std::string> seen;
  // Adds one entry for each frame, such as "H@200,120". The cast drops fractions, so a drag
  // watched this way should move in whole pixels.
  void Update() override {
    const Vector3 p = Input::mousePosition();
    seen.push_back(PointerFlags() + "@" + std::to_string(static_cast<int>(p.x)) + "," +
                   std::to_string(static_cast<int>(p.y)));
  }
};

TEST_F(InputTest, EveryChangeIsSeenForExactlyOneFrame) {
  struct Case {
    const char* name;
    std::vector<std::vector<Uint32>> frames;  // SDL button events arriving before each frame
    std::vector<std::string> expected;
  };
  const Uint32 D = SDL_MOUSEBUTTONDOWN, U = SDL_MOUSEBUTTONUP;
  // One frame shows at most one change of a button, and a further change waits for the next. D, U,
  // D fed together read as DH, U, DH on frames 0 to 2 and H on frame 3. A press while held or a
  // release while up is dropped and takes no frame.
  const Case cases[] = {
      {"press and release in one frame", {{D, U}, {}, {}}, {"DH", "U", "-"}},
      {"press, release, press in one frame", {{D, U, D}, {}, {}, {}}, {"DH", "U", "DH", "H"}},
      {"release and press again while held", {{D}, {}, {U, D}, {}, {}}, {"DH", "H", "U", "DH", "H"}},
      {"a second press while held changes nothing", {{D}, {D}, {U}}, {"DH", "H", "U"}},
      {"a release without a press changes nothing", {{U}, {D}}, {"-", "DH"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Some rows end with the button held, which would turn the next row's first press into a
    // repeat.
    Input::Reset();
    std::vector<std::string> seen;
    for (const auto& events : c.frames) {
      for (Uint32 type : events) Input::FeedEvent(MouseButton(type, SDL_BUTTON_LEFT, 10, 10));
      Input::BeginFrame();
      seen.push_back(PointerFlags());
    }
    EXPECT_EQ(seen, c.expected);
  }
}

// Blocked, the game reads nothing pressed (the pointer still moves) while raw() reads it all;
// the block lifts at the next frame boundary, so the press that lifted it is not seen twice.
TEST_F(InputTest, BlockedInputReadsAsNothingUntilTheNextFrameAfterTheUnblock) {
  // Set before the events are fed, so the mouse, the key and the finger all arrive while the game
  // is shut out.
  Input::SetBlocked(true);
  Input::FeedEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100));
  Input::FeedEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
  Input::FeedEvent(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
  Input::BeginFrame();
  EXPECT_EQ(PointerFlags(), "-");
  EXPECT_EQ(KeyFlags(KeyCode::Escape), "-");
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::mousePosition().x, 100);
  EXPECT_TRUE(Input::raw().GetMouseButtonDown(0));
  EXPECT_TRUE(Input::raw().GetKeyDown(KeyCode::Escape));
  Input::SetBlocked(false);
  EXPECT_EQ(PointerFlags(), "-") << "still blocked in this frame";
  Input::BeginFrame();
  EXPECT_FALSE(Input::blocked());
  // The press was recorded during the block, so afterwards the button reads as held, but its down
  // flag belonged to the frame that has passed.
  EXPECT_EQ(PointerFlags(), "H");
  EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(InputTest, ScriptedDragReachesComponentsFrameByFrame) {
  // The engine calls this hook in each Step, so the script moves on one frame before the watcher's
  // Update reads the pointer.
  Engine::Get().hooks.readInput = [] { Input::BeginFrame(); };
  auto* watcher = GameObject::Create("Watcher")->AddComponent<PointerWatcher>();
  ScriptedInput script;
  // The drag presses on frame 1, moves by (100,20) on frames 2 to 4 and lets go on frame 5. The
  // tap presses on frame 6 and lets go on frame 7, the last frame of the script.
  script.Drag(1, {100, 100}, {400, 160}, 3).Tap(6, {50, 50});
  Input::SetScript(script);
  Engine::Get().Step(9);
  const std::vector<std::string> expected = {
      "-@0,0",       "DH@100,100", "H@200,120", "H@300,140", "H@400,160",
      "U@400,160",   "DH@50,50",   "U@50,50",   "-@50,50",
  };
  EXPECT_EQ(watcher->seen, expected);
  EXPECT_EQ(script.lastFrame(), 7);
}

TEST_F(InputTest, TwoFingersKeepTheirIdsAndPhases) {
  ScriptedInput script;
  script.Touch(0, 5, {100, 100})
      .Touch(1, 9, {300, 300})
      .TouchMove(2, 9, {310, 300})
      .TouchEnd(3, 5, {120, 100})
      .TouchCancel(4, 9);
  // A finger that ends or is cancelled stays in the list for that one frame and is gone in the
  // next.
  const std::vector<std::string> touches = {"5:B", "5:S 9:B", "5:S 9:M", "5:E 9:S", "9:C", ""};
  // Finger 9 is still down when finger 5 lifts on frame 3, but it does not take over the button,
  // which stays up.
  const std::vector<std::string> pointer = {"DH", "H", "H", "U", "-", "-"};
  Run(script, 6, [&](int f) {
    SCOPED_TRACE(f);
    EXPECT_EQ(TouchList(), touches[f]);
    EXPECT_EQ(Input::touchCount(), static_cast<int>(Input::touches().size()));
    EXPECT_EQ(PointerFlags(), pointer[f]) << "the first finger drives mouse button 0";
    if (f == 2) {
      // GetTouch takes a place in the list and not a finger id: here index 1 is finger 9, moved
      // from x 300 to 310.
      EXPECT_EQ(Input::GetTouch(1).deltaPosition, Vector2(10, 0));
      EXPECT_EQ(Input::GetTouch(1).position, Vector2(310, 300));
      EXPECT_EQ(Input::mousePosition(), Vector3(100, 100, 0)) << "the second finger does not move the pointer";
    }
    if (f == 3) {
      // The position given with the lift still moves the pointer, so the frame of the release
      // reads the final place.
      EXPECT_EQ(Input::mousePosition(), Vector3(120, 100, 0));
    }
    if (f == 4) {
      // Finger 5 has left the list, so finger 9 is now at index 0. TouchCancel takes no position,
      // so the last one is kept.
      EXPECT_EQ(Input::GetTouch(0).position, Vector2(310, 300)) << "a cancel keeps the position";
    }
  });
}

TEST_F(InputTest, TouchDownAndUpInOneFrameIsSeenOnTwoFrames) {
  ScriptedInput script;
  // All three changes are scripted for frame 0, but a finger shows one phase per frame, so they
  // spread over frames 0 to 2 and the finger rests on frame 3.
  script.Touch(0, 2, {40, 40}).TouchEnd(0, 2, {40, 40}).Touch(0, 2, {60, 60});
  const std::vector<std::string> touches = {"2:B", "2:E", "2:B", "2:S"};
  const std::vector<std::string> pointer = {"DH", "U", "DH", "H"};
  Run(script, 4, [&](int f) {
    SCOPED_TRACE(f);
    EXPECT_EQ(TouchList(), touches[f]);
    EXPECT_EQ(PointerFlags(), pointer[f]);
  });
}

TEST_F(InputTest, KeysGoDownHeldAndUpOverFrames) {
  ScriptedInput script;
  // Q is held for three frames, 0 to 2, and goes up on frame 3. E goes down and up on frame 1, so
  // its release is put off to frame 2.
  script.KeyPress(0, KeyCode::Q, 3).KeyDown(1, KeyCode::E).KeyUp(1, KeyCode::E);
  const std::vector<std::string> q = {"DH", "H", "H", "U", "-"};
  const std::vector<std::string> e = {"-", "DH", "U", "-", "-"};
  Run(script, 5, [&](int f) {
    SCOPED_TRACE(f);
    EXPECT_EQ(KeyFlags(KeyCode::Q), q[f]);
    EXPECT_EQ(KeyFlags(KeyCode::E), e[f]);
  });
}

TEST_F(InputTest, RawAxesComeFromTheArrows) {
  struct Case {
    std::vector<SDL_Scancode> held;
    float horizontal, vertical;
  };
  // Opposite arrows cancel to 0, and the last row shows that the letter keys D and W do not drive
  // the axes.
  const Case cases[] = {
      {{}, 0, 0},
      {{SDL_SCANCODE_RIGHT}, 1, 0},
      {{SDL_SCANCODE_LEFT}, -1, 0},
      {{SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT}, 0, 0},
      {{SDL_SCANCODE_UP, SDL_SCANCODE_LEFT}, -1, 1},
      {{SDL_SCANCODE_DOWN}, 0, -1},
      {{SDL_SCANCODE_D, SDL_SCANCODE_W}, 0, 0},
  };
  for (const Case& c : cases) {
    Input::Reset();
    for (SDL_Scancode code : c.held) Input::FeedEvent(Key(SDL_KEYDOWN, code));
    Input::BeginFrame();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.horizontal);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), c.vertical);
  }
  LogCapture log;
  // An unknown axis reads as 0, and asking twice logs the message once, so a game that asks in
  // every frame does not flood the log.
  EXPECT_EQ(Input::GetAxisRaw("Jump"), 0);
  EXPECT_EQ(Input::GetAxisRaw("Jump"), 0);
  EXPECT_EQ(log.Count("Input axis 'Jump' is not set up"), 1);
}

TEST_F(InputTest, SdlKeysMapByPositionAndRepeatsAreIgnored) {
  struct Case {
    SDL_Scancode code;
    KeyCode key;
  };
  // Two scancodes may lead to one key: the back button reads as Escape and the keypad's Enter as
  // Return.
  const Case cases[] = {
      {SDL_SCANCODE_ESCAPE, KeyCode::Escape}, {SDL_SCANCODE_AC_BACK, KeyCode::Escape},
      {SDL_SCANCODE_SPACE, KeyCode::Space},   {SDL_SCANCODE_RETURN, KeyCode::Return},
      {SDL_SCANCODE_KP_ENTER, KeyCode::Return}, {SDL_SCANCODE_Q, KeyCode::Q},
      {SDL_SCANCODE_E, KeyCode::E},           {SDL_SCANCODE_F11, KeyCode::F11},
      {SDL_SCANCODE_0, KeyCode::Alpha0},      {SDL_SCANCODE_9, KeyCode::Alpha9},
  };
  for (const Case& c : cases) {
    Input::Reset();
    Input::FeedEvent(Key(SDL_KEYDOWN, c.code));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(c.key)) << SDL_GetScancodeName(c.code);
  }
  Input::Reset();
  // Nothing was pressed before, so a repeat alone must not start a press.
  Input::FeedEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE, true));
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetKey(KeyCode::Space)) << "a key repeat is not a press";
}

TEST_F(InputTest, SdlMouseCoordinatesBecomeBottomLeftPixels) {
  struct Case {
    int x, y;
    float pixelsPerPoint;
    Vector2 expected;
  };
  // Points are first scaled to pixels, then y is flipped within the rows 0 to 599. For (200,150)
  // at 2 pixels per point this gives x = 400 and y = 599 - 300 = 299. The 800 by 600 passed to
  // SetSize is already in pixels.
  const Case cases[] = {
      {0, 0, 1, {0, 599}},
      {799, 599, 1, {799, 0}},
      {200, 150, 1, {200, 449}},
      {200, 150, 2, {400, 299}},  // a high-density window: SDL reports points
  };
  for (const Case& c : cases) {
    Screen::SetSize(800, 600, c.pixelsPerPoint);
    Input::FeedEvent(MouseMotion(c.x, c.y));
    Input::BeginFrame();
    EXPECT_EQ(Vector2(Input::mousePosition()), c.expected) << c.x << "," << c.y << " x" << c.pixelsPerPoint;
  }
  Screen::SetSize(800, 600);
  Input::FeedEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 30, 40));
  // Neither the button nor the position of this event may count. The pointer stays at the right
  // click, (30, 599 - 40) = (30,559).
  Input::FeedEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 300, 300, SDL_TOUCH_MOUSEID));
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonDown(1)) << "SDL's right button is button 1";
  EXPECT_FALSE(Input::GetMouseButton(0)) << "mouse events SDL makes up from touches are not counted";
  EXPECT_EQ(Vector2(Input::mousePosition()), Vector2(30, 559));
}

TEST_F(InputTest, SdlFingersBecomePixelsAndSmallIds) {
  Input::FeedEvent(Finger(SDL_FINGERDOWN, 123456789, 0.0f, 0.0f));
  Input::FeedEvent(Finger(SDL_FINGERDOWN, 42, 1.0f, 1.0f));
  Input::FeedEvent(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));  // made up from the mouse
  Input::BeginFrame();
  ASSERT_EQ(Input::touchCount(), 2);
  // SDL's ids can be any large number, so each finger gets a small number of its own, in order of
  // arrival from 0.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(0, 599));
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).position, Vector2(799, 0));

  Input::FeedEvent(Finger(SDL_FINGERMOTION, 42, 0.5f, 0.25f));
  Input::FeedEvent(Finger(SDL_FINGERUP, 123456789, 0.0f, 0.0f));
  Input::BeginFrame();
  // Fractions span the first to the last pixel: 0.5 * 799 = 399.5, and (1 - 0.25) * 599 = 449.25
  // after the flip.
  EXPECT_EQ(Input::GetTouch(1).position, Vector2(399.5f, 449.25f));
  EXPECT_EQ(TouchList(), "0:E 1:M");

  Input::FeedEvent(Finger(SDL_FINGERDOWN, 77, 0.1f, 0.1f));
  Input::BeginFrame();
  // The new finger takes the free number 0 but joins at the end of the list, so the list is in
  // order of arrival and not sorted by id.
  EXPECT_EQ(TouchList(), "1:S 0:B") << "a lifted finger's number is given to the next finger";

  LogCapture log;
  // An index out of range gives a touch with id 0 and a log message. A real finger can have id 0
  // too, so callers have to check touchCount first.
  EXPECT_EQ(Input::GetTouch(5).fingerId, 0);
  EXPECT_EQ(log.Count("Input.GetTouch: index 5 is out of range (touchCount 2)"), 1);
}

TEST_F(InputTest, ThePointerIsTouchWhenAFingerLastUsedIt) {
  EXPECT_FALSE(Input::pointerIsTouch()) << "a desktop before any input";
  // This setting only answers until the first input arrives. The mouse motion in the first step
  // below turns it to false.
  Input::SetTouchSupported(true);
  EXPECT_TRUE(Input::pointerIsTouch()) << "a touch screen before any input";
  struct Step {
    SDL_Event event;
    bool touch;
  };
  // The steps share one state with no reset between them, so each answer depends on the steps
  // before it. Lifting the finger leaves the pointer with touch until a real mouse event comes.
  const Step steps[] = {
      {MouseMotion(10, 10), false},
      {Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f), true},
      {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 300, 300, SDL_TOUCH_MOUSEID), true},  // SDL's copy of the finger
      {Finger(SDL_FINGERUP, 5, 0.5f, 0.5f), true},
      {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 30, 40), false},
      {Finger(SDL_FINGERDOWN, 6, 0.2f, 0.5f), true},
      {Finger(SDL_FINGERMOTION, 6, 0.3f, 0.5f), true},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    Input::FeedEvent(steps[i].event);
    Input::BeginFrame();
    EXPECT_EQ(Input::pointerIsTouch(), steps[i].touch) << "step " << i;
  }
  // Scripted taps are the mouse's.
  ScriptedInput script;
  script.Tap(0, {5, 5});
  Input::SetScript(script);
  Input::BeginFrame();
  EXPECT_FALSE(Input::pointerIsTouch());
}

TEST_F(InputTest, EngineResetClearsInputScriptAndScreen) {
  // These values all differ from the defaults checked at the end, so a setting that the reset
  // skipped would show.
  Screen::SetSize(300, 200, 2);
  Screen::SetDpi(326);
  Input::FeedEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
  Input::FeedEvent(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
  ScriptedInput script;
  script.KeyDown(0, KeyCode::Escape);
  Input::BeginFrame();
  // Set but not yet read: its frame 0 is due at the next BeginFrame, so a script that outlived the
  // reset would press Escape there.
  Input::SetScript(script);
  Engine::Reset();
  // Needed for the checks to mean anything, since leftover events or a leftover script would only
  // show once a frame has begun.
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_EQ(Screen::height(), 720);
  EXPECT_EQ(Screen::dpi(), 96);
  EXPECT_EQ(Screen::pixelsPerPoint(), 1);
}

TEST_F(InputTest, DpiIsTheDesktopsWhenAbsentOrAbsurd) {
  struct Case {
    float reported, chosen;
  };
  // Zero, a negative value, NaN and figures far too small or too large, such as 12 and 5000, give
  // way to 96, while 160 and 458 are kept.
  const Case cases[] = {{0, 96}, {-1, 96}, {NAN, 96}, {5000, 96}, {12, 96}, {96, 96}, {160, 160}, {458, 458}};
  for (const Case& c : cases) EXPECT_EQ(Screen::ChooseDpi(c.reported), c.chosen) << c.reported;

  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();  // the dummy driver in tests
  // The value depends on the machine, so only a plausible range is checked below.
  const float dpi = Screen::DisplayDpi(0);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  EXPECT_GE(dpi, 50);
  EXPECT_LE(dpi, 1000);
}

}  // namespace

namespace {

// Typed text and the wheel last one frame, add up within it, reach the game from SDL and from
// scripts alike (a long script text split at whole characters), and read as nothing while
// blocked.
TEST_F(InputTest, TypedTextAndTheWheelLastOneFrame) {
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // The event holds its text in a fixed array, so the copy is bounded by the array's size and
  // always ends in a zero.
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "Жук");
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = 2;
  // A flipped wheel has its sign turned round, so the 2 above is read as -2.
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  Input::FeedEvent(text);
  Input::FeedEvent(text);
  Input::FeedEvent(wheel);
  Input::BeginFrame();
  EXPECT_EQ(Input::inputString(), "ЖукЖук");
  EXPECT_EQ(Input::mouseScrollDelta().y, -2);
  Input::BeginFrame();
  EXPECT_EQ(Input::inputString(), "");
  EXPECT_EQ(Input::mouseScrollDelta().y, 0);

  // The 30 letters leave the first Ё, two bytes in UTF-8, across byte 31, the last that SDL's
  // 32-byte text array can hold before its closing zero. A split by bytes alone would cut that
  // character in half.
  const std::string longText = std::string(30, 'a') + "ЁЁЁ" + std::string(40, 'b');
  ScriptedInput script;
  script.Type(0, longText).Scroll(1, {0, 1});
  std::string seen;
  Run(script, 3, [&](int f) {
    seen += Input::inputString();
    // Set after the text of frame 0 has been read, so the block covers the scroll scripted for
    // frame 1.
    if (f == 0) Input::SetBlocked(true);
    if (f == 1) {
      EXPECT_EQ(Input::mouseScrollDelta().y, 0) << "blocked";
    }
  });
  // Frames 1 and 2 are blocked and add nothing, so all the pieces of the text must have come
  // together in frame 0.
  EXPECT_EQ(seen, longText);

  // A letter, Backspace, another letter in one frame: read frame by frame as a text field reads
  // (text, then the key), the first letter goes and the second stays.
  Input::Reset();
  text.text.text[0] = 'a';
  // Ends the text after one letter; the bytes of the earlier word are still in the array behind
  // it. The later change to 'b' relies on this zero too.
  text.text.text[1] = 0;
  Input::FeedEvent(text);
  Input::FeedEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE));
  Input::FeedEvent(Key(SDL_KEYUP, SDL_SCANCODE_BACKSPACE));
  text.text.text[0] = 'b';
  Input::FeedEvent(text);
  std::string field;
  for (int f = 0; f < 4; ++f) {
    Input::BeginFrame();
    field += Input::inputString();
    // The text is added before the key is looked at, so 'b' must come in a later frame than the
    // Backspace press. In the same frame the field would be "ab", lose its last letter and end as
    // "a".
    if (Input::GetKeyDown(KeyCode::Backspace) && !field.empty()) field.pop_back();
  }
  EXPECT_EQ(field, "b");
}

}  // namespace
