// Moving between the screens as a player does: clicks on the screens' own buttons and the Escape
// key, through the real frame loop, with the transitions, the cover and the camera's glide.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "MenuWorld.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "game/audio/MusicPlayer.h"
#include "game/core/Level.h"
#include "game/core/State.h"

namespace menutest {
namespace {

using game::Globals;
using game::State;

// Drives the game's screens with scripted clicks and Escape presses, then checks which screens are
// active, the game state, the camera position and the cover. Most tests call Boot first, act, step
// a fixed number of 1/60 s frames or call Settle, and then read the live menu. Table-driven tests
// call Restart before Boot for each row, so no row inherits the screen or level of the one before.
// Settle matters throughout: presses made during a transition or under the cover are dropped, so a
// click sent too early would test nothing.
class NavigationTest : public MenuWorld {
 protected:
  static engine::Vector3 CameraPosition() { return engine::Camera::main()->transform()->position(); }

  // Must start on the main menu, whose Play button it clicks. The state reaches gameLoaded while
  // the cover is still up, so the closing Settle is what makes the level's own buttons usable. A
  // failed assertion leaves only this helper, not the calling test.
  static void PlayLevel() {
    Click("Canvas/Main/Play");
    ASSERT_GE(StepUntil([] { return Globals::gameState == State::gameLoaded; }, Frames(2)), 0);
    Settle();
  }
};

TEST_F(NavigationTest, EscapeMovesBackOneScreenFromEveryScreenAsTheGameDefines) {
  struct Case {
    const char* name;
    std::function<void()> reach;
    std::function<void()> check;
  };
  // In each row, reach starts from the freshly booted main menu and check runs after one Escape
  // has played out. The first row reaches nothing because it is already where it needs to be.
  const std::vector<Case> cases = {
      {"main opens the quit screen", [] {},
       [] {
         EXPECT_TRUE(Active(menu().scr_Exit));
         EXPECT_FALSE(Active(menu().scr_Main));
       }},
      {"quit screen goes back to main", [] { Escape(Frames(0.5)); },
       [] {
         EXPECT_TRUE(Active(menu().scr_Main));
         EXPECT_FALSE(Active(menu().scr_Exit));
       }},
      {"level select goes back to main, the camera stays", [] { Click("Canvas/Main/Levels"); },
       [] {
         EXPECT_TRUE(Active(menu().scr_Main));
         EXPECT_FALSE(Active(menu().scr_Levels));
         // Escape changes the screen but leaves the camera where the level select put it. The Back
         // button differs: the next test expects the main camera position after it.
         EXPECT_EQ(CameraPosition(), game::Menu::kLevelsCameraPosition);
       }},
      {"settings do not react", [] { Click("Canvas/Main/Settings"); },
       [] {
         EXPECT_TRUE(Active(menu().scr_Settings));
         EXPECT_FALSE(Active(menu().scr_Main));
         EXPECT_FALSE(Active(menu().scr_Exit));
       }},
      {"a level goes back to the menu", [] { PlayLevel(); },
       [] {
         EXPECT_EQ(Globals::gameState, State::menu);
         EXPECT_FALSE(game::Level::current);
         EXPECT_TRUE(Active(menu().scr_Main));
         EXPECT_FALSE(Active(menu().scr_Game));
         // Leaving a level must also empty the effector bar, both the list and the objects under
         // its container, or the next level would start with stale buttons.
         EXPECT_TRUE(menu().effectorButtons.empty());
         EXPECT_EQ(menu().effectorButtons_Container->childCount(), 0);
       }},
      {"the finish screen does not react",
       [] {
         PlayLevel();
         // Finish is called directly, so no ball has to run to its goal. The level stays loaded,
         // which check confirms after the Escape.
         game::GameController::main->Finish();
       },
       [] {
         EXPECT_EQ(Globals::gameState, State::finish);
         EXPECT_TRUE(Active(menu().scr_Finish));
         EXPECT_TRUE(game::Level::current);
       }},
      {"the game-complete screen goes back to the menu",
       [] {
         PlayLevel();
         // The screen is shown over a loaded level, so Escape has to end the level as well as
         // change the screen.
         menu().ShowScreen(menu().scr_GameComplete.get(), 0);
         Settle();
       },
       [] {
         EXPECT_EQ(Globals::gameState, State::menu);
         EXPECT_FALSE(Active(menu().scr_GameComplete));
         EXPECT_TRUE(Active(menu().scr_Main));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Boot();
    c.reach();
    Settle();
    // Escape is ignored while a transition holds the lock, hence the Settle just before it.
    Escape();
    // 90 frames pass whether or not anything happens. Rows that expect no reaction need that time,
    // since a wrong reaction would otherwise come after the check.
    Step(Frames(1.5));
    Settle();
    c.check();
  }
}

TEST_F(NavigationTest, EveryScreensWayBackLeadsToTheMainMenu) {
  struct Case {
    const char* button;
    std::function<void()> reach;
  };
  const std::vector<Case> cases = {
      {"Canvas/Levels/Back", [] { Click("Canvas/Main/Levels"); }},
      {"Canvas/Settings/Panel/Back", [] { Click("Canvas/Main/Settings"); }},
      {"Canvas/Exit/Panel/No", [] { Escape(); }},
      {"Canvas/Game/BackToMenu", [] { PlayLevel(); }},
      {"Canvas/Finish/Buttons/Menu",
       [] {
         PlayLevel();
         game::GameController::main->Finish();
         // 4.7 s is 282 frames. Clicking earlier would aim at a button that is still moving.
         Step(Frames(4.7));  // the button row has risen
       }},
      {"Canvas/GameComplete/Panel/Menu",
       [] {
         PlayLevel();
         menu().ShowScreen(menu().scr_GameComplete.get(), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Restart();
    Boot();
    c.reach();
    Settle();
    Click(c.button);
    Step(Frames(1.2));
    Settle();
    EXPECT_EQ(Globals::gameState, State::menu);
    EXPECT_TRUE(Active(menu().scr_Main));
    // The list is built inside the loop because Restart and Boot replace the menu, and pointers
    // taken from an earlier row would refer to the old one.
    for (const engine::Ref<engine::GameObject>* other : {&menu().scr_Levels, &menu().scr_Settings, &menu().scr_Exit,
                                                         &menu().scr_Game, &menu().scr_Finish, &menu().scr_GameComplete})
      EXPECT_FALSE(Active(*other)) << (*other)->name;
    EXPECT_EQ(CameraPosition(), game::Menu::kMainCameraPosition);
  }
}

TEST_F(NavigationTest, SwitchingWithTheFaderChangesScreensBehindTheCover) {
  Boot();
  menu().SwitchScreenWithFader(menu().scr_Levels.get());
  // 24 frames in, the old screen still stands under the cover; 12 frames later the swap is done.
  // The swap must therefore fall between 0.4 s and 0.6 s.
  Step(Frames(0.4));
  EXPECT_TRUE(Active(menu().scr_Main));
  EXPECT_TRUE(menu().img_Fader->gameObject()->activeSelf());
  Step(Frames(0.2));
  EXPECT_TRUE(Active(menu().scr_Levels));
  EXPECT_FALSE(Active(menu().scr_Main));
  EXPECT_FALSE(Active(menu().menuScene));
  Settle();
  EXPECT_FALSE(menu().img_Fader->gameObject()->activeSelf());
  EXPECT_FALSE(menu().cor_SwitchScreen.running());
}

TEST_F(NavigationTest, EscapeTwiceWithinAQuarterSecondOpensTheQuitScreenOnce) {
  Boot();
  engine::ScriptedInput script;
  // The presses are 8 frames apart, about 0.13 s.
  script.KeyPress(0, engine::KeyCode::Escape).KeyPress(8, engine::KeyCode::Escape);
  engine::Input::SetScript(script);
  // The second press falls in the transition: the quit screen's fade-in never starts over.
  float alpha = 0;
  for (int frame = 0; frame < Frames(1); ++frame) {
    Step();
    if (!Active(menu().scr_Exit)) continue;
    const float now = menu().scr_Exit->GetComponent<engine::CanvasGroup>()->alpha;
    // A fade that started over would drop alpha below the last value seen, so comparing
    // neighbouring frames catches it even if the end state is right.
    EXPECT_GE(now, alpha) << "frame " << frame;
    alpha = now;
  }
  // Also proves the quit screen appeared at all, as alpha would otherwise still be 0.
  EXPECT_EQ(alpha, 1.0f);
  EXPECT_FALSE(Active(menu().scr_Main));
}

TEST_F(NavigationTest, TheLevelSelectIsReachedAndLeftWithTheCamerasGlide) {
  Boot();
  ASSERT_EQ(CameraPosition(), game::Menu::kMainCameraPosition);
  Click("Canvas/Main/Levels", 0);
  // Half-way through the glide the level select begins to show.
  Step(Frames(0.2));
  // Both bounds are needed: together they show the camera is between its two resting places,
  // neither waiting at the start nor already jumped to the end.
  EXPECT_LT(CameraPosition().x, -1.0f);
  EXPECT_GT(CameraPosition().x, -23.0f);
  EXPECT_TRUE(menu().escapeLocked());
  Settle();
  EXPECT_EQ(CameraPosition(), game::Menu::kLevelsCameraPosition);
  EXPECT_TRUE(Active(menu().scr_Levels));
  EXPECT_FALSE(Active(menu().scr_Main));

  Click("Canvas/Levels/Back");
  Settle();
  EXPECT_EQ(CameraPosition(), game::Menu::kMainCameraPosition);
  EXPECT_TRUE(Active(menu().scr_Main));
  EXPECT_FALSE(Active(menu().scr_Levels));
  // Left ready to be shown again.
  const auto* group = menu().scr_Levels->GetComponent<engine::CanvasGroup>();
  EXPECT_EQ(group->alpha, 1.0f);
  EXPECT_TRUE(group->interactable);
  EXPECT_EQ(menu().scr_Levels->transform()->localScale(), engine::Vector3::one());
}

TEST_F(NavigationTest, PressesDuringATransitionOrUnderTheCoverDoNothing) {
  Boot();
  // The quit screen fades in; its buttons take no press until it has settled.
  Escape();
  Step(3);
  ASSERT_TRUE(Active(menu().scr_Exit));
  ASSERT_TRUE(menu().escapeLocked());
  // No extra frames are added, so the press and release both fall inside the fade.
  Click("Canvas/Exit/Panel/No", 0);
  Settle();
  EXPECT_TRUE(Active(menu().scr_Exit));
  EXPECT_FALSE(Active(menu().scr_Main));
  // The same click now works, which shows the earlier one was aimed correctly and was refused only
  // for its timing.
  Click("Canvas/Exit/Panel/No");
  Settle();
  EXPECT_TRUE(Active(menu().scr_Main));

  // A press on Start while the cover still slides away does not start the run.
  Click("Canvas/Main/Play", 0);
  // PlayLevel is not used here because its Settle would wait until the cover had gone.
  ASSERT_GE(StepUntil([] { return Globals::gameState == State::gameLoaded; }, Frames(2)), 0);
  ASSERT_TRUE(menu().img_Fader->gameObject()->activeSelf());
  Click("Canvas/Game/Start", 0);
  EXPECT_EQ(Globals::gameState, State::gameLoaded);
  Settle();
  Click("Canvas/Game/Start");
  EXPECT_EQ(Globals::gameState, State::gameStarted);
}

TEST_F(NavigationTest, BackToMenuTearsTheLevelDownBehindTheCoverAndPlayWorksAgain) {
  Boot();
  PlayLevel();
  game::GameController& gc = *game::GameController::main;
  // Kept only to compare addresses later. The scene is destroyed on the way back, so this pointer
  // must not be dereferenced after that.
  engine::Scene* levelScene = gc.levelScene.get();
  ASSERT_NE(levelScene, nullptr);
  Click("Canvas/Game/BackToMenu", 0);
  Step(Frames(0.25));
  // Covered first, the level still standing.
  EXPECT_TRUE(game::Level::current);
  EXPECT_TRUE(menu().img_Fader->gameObject()->activeSelf());
  Step(Frames(0.3));
  EXPECT_FALSE(game::Level::current);
  EXPECT_EQ(Globals::gameState, State::menu);
  EXPECT_TRUE(Active(menu().scr_Main));
  EXPECT_TRUE(Active(menu().menuScene));
  EXPECT_EQ(engine::Engine::Get().scenes().GetActiveScene(), gc.mainScene.get());
  Settle();
  EXPECT_FALSE(menu().img_Fader->gameObject()->activeSelf());
  // Unloading must remove the level's scene from the engine's list, not merely make another scene
  // active.
  for (const auto& scene : engine::Engine::Get().scenes().scenes()) EXPECT_NE(scene.get(), levelScene);
  Step(Frames(1));
  EXPECT_EQ(game::MusicPlayer::main->aSrc->clip(), game::MusicPlayer::main->clip_Menu);

  PlayLevel();
  EXPECT_EQ(Globals::gameState, State::gameLoaded);
  EXPECT_TRUE(game::Level::current);
}

TEST_F(NavigationTest, ScreensKeepTheReferenceLayoutAtEveryAspectRatio) {
  struct Size {
    int w, h;
  };
  for (const Size size : {Size{1280, 720}, Size{1024, 768}, Size{2400, 1080}}) {
    SCOPED_TRACE(std::to_string(size.w) + " x " + std::to_string(size.h));
    Restart(size.w, size.h);
    Boot();
    const engine::Rect canvas = Globals::rt_Canvas->rect();
    const float R = Globals::canvasScaler->referenceResolution.x, Ry = Globals::canvasScaler->referenceResolution.y;
    // The reference layout at the reference size against the window's shorter side.
    const float k = std::min(canvas.width / R, canvas.height / Ry);
    for (const auto& rt : menu().scrTransformsForAspectScale) {
      ASSERT_TRUE(rt);
      EXPECT_NEAR(rt->localScale().x, k, 1e-5f);
      EXPECT_NEAR(rt->localScale().y, k, 1e-5f);
      // As wide as the window at that scale (R on narrower windows), and Ry high: a narrower
      // window keeps the designed shape, centred (bars above and below).
      EXPECT_NEAR(rt->rect().width, std::max(R, canvas.width / k), 1e-2f);
      EXPECT_NEAR(rt->rect().height, Ry, 1e-2f);
      // At 1024 x 768 this is min(768, 576) = 576, so the corners lie at y = 96 and y = 672. At
      // 2400 x 1080 it is min(1080, 1350) = 1080, which leaves no bars.
      const float shownHigh = std::min<float>(size.h, size.w * 9.0f / 16.0f);
      const auto corners = rt->GetWorldCorners();
      EXPECT_NEAR(corners[0].x, 0, 0.5f);
      EXPECT_NEAR(corners[0].y, (size.h - shownHigh) / 2, 0.5f);
      EXPECT_NEAR(corners[2].x, size.w, 0.5f);
      EXPECT_NEAR(corners[2].y, (size.h + shownHigh) / 2, 0.5f);
    }
  }
  // A window resized later is followed.
  engine::Screen::SetSize(1280, 720);
  // The world still standing is the last case's, 2400 x 1080, so the extra width it was given must
  // be taken back, not just the scale changed.
  Step(2);
  for (const auto& rt : menu().scrTransformsForAspectScale) {
    EXPECT_NEAR(rt->localScale().x, 1.0f, 1e-5f);
    EXPECT_NEAR(rt->sizeDelta().x, 0.0f, 1e-3f);
  }
}

}  // namespace
}  // namespace menutest
