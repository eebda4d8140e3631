// The colour-scheme tools on the real main scene: GradientChecker stepping through the schemes
// with Q and E (a step at the press, repeats from 0.5 s / 1 s after it about every 0.05 s, held
// within 0..99) and pushing an edited colour into the scheme and the screen; the content's table
// of 100 schemes, the game's 36 turning calmly around the hue wheel; LevelExamplesSwitcher
// wrapping at both ends.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "MenuWorld.h"
#include "engine/core/GameObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/authoring/GradientChecker.h"
#include "game/authoring/LevelExamplesSwitcher.h"

namespace menutest {
namespace {

using engine::KeyCode;

class ColorSchemeToolsTest : public MenuWorld {
 protected:
  void SetUp() override {
    MenuWorld::SetUp();
    ASSERT_NO_FATAL_FAILURE(Boot());
  }
  game::GradientChecker* AddChecker(int id) {
    auto* checker = engine::GameObject::Create("GradientChecker")->AddComponent<game::GradientChecker>();
    checker->menu = game::Menu::main;
    checker->id = id;
    Step();  // its first frame: the scheme copied in and shown
    return checker;
  }
  static engine::Color Top() { return menu().colorSchemeMaterials.front()->GetColor("_Color1"); }
  /// Holds `key` from the next frame for `frames` frames, then lets go.
  static void Hold(KeyCode key, int frames) {
    engine::ScriptedInput script;
    script.KeyDown(0, key).KeyUp(frames, key);
    engine::Input::SetScript(script);
  }
};

TEST_F(ColorSchemeToolsTest, HeldKeysStepOnceThenRepeatAndStopAtTheEnds) {
  game::GradientChecker* checker = AddChecker(10);
  EXPECT_TRUE(Top() == menu().SchemeOf(10).gradientTop);
  // E: one step at the press, none until 1 s later, then about one every 0.05 s.
  Hold(KeyCode::E, Frames(3));
  Step(1);
  EXPECT_EQ(checker->id, 11);
  EXPECT_TRUE(Top() == menu().SchemeOf(11).gradientTop);  // shown at once
  Step(Frames(0.95));
  EXPECT_EQ(checker->id, 11);
  Step(Frames(1));
  EXPECT_NEAR(checker->id, 11 + 20, 2);
  Step(Frames(1));
  EXPECT_NEAR(checker->id, 11 + 40, 2);
  EXPECT_TRUE(Top() == menu().SchemeOf(checker->id).gradientTop);
  // Held on, it stops at 99.
  Hold(KeyCode::E, Frames(5));
  Step(Frames(5) + 2);
  EXPECT_EQ(checker->id, 99);
  // Q repeats sooner, from 0.5 s, and stops at 0.
  Hold(KeyCode::Q, Frames(10));
  Step(1);
  EXPECT_EQ(checker->id, 98);
  Step(Frames(0.45));
  EXPECT_EQ(checker->id, 98);
  Step(Frames(1));
  EXPECT_NEAR(checker->id, 98 - 20, 2);
  Step(Frames(9));
  EXPECT_EQ(checker->id, 0);
  EXPECT_TRUE(Top() == menu().SchemeOf(0).gradientTop);
  // A tap steps once.
  engine::ScriptedInput tap;
  tap.KeyDown(0, KeyCode::E).KeyUp(1, KeyCode::E);
  engine::Input::SetScript(tap);
  Step(Frames(2));
  EXPECT_EQ(checker->id, 1);
}

TEST_F(ColorSchemeToolsTest, AnEditedColourGoesIntoTheSchemeAndOnScreen) {
  game::GradientChecker* checker = AddChecker(7);
  const engine::Color red(1, 0, 0, 1);
  checker->gradientTop = red;
  Step();
  EXPECT_TRUE(menu().SchemeOf(7).gradientTop == red);
  EXPECT_TRUE(Top() == red);
  EXPECT_TRUE(menu().colorSchemeMaterials.front()->GetColor("_ColorDark1") == game::Menu::Darken(red));
  // A change too small to count (squares summing below 1e-10) is left alone.
  checker->gradientBottom.r += 5e-6f;
  const engine::Color bottom = menu().SchemeOf(7).gradientBottom;
  Step();
  EXPECT_TRUE(menu().SchemeOf(7).gradientBottom == bottom);
}

TEST_F(ColorSchemeToolsTest, TheTableHas100SchemesAndTheGameOnesTurnCalmly) {
  ASSERT_EQ(menu().colorSchemes.size(), 100u);
  float previousHue = -1;
  float turned = 0;
  for (int id = 0; id < 100; ++id) {
    const game::ColorScheme& s = menu().colorSchemes[static_cast<size_t>(id)];
    float h = 0, sTop = 0, vTop = 0, sBottom = 0, vBottom = 0, hb = 0;
    engine::Color::RGBToHSV(s.gradientTop, h, sTop, vTop);
    engine::Color::RGBToHSV(s.gradientBottom, hb, sBottom, vBottom);
    SCOPED_TRACE("scheme " + std::to_string(id));
    // A light sky over a deeper ground, never loud: the ball, stars and rocks stay readable.
    EXPECT_GE(vTop, 0.75f);
    EXPECT_LE(sTop, 0.5f);
    EXPECT_LE(vBottom, vTop - 0.25f);
    EXPECT_EQ(s.gradientTop.a, 1.0f);
    if (id >= 36) continue;
    if (previousHue >= 0) {
      const float step = std::fabs(std::remainder((h - previousHue) * 360.0f, 360.0f));
      EXPECT_LE(step, 15.0f);  // one level to the next: a small step around the wheel
      turned += step;
    }
    previousHue = h;
  }
  EXPECT_GT(turned, 300.0f);  // levels 1 to 35 go most of the way round
}

TEST_F(ColorSchemeToolsTest, ExamplesSwitcherWrapsBothWays) {
  engine::GameObject* board = engine::GameObject::Create("Examples");
  auto* renderer = board->AddComponent<engine::SpriteRenderer>();
  auto* switcher = board->AddComponent<game::LevelExamplesSwitcher>();
  for (int i = 0; i < 3; ++i)
    switcher->sprites.push_back(engine::Sprite::Create(std::make_shared<engine::Texture>(2, 2, "Example" + std::to_string(i))));
  switcher->Previous();
  EXPECT_EQ(switcher->shown(), 2);
  EXPECT_EQ(renderer->sprite, switcher->sprites[2]);
  switcher->Next();
  switcher->Next();
  EXPECT_EQ(switcher->shown(), 1);
  EXPECT_EQ(renderer->sprite, switcher->sprites[1]);
  // No pictures: a log line, the picture shown stays.
  const std::shared_ptr<engine::Sprite> shown = renderer->sprite;
  switcher->sprites.clear();
  switcher->Next();
  EXPECT_EQ(renderer->sprite, shown);
  EXPECT_EQ(switcher->shown(), 1);
}

}  // namespace
}  // namespace menutest
