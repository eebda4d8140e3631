// The screenshot tours reach the screens they are named after, by the same presses a player
// makes, so the pictures in docs/ can be made again at any time.

#include <string>
#include <vector>

#include "MenuWorld.h"
#include "engine/app/DemoRegistry.h"
#include "game/menus/MenuTour.h"

namespace menutest {
namespace {

class MenuTourTest : public MenuWorld {};

TEST_F(MenuTourTest, EachMenuTourEndsOnItsScreen) {
  struct Case {
    const char* demo;
    engine::Ref<engine::GameObject> game::Menu::*screen;
  };
  const std::vector<Case> cases = {{"menus-levels", &game::Menu::scr_Levels},
                                   {"menus-settings", &game::Menu::scr_Settings},
                                   {"menus-quit", &game::Menu::scr_Exit}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.demo);
    Restart();
    game::MenuTour::RegisterDemos();
    engine::SceneManager& scenes = engine::Engine::Get().scenes();
    scenes.SetActiveScene(scenes.CreateScene("Main"));
    const engine::DemoRegistry::Builder* build = engine::DemoRegistry::Find(c.demo);
    ASSERT_NE(build, nullptr);
    (*build)();
    Step(Frames(1.5));
    ASSERT_TRUE(game::Menu::main);
    EXPECT_TRUE(Active(menu().*c.screen));
    EXPECT_FALSE(Active(menu().scr_Main));
  }
}

}  // namespace
}  // namespace menutest
