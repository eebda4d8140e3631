// The rating prompt over real launches of the game on one data folder: the launch counter in the
// settings file, the prompt on the fourth launch and every third after, never again once rated or
// declined; the stars, the store link for five of them only, and the thanks. Also the promo hand.

#include <string>

#include "MenuWorld.h"
#include "engine/app/CommandLine.h"
#include "engine/app/Device.h"
#include "engine/app/PlayerPrefs.h"
#include "engine/core/Log.h"
#include "game/core/AutoPlay.h"
#include "game/experimental/HandPromo.h"
#include "game/menus/RateThisApp.h"
#include "game/widgets/UI_LabelEasing.h"

namespace menutest {
namespace {

using game::RateThisApp;

class RatePromptTest : public MenuWorld {
 protected:
  RatePromptTest() { ratePrompt = true; }

  /// One more launch of the game on the same data folder.
  void Launch() {
    Restart();
    engine::Device::SetHeadless(true);  // a store link is only logged
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_TRUE(RateThisApp::main);
    Step(Frames(0.6));
  }
  static RateThisApp& rate() { return *RateThisApp::main; }
  static bool PromptShown() {
    const game::UI_LabelEasing& prompt = *rate().labelEasing_RateThis;
    return prompt.gameObject()->activeInHierarchy() && !prompt.isHided;
  }
  /// A click on a control of the prompt (a shown label lives at the top of the canvas).
  static void ClickPrompt(const std::string& path) {
    engine::GameObject* control = rate().labelEasing_RateThis->gameObject()->FindChild(path);
    ASSERT_NE(control, nullptr) << path;
    Tap(Centre(control));
  }
  static int Stored() { return engine::PlayerPrefs::GetInt(RateThisApp::kCounterKey, -99); }
};

TEST_F(RatePromptTest, ThePromptComesOnTheFourthLaunchAndEveryThirdAfterUntilDeclined) {
  struct Expect {
    bool prompt;
    int stored;
    bool objectOn;
  };
  const Expect launches[] = {{false, 1, true},  {false, 2, false}, {false, 3, false}, {true, 1, true},
                             {false, 2, false}, {false, 3, false}, {true, 1, true}};
  for (size_t i = 0; i < std::size(launches); ++i) {
    SCOPED_TRACE("launch " + std::to_string(i + 1));
    ASSERT_NO_FATAL_FAILURE(Launch());
    EXPECT_EQ(PromptShown(), launches[i].prompt);
    EXPECT_EQ(Stored(), launches[i].stored);
    EXPECT_EQ(rate().gameObject()->activeSelf(), launches[i].objectOn);
  }
  ClickPrompt("Never");
  EXPECT_EQ(Stored(), -1);
  Step(Frames(0.5));
  EXPECT_TRUE(rate().labelEasing_RateThis->isHided);
  for (int i = 0; i < 4; ++i) {
    ASSERT_NO_FATAL_FAILURE(Launch());
    EXPECT_FALSE(PromptShown());
    EXPECT_EQ(Stored(), -1);
  }
}

// A counter of 0 (never written by the game) counts as 1; Later starts the count again at 1.
TEST_F(RatePromptTest, AZeroCounterCountsOnAndLaterStartsAgain) {
  engine::PlayerPrefs::SetInt(RateThisApp::kCounterKey, 0);
  engine::PlayerPrefs::Save();
  ASSERT_NO_FATAL_FAILURE(Launch());
  EXPECT_EQ(Stored(), 1);
  engine::PlayerPrefs::SetInt(RateThisApp::kCounterKey, 3);
  engine::PlayerPrefs::Save();
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_TRUE(PromptShown());
  ClickPrompt("Later");
  EXPECT_EQ(Stored(), 1);
  ASSERT_NO_FATAL_FAILURE(Launch());
  EXPECT_EQ(Stored(), 2);
}

// A launch straight into a level neither asks nor counts: the next launch on the menu asks.
TEST_F(RatePromptTest, ALaunchIntoALevelNeitherAsksNorCounts) {
  engine::PlayerPrefs::SetInt(RateThisApp::kCounterKey, 3);
  engine::PlayerPrefs::Save();
  Restart();
  engine::SceneManager& scenes = engine::Engine::Get().scenes();
  mainScene = scenes.CreateScene("Main");
  mainScene->autoSimulation = true;
  scenes.SetActiveScene(mainScene);
  ASSERT_NE(engine::ContentLoader::LoadScene("scenes/main.json", true), nullptr);
  engine::CommandLineOptions options;
  options.level = 2;
  ASSERT_NE(game::AutoPlay::Attach(options), nullptr);
  Step(Frames(0.6));
  EXPECT_FALSE(PromptShown());
  EXPECT_EQ(Stored(), 3);
  ASSERT_NO_FATAL_FAILURE(Launch());
  EXPECT_TRUE(PromptShown());
}

// Stars lit by clicks; Rate stores -1, thanks the player, and opens the store link only for five
// stars, and only an http(s) link.
TEST_F(RatePromptTest, RatingThanksAndOnlyFiveStarsOpenTheStorePage) {
  struct Case {
    const char* name;
    int star;  // the star clicked, 1..5
    const char* url;
    const char* logged;  // null: no link asked for
  };
  const Case cases[] = {
      {"four", 4, nullptr, nullptr},
      {"five", 5, nullptr, "OpenURL: https://example.com/wobble/rate (headless run, not opened)"},
      {"five, not a web link", 5, "file:///etc/passwd", "OpenURL: refused 'file:///etc/passwd'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::SetInt(RateThisApp::kCounterKey, 3);
    engine::PlayerPrefs::Save();
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_TRUE(PromptShown());
    if (c.url) rate().url = c.url;
    ClickPrompt("Stars/Star" + std::to_string(c.star));
    EXPECT_EQ(rate().LitStars(), c.star);
    engine::LogCapture log;
    ClickPrompt("Rate");
    EXPECT_EQ(Stored(), -1);
    EXPECT_TRUE(rate().labelEasing_RateThis->isHided);
    EXPECT_FALSE(rate().labelEasing_ThankYou->isHided) << "the thanks follow any rating";
    if (c.logged) EXPECT_TRUE(log.Contains(c.logged));
    else EXPECT_FALSE(log.Contains("OpenURL"));
    // They stay to be read, then go by themselves with nothing clicked.
    const game::UI_LabelEasing& thanks = *rate().labelEasing_ThankYou;
    Step(Frames(thanks.showDuration + RateThisApp::kThanksSeconds - 0.2f));
    EXPECT_FALSE(thanks.isHided);
    Step(Frames(0.3f + thanks.hideDuration + 0.1f));
    EXPECT_TRUE(thanks.isHided);
    EXPECT_FALSE(thanks.gameObject()->activeInHierarchy());
    EXPECT_FALSE(game::UI_LabelEasing::IsAnyLabelShowed(false)) << "a hidden popup still holds the screen";
  }
}

// The promo hand follows the pointer and presses down while it is held.
TEST_F(RatePromptTest, ThePromoHandFollowsThePointer) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  engine::GameObject* hand = engine::GameObject::Create("Hand");
  auto* rt = hand->AddComponent<engine::RectTransform>();
  hand->transform()->SetParent(engine::GameObject::Find("Canvas")->transform(), false);
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({0, 0});
  rt->SetLocalScale({2, 2, 1});
  hand->AddComponent<game::HandPromo>();
  engine::ScriptedInput script;
  script.PointerMove(0, {300, 200}).PointerDown(2, {310, 220});
  engine::Input::SetScript(script);
  Step(2);
  EXPECT_EQ(rt->anchoredPosition(), engine::Vector2(300, 200));
  EXPECT_FLOAT_EQ(rt->localScale().x, 2);
  Step();
  EXPECT_EQ(rt->anchoredPosition(), engine::Vector2(310, 220));
  EXPECT_FLOAT_EQ(rt->localScale().x, 1.6f);
  EXPECT_FLOAT_EQ(rt->localScale().y, 1.6f);
}

}  // namespace
}  // namespace menutest
