// Placing effectors through the real game screen: the bar filled by the menu from the level's
// list, effectors taken from its buttons and dragged with scripted pointer input, the selection
// pass on every press, drops that stay or go back to the bar, the lock of an effector designed
// into the level, the tutorial hints of level 1 and the solution's marks.

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "EffectorWorld.h"
#include "engine/core/Routine.h"
#include "engine/render/VectorShape.h"
#include "engine/ui/Text.h"
#include "game/effectors/RotationHandle.h"
#include "game/widgets/MenuButton.h"

namespace efftest {
namespace {

using game::Effector;
using Type = game::Effector::Type;

class EffectorPlacementTest : public EffectorGame {
 protected:
  static Vector2 PositionOf(const Effector& e) { return Vector2(e.transform()->position()); }
  static Vector2 Centre(const engine::RectTransform& rt) {
    const auto corners = rt.GetWorldCorners();
    return (Vector2(corners[0]) + Vector2(corners[2])) * 0.5f;
  }
  static bool HintShown(int i) { return game::Menu::main->instructions.at(static_cast<size_t>(i))->activeSelf(); }
  static Effector* LockedOne() {
    for (const auto& e : LevelNow().effectorsDefault)
      if (e && e->isDefault) return e.get();
    return nullptr;
  }
  /// Two balloons and the impulse placed in the level; returns them in that order.
  std::vector<Effector*> PlaceThree(Vector2 a, Vector2 b, Vector2 impulse) {
    DragFromBar(0, a);
    DragFromBar(0, b);
    DragFromBar(1, impulse);
    std::vector<Effector*> placed;
    for (const auto& e : Added()) placed.push_back(e.get());
    return placed;
  }
};

TEST_F(EffectorPlacementTest, AnEffectorTakenFromTheBarFollowsThePointerAndStaysWhereDropped) {
  Boot();
  Load(1);
  ASSERT_EQ(game::Menu::main->effectorButtons.size(), 3u);
  EXPECT_EQ(Button(0).count, 2);

  engine::ScriptedInput script;
  script.PointerDown(0, ButtonPoint(0)).PointerMove(3, ScreenOf({-1, 0})).PointerMove(6, ScreenOf({1, 1}));
  engine::Input::SetScript(script);
  Step(5);
  ASSERT_EQ(Added().size(), 1u);
  Effector& held = AddedAt(0);
  EXPECT_TRUE(held.held());
  EXPECT_TRUE(Effector::isMoving);
  EXPECT_EQ(held.btnEffector.get(), &Button(0));
  EXPECT_NEAR(PositionOf(held).x, -1, 0.02f);
  EXPECT_NEAR(held.transform()->position().z, Effector::kHeldZ, 1e-4f);
  EXPECT_EQ(Button(0).count, 1);
  EXPECT_EQ(Button(0).txt_Count->text, "1");

  engine::ScriptedInput release;  // a new script: frame 0 is the next frame
  release.PointerUp(1, ScreenOf({1, 1}));
  Play(release);
  ASSERT_EQ(Added().size(), 1u);
  EXPECT_FALSE(held.held());
  EXPECT_FALSE(Effector::isMoving);
  EXPECT_NEAR(PositionOf(held).x, 1, 0.02f);
  EXPECT_NEAR(PositionOf(held).y, 1, 0.02f);
  // Still selected, its indicator shown and sized to the hit radius.
  EXPECT_TRUE(held.selected);
  EXPECT_TRUE(held.selectedIndicator->activeSelf());
  EXPECT_NEAR(held.selectedIndicator->transform()->localScale().x, 2 * held.radiusInner, 1e-5f);
  EXPECT_EQ(Button(0).count, 1);
}

// Where a drop goes back to its button, at several window sizes: the bar's buttons, a control
// of the game screen, the band below the bar's upper edge between two buttons, off the window.
struct Refusal {
  const char* where;
  int width, height;
};
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.where << " at " << r.width << "x" << r.height; }

class RefusedDropTest : public EffectorPlacementTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedDropTest, ReturnsTheEffectorToItsButton) {
  const Refusal r = GetParam();
  engine::Screen::SetSize(r.width, r.height);
  Boot();
  Load(1);
  Step(2);
  const std::string where = r.where;
  Vector2 target;
  if (where == "bar button") target = ButtonPoint(2);
  else if (where == "game control") target = Centre(*game::Menu::main->rectTransformsGameScreen[0]);
  else if (where == "below the bar") {
    // Half-way between buttons 0 and 1, level with their centres: on no button, under the edge.
    target = (ButtonPoint(0) + ButtonPoint(1)) * 0.5f;
    ASSERT_LT(target.y, game::Menu::main->effectorButtons_Curve.Evaluate(target.x));
  } else target = {-30.0f, static_cast<float>(r.height) * 0.5f};

  engine::ScriptedInput script;
  script.Drag(0, ButtonPoint(0), target, 8);
  Play(script);
  EXPECT_TRUE(Added().empty()) << where;
  EXPECT_EQ(Button(0).count, 2) << where;
  EXPECT_FALSE(Effector::isMoving);
  // A drop just above the edge at the same x stays.
  if (where == "below the bar") {
    const float edge = game::Menu::main->effectorButtons_Curve.Evaluate(target.x);
    script = {};
    script.Drag(0, ButtonPoint(0), {target.x, edge + 0.05f * static_cast<float>(r.height)}, 8);
    Play(script);
    EXPECT_EQ(Added().size(), 1u);
    EXPECT_EQ(Button(0).count, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Drops, RefusedDropTest,
                         ::testing::Values(Refusal{"bar button", 1280, 720}, Refusal{"game control", 1280, 720},
                                           Refusal{"below the bar", 1280, 720}, Refusal{"below the bar", 1920, 1080},
                                           Refusal{"below the bar", 800, 600}, Refusal{"bar button", 2560, 1080},
                                           Refusal{"off the window", 1280, 720}));

// The tooltip's line, turned towards its button, ends at the button's rim at any window size
// (positions are pixels, sizes canvas units).
class TooltipLineTest : public EffectorPlacementTest, public ::testing::WithParamInterface<int> {};

TEST_P(TooltipLineTest, EndsAtTheButtonsRim) {
  const int height = GetParam();
  engine::Screen::SetSize(height * 16 / 9, height);
  Boot();
  Load(1);
  for (size_t i = 0; i < game::Menu::main->effectorButtons.size(); ++i) {
    const game::ButtonEffector& button = Button(static_cast<int>(i));
    const engine::RectTransform& line = *button.rt_LineTarget;
    const float k = line.lossyScale().x;
    const Vector2 from(line.position()), centre(button.rt->position());
    const Vector2 along(line.right());
    EXPECT_NEAR(Vector2::Dot(along, (centre - from).normalized()), 1.0f, 1e-4f) << "button " << i;
    const Vector2 end = from + along * (line.rect().width * k);
    EXPECT_NEAR(Vector2::Distance(end, centre), 0.5f * button.rt->rect().width * k, 0.5f) << "button " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(WindowHeights, TooltipLineTest, ::testing::Values(720, 1080, 1440));

TEST_F(EffectorPlacementTest, CountsDimTheButtonAndBadEntriesCostNothing) {
  Boot();
  // Level 2's bar: balloons 3, softness 0, an entry of no known kind (2), a platform (1).
  game::Data::LevelTemplate(2)->effectors[2].effector = static_cast<Type>(99);
  {
    engine::LogCapture log;
    Load(2);
    EXPECT_TRUE(log.Contains("no effector kind 99"));
  }
  game::ButtonEffector& empty = Button(1);
  EXPECT_FALSE(empty.mBtn->interactable);
  EXPECT_FLOAT_EQ(empty.txt_Count->color.a, 0.3f);
  EXPECT_FLOAT_EQ(Button(0).txt_Count->color.a, 1.0f);
  EXPECT_EQ(empty.TakeEffectorForSolve(), nullptr);
  DragFromBar(1, {0, 1});
  DragFromBar(2, {1, 1});
  EXPECT_TRUE(Added().empty());
  EXPECT_EQ(empty.count, 0);
  EXPECT_EQ(Button(2).count, 2);

  // Outside placement the bar hands out nothing.
  game::Globals::gameState = game::State::menu;
  Button(3).TakeEffector();
  EXPECT_TRUE(Added().empty());
  EXPECT_EQ(Button(3).count, 1);
  game::Globals::gameState = game::State::gameLoaded;

  // The last platform leaves the button dimmed; bringing it back lights the button again.
  DragFromBar(3, {2, 0});
  ASSERT_EQ(Added().size(), 1u);
  EXPECT_EQ(Button(3).count, 0);
  EXPECT_FALSE(Button(3).mBtn->interactable);
  DragWorld({2, 0}, Vector2{0, 0});  // picks it up (it is selected) and moves it
  ASSERT_EQ(Added().size(), 1u);
  engine::ScriptedInput back;
  back.Drag(0, ScreenOf({0, 0}), ButtonPoint(3), 8);
  Play(back);
  EXPECT_TRUE(Added().empty());
  EXPECT_EQ(Button(3).count, 1);
  EXPECT_TRUE(Button(3).mBtn->interactable);
  EXPECT_FLOAT_EQ(Button(3).txt_Count->color.a, 1.0f);
}

TEST_F(EffectorPlacementTest, APressOnEmptyGroundDeselectsAndTheNearerOrTheSelectedOneIsPickedUp) {
  Boot();
  Load(1);
  std::vector<Effector*> e = PlaceThree({-3, 1}, {-2.2f, 1}, {2, 1});
  ASSERT_EQ(e.size(), 3u);
  Effector& a = *e[0];
  Effector& b = *e[1];
  EXPECT_TRUE(e[2]->selected);  // the last one dropped
  EXPECT_FALSE(a.selected || b.selected);

  TapWorld({0, 3});
  EXPECT_FALSE(a.selected || b.selected || e[2]->selected);
  EXPECT_FALSE(Effector::IsAnySelected());

  // A press at -2.55 reaches both balloons (0.45 and 0.35 away): the nearer one, b, is taken.
  const Vector2 between{-2.55f, 1};
  DragWorld(between, between + Vector2(0, 1.5f));
  EXPECT_TRUE(b.selected);
  EXPECT_FALSE(a.selected);
  EXPECT_NEAR(PositionOf(b).y, 2.5f, 0.02f);
  EXPECT_NEAR(PositionOf(a).y, 1, 0.02f);
  DragWorld({-2.2f, 2.5f}, {-2.2f, 1});  // b back beside a, still selected

  // With a selected, the same press takes a, though b is nearer.
  TapWorld({-3, 1});
  ASSERT_TRUE(a.selected);
  ASSERT_FALSE(b.selected);
  DragWorld(between, between - Vector2(0, 1.5f));
  EXPECT_TRUE(a.selected);
  EXPECT_NEAR(PositionOf(a).y, -0.5f, 0.02f);
  EXPECT_NEAR(PositionOf(b).y, 1, 0.02f);
}

TEST_F(EffectorPlacementTest, APressInTheSelectedRingKeepsTheSelectionAndTurnsInsteadOfPickingUp) {
  Boot();
  Load(1);
  std::vector<Effector*> e = PlaceThree({-3, 1}, {3.0f, 0}, {2, 0});
  Effector& impulse = *e[2];
  Effector& balloon = *e[1];
  ASSERT_TRUE(impulse.selected);
  ASSERT_TRUE(impulse.rotationHandle->controls->activeSelf());
  // The balloon's centre lies 1.0 from the impulse: inside the impulse's ring.
  DragWorld({3.0f, 0}, {2, 1});
  EXPECT_TRUE(impulse.selected);
  EXPECT_FALSE(balloon.selected);
  EXPECT_NEAR(PositionOf(balloon).x, 3.0f, 1e-4f);
  EXPECT_NEAR(PositionOf(impulse).x, 2.0f, 1e-4f);
  // Dragged from due right of the centre to due above it: a quarter turn anticlockwise.
  EXPECT_NEAR(impulse.transform()->eulerAngles().z, 90.0f, 0.5f);

  // A press in the ring of an effector that is not selected does nothing to it.
  TapWorld({-3, 3});
  ASSERT_FALSE(impulse.selected);
  DragWorld({3.0f, 0.9f}, {2, -1});
  EXPECT_FALSE(impulse.selected);
  EXPECT_NEAR(impulse.transform()->eulerAngles().z, 90.0f, 0.5f);
}

TEST_F(EffectorPlacementTest, ALockedEffectorShakesItsLockAndRefusesThePress) {
  Boot();
  Load(1);
  Effector* locked = LockedOne();
  ASSERT_NE(locked, nullptr);
  Step();
  ASSERT_TRUE(locked->iconLock->activeSelf());
  ASSERT_NE(locked->lockRenderer(), nullptr);
  const Vector3 scale = locked->iconLock->transform()->localScale();
  const engine::Color colour = locked->lockRenderer()->color;
  const Vector2 at = PositionOf(*locked);

  engine::ScriptedInput script;
  script.Tap(0, ScreenOf(at)).Tap(Frames(0.3), ScreenOf(at)).Tap(Frames(0.6), ScreenOf(at));
  engine::Input::SetScript(script);
  Step(1);
  ASSERT_TRUE(locked->cor_LockShaking.running());
  const uint64_t shake = locked->cor_LockShaking.id();
  EXPECT_EQ(Playing("AccessDenied"), 1);
  EXPECT_FALSE(locked->held());
  EXPECT_FALSE(locked->selected);

  Step(Frames(0.5) - 1);  // the envelope's peak
  EXPECT_NEAR(locked->iconLock->transform()->localScale().x, 1.3f * scale.x, 0.05f * scale.x);
  EXPECT_GT(locked->lockRenderer()->color.g, 0.45f);
  EXPECT_LT(locked->lockRenderer()->color.g, colour.g);
  // The press at 0.3 s fell during the first sound (0.45 s long) and was not heard; the one at
  // 0.6 s plays it again. Neither starts the shake again.
  EXPECT_EQ(Playing("AccessDenied"), 0);
  Step(Frames(0.15));
  EXPECT_EQ(locked->cor_LockShaking.id(), shake);
  EXPECT_EQ(Playing("AccessDenied"), 1);
  Step(Frames(0.45));
  EXPECT_FALSE(locked->cor_LockShaking.running());
  EXPECT_EQ(locked->iconLock->transform()->localScale(), scale);
  EXPECT_EQ(locked->lockRenderer()->color, colour);
  EXPECT_NEAR(locked->iconLock->transform()->eulerAngles().z, 0.0f, 1e-3f);
  EXPECT_NEAR(PositionOf(*locked).x, at.x, 1e-5f);
}

TEST_F(EffectorPlacementTest, LevelOnesHintsFollowTheFirstDrag) {
  Boot();
  ASSERT_EQ(game::Globals::levelProgress, 0);
  Load(1);
  ASSERT_TRUE(game::GameController::TutorialActive());
  EXPECT_TRUE(HintShown(0));

  engine::ScriptedInput script;
  script.PointerDown(0, ButtonPoint(0)).PointerMove(2, ScreenOf({0, 0}));
  engine::Input::SetScript(script);
  Step(3);
  EXPECT_FALSE(HintShown(0) || HintShown(1) || HintShown(3));
  EXPECT_TRUE(HintShown(2));
  engine::ScriptedInput drop;
  drop.PointerMove(0, ScreenOf(Effector::kTutorialTarget + Vector2(0.2f, 0.2f)))
      .PointerUp(1, ScreenOf(Effector::kTutorialTarget + Vector2(0.2f, 0.2f)));
  Play(drop);
  EXPECT_TRUE(HintShown(3));
  EXPECT_FALSE(HintShown(2));

  // Off the spot: hint 2 again; back to the bar: hint 1.
  DragWorld(Effector::kTutorialTarget + Vector2(0.2f, 0.2f), {0, 0});
  EXPECT_TRUE(HintShown(2));
  EXPECT_FALSE(HintShown(3));
  engine::ScriptedInput back;
  back.Drag(0, ScreenOf({0, 0}), ButtonPoint(0), 6);
  Play(back);
  EXPECT_TRUE(Added().empty());
  EXPECT_TRUE(HintShown(1));
  EXPECT_FALSE(HintShown(2));
}

TEST_F(EffectorPlacementTest, PickingUpASolutionEffectorClearsItsMarks) {
  Boot();
  Load(1);
  Effector* solved = Button(0).TakeEffectorForSolve();
  ASSERT_NE(solved, nullptr);
  EXPECT_EQ(Button(0).count, 1);
  EXPECT_FALSE(solved->selectedIndicator->activeSelf());
  // As the solution reveal leaves it.
  game::SolvedEffectorPosition& record = LevelNow().solvedEffectorPositions.at(0);
  solved->transform()->SetPosition({record.position.x, record.position.y, 0});
  solved->isSolve = true;
  solved->solvedEffectorPosition = 0;
  record.isSolved = true;
  Step(2);
  EXPECT_TRUE(solved->iconCheckmark->activeSelf());
  EXPECT_NEAR(solved->iconCheckmark->transform()->position().y, record.position.y + 0.5f, 1e-4f);

  // Selected by the press's own pass, then taken in the same press.
  DragWorld(record.position, {0, 1});
  EXPECT_FALSE(solved->isSolve);
  EXPECT_EQ(solved->solvedEffectorPosition, -1);
  EXPECT_FALSE(record.isSolved);
  EXPECT_FALSE(solved->iconCheckmark->activeSelf());
  EXPECT_NEAR(PositionOf(*solved).y, 1, 0.02f);
}

TEST_F(EffectorPlacementTest, AnEffectorInTheHandWhenTheLevelGoesDoesNotBlockTheNextOne) {
  Boot();
  Load(1);
  engine::ScriptedInput hold;
  hold.PointerDown(0, ButtonPoint(0)).PointerMove(2, ScreenOf({0, 1}));
  engine::Input::SetScript(hold);
  Step(4);
  ASSERT_TRUE(Effector::isMoving);
  // Another level is asked for while the pointer is still down.
  Load(2);
  EXPECT_FALSE(Effector::isMoving);
  engine::ScriptedInput release;
  release.PointerUp(0, ScreenOf({0, 1}));
  Play(release);
  EXPECT_TRUE(Added().empty());
  DragFromBar(0, {0, 1});
  EXPECT_EQ(Added().size(), 1u);
}

TEST_F(EffectorPlacementTest, AThousandRandomPointerActionsNeverLoseOrDuplicateAnEffector) {
  Boot();
  Load(1);
  const Type kinds[] = {Type::BaloonFlight, Type::Impulse, Type::Cannon};
  int totals[3];
  for (int k = 0; k < 3; ++k) totals[k] = Total(kinds[k]);
  ASSERT_EQ(totals[0], 2);

  std::mt19937 random(20240601u);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  // Half of the presses aim at a bar button, a placed effector or the Start button, the rest
  // anywhere, some off the window; a second finger now and then.
  auto somewhere = [&]() -> Vector2 {
    const int pick = std::uniform_int_distribution<int>(0, 9)(random);
    if (pick < 3) return ButtonPoint(std::uniform_int_distribution<int>(0, 2)(random));
    if (pick < 5 && !Added().empty()) {
      const auto& e = Added()[std::uniform_int_distribution<size_t>(0, Added().size() - 1)(random)];
      if (e) return ScreenOf(Vector2(e->transform()->position()) + Vector2(uniform(-0.4f, 0.4f), uniform(-0.4f, 0.4f)));
    }
    if (pick == 5) return Centre(*game::Menu::main->rectTransformsGameScreen[0]);
    return {uniform(-100, 1380), uniform(-100, 820)};
  };
  bool down = false;
  for (int action = 0; action < 1000; ++action) {
    engine::ScriptedInput script;
    const int kind = std::uniform_int_distribution<int>(0, 9)(random);
    const Vector2 p = somewhere();
    if (kind < 4) {
      if (down) script.PointerUp(0, p);
      else script.PointerDown(0, p);
      down = !down;
    } else if (kind < 8) {
      script.PointerMove(0, p);
    } else if (kind == 8) {
      script.Touch(0, 5, p).TouchEnd(1 + std::uniform_int_distribution<int>(0, 3)(random), 5, p);
    } else {
      script.Tap(0, p);
    }
    engine::Input::SetScript(script);
    const int frames = script.lastFrame() + 1 + std::uniform_int_distribution<int>(0, 3)(random);
    for (int f = 0; f < frames; ++f) {
      Step();
      ASSERT_TRUE(game::Level::current) << "action " << action;
      for (int k = 0; k < 3; ++k)
        ASSERT_EQ(Total(kinds[k]), totals[k]) << "action " << action << ", kind " << Effector::TypeName(kinds[k]);
    }
  }
  engine::ScriptedInput release;
  release.PointerUp(0, {640, 400});
  Play(release);
  Step(2);
  EXPECT_FALSE(Effector::isMoving);
  for (const auto& e : Added()) EXPECT_FALSE(e && e->held());
  for (int k = 0; k < 3; ++k) EXPECT_EQ(Total(kinds[k]), totals[k]);
}

}  // namespace
}  // namespace efftest
