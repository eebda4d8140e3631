// The solve sign and the offer: when the minute brings it down, what grabs it, what its release
// and the game's own hide do, on the real main scene with a scripted video service.

#include "SolveWorld.h"
#include "engine/ui/Image.h"

namespace solvetest {
namespace {

class SolveSignTest : public SolveWorld {};

// The offer comes only after a full minute on the level, only while a video is ready, and once.
TEST_F(SolveSignTest, TheSignDropsAMinuteIntoTheLevelWhenAVideoIsReady) {
  ASSERT_NO_FATAL_FAILURE(BootScripted());
  ASSERT_NO_FATAL_FAILURE(Open(2));
  ASSERT_TRUE(game::AdsInitializer::RewardedVideoReady());
  const float loaded = controller().solveButtonTimer;
  Step(Frames(59));
  EXPECT_TRUE(sign().isHided) << "not before the minute";
  // Up, nothing of it shows: above a 4:3 or tall view "up" lies inside the window.
  EXPECT_FALSE(sign().rt_button->gameObject()->activeSelf());
  EXPECT_FALSE(sign().rt_rope->gameObject()->activeSelf());
  const int frames = WaitForSign();
  ASSERT_GE(frames, 0) << "the sign never dropped";
  EXPECT_TRUE(sign().rt_button->gameObject()->activeSelf());
  EXPECT_TRUE(sign().rt_rope->gameObject()->activeSelf());
  EXPECT_GT(engine::Time::time(), loaded + 60.0f);
  EXPECT_TRUE(controller().solveButtonShowed);
  // It swings while it hangs, within five degrees.
  float widest = 0;
  for (int i = 0; i < Frames(3); ++i, Step()) widest = std::max(widest, std::fabs(std::remainder(sign().root()->localEulerAngles().z, 360.0f)));
  EXPECT_GT(widest, 4.0f);
  EXPECT_LE(widest, 5.0f);
}

// No offer while no video is ready: a service that failed to start, or a run outside a level.
TEST_F(SolveSignTest, NoOfferWithoutAReadyVideo) {
  game::ScriptedRewardedVideo::Script refused;
  refused.initSucceeds = false;
  ASSERT_NO_FATAL_FAILURE(BootScripted(refused));
  ASSERT_NO_FATAL_FAILURE(Open(2));
  EXPECT_EQ(game::AdsInitializer::main->rewardedVideoAd, nullptr);
  Step(Frames(70));
  EXPECT_TRUE(sign().isHided);
  EXPECT_FALSE(controller().solveButtonShowed);
}

// No offer once every position of the solution shows: a video then would place nothing. A
// position opened again (its effector picked up) brings the offer back.
TEST_F(SolveSignTest, NoOfferWhileTheWholeSolutionShows) {
  ASSERT_NO_FATAL_FAILURE(BootScripted());
  ASSERT_NO_FATAL_FAILURE(Open(2));
  controller().LoadSolve();  // the reward of a video: level 2's one position placed
  auto& positions = game::Level::current->solvedEffectorPositions;
  ASSERT_EQ(positions.size(), 1u);
  ASSERT_TRUE(positions[0].isSolved);
  Step(Frames(70));
  EXPECT_TRUE(sign().isHided);
  EXPECT_FALSE(controller().solveButtonShowed);
  positions[0].isSolved = false;
  EXPECT_GE(WaitForSign(1), 0) << "a minute has passed and a position is open again";
}

// Pulled and let go, the sign goes up and raises OnClick once, at the end of the 0.3 s hide,
// which shows the video; the game's own hide (the finish, the main menu) raises nothing.
TEST_F(SolveSignTest, AReleaseRaisesOnClickAtTheEndOfTheHideAndTheGamesHideDoesNot) {
  ASSERT_NO_FATAL_FAILURE(BootScripted());
  ASSERT_NO_FATAL_FAILURE(Open(2));
  ASSERT_GE(WaitForSign(), 0);

  const Vector2 at = Centre(sign().rt_button->gameObject());
  engine::ScriptedInput pull;
  pull.Drag(0, at, at - Vector2(0, 200), 10);
  engine::Input::SetScript(pull);
  Step(6);
  EXPECT_TRUE(sign().locked());
  EXPECT_LT(sign().rt_button->anchoredPosition().y, game::Button_Solve::kButtonRest.y - 50) << "it follows the pointer";
  EXPECT_GT(sign().rt_rope->sizeDelta().y, game::Button_Solve::kRopeRestLength) << "the rope stretches";
  Step(6);  // released
  EXPECT_TRUE(sign().isMoving);
  EXPECT_EQ(service->showsStarted, 0);
  Step(Frames(0.3) + 1);
  EXPECT_EQ(service->showsStarted, 1) << "OnClick showed the video";
  EXPECT_FALSE(sign().isMoving);
  EXPECT_EQ(sign().root()->anchoredPosition().y, game::Button_Solve::kUpY);
  EXPECT_FALSE(sign().rt_button->gameObject()->activeSelf()) << "back up, it shows no more";

  // The game takes a dropped sign up without a click.
  service->FinishShow(true);
  Step(2);
  ASSERT_FALSE(controller().solveButtonShowed);
  // The reward placed level 2's one position; picked up again, the offer comes back.
  game::Level::current->solvedEffectorPositions[0].isSolved = false;
  ASSERT_GE(WaitForSign(), 0);
  Escape();
  Step(Frames(1));
  EXPECT_TRUE(sign().isHided);
  EXPECT_EQ(service->showsStarted, 1);
}

// A press on the sign while another UI element lies on top of it grabs nothing, as does a press
// while the sign goes up.
TEST_F(SolveSignTest, AGrabUnderAnotherElementOrDuringTheHideIsRefused) {
  ASSERT_NO_FATAL_FAILURE(BootScripted());
  ASSERT_NO_FATAL_FAILURE(Open(2));
  ASSERT_GE(WaitForSign(), 0);
  engine::GameObject* cover = engine::GameObject::Create("Cover");
  auto* rt = cover->AddComponent<engine::RectTransform>();
  cover->transform()->SetParent(engine::GameObject::Find("Canvas")->transform(), false);
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({1, 1});
  rt->SetSizeDelta({0, 0});
  cover->AddComponent<engine::Image>()->color = engine::Color(0, 0, 0, 0.2f);
  const Vector2 at = Centre(sign().rt_button->gameObject());
  Tap(at);
  EXPECT_FALSE(sign().locked());
  EXPECT_FALSE(sign().isHided);
  engine::Object::DestroyImmediate(cover);

  sign().HideButton();
  Step();
  engine::ScriptedInput press;
  press.PointerDown(0, Centre(sign().rt_button->gameObject()));
  engine::Input::SetScript(press);
  Step();
  EXPECT_FALSE(sign().locked()) << "no grab while it goes up";
}

}  // namespace
}  // namespace solvetest
