// A run frame of the whole game must not touch the heap once warm, drawn or not: the ball's step,
// the level's components, the canvas, the ball's skin, the audio and the drawing of the frame.
// The game runs as `wobble --level N --autoplay --headless` runs it (through the level checker's
// run), and the frames are counted from a moment after Start to the finish. Events allocate (a
// star taken, a sound played, an object destroyed, a contact list growing to a new size), so a
// few frames may; a steady frame may not, so most frames, and long stretches of them, allocate
// nothing.

#include <algorithm>
#include <string>

#include "ContentFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Globals.h"
#include "game/effectors/ButtonEffector.h"
#include "game/menus/Menu.h"
#include "game/widgets/MenuButton.h"
#include "tests/support/AllocationCounter.h"
#include "tools/levelcheck/GameRun.h"

namespace contenttest {
namespace {

class FrameAllocationTest : public ContentFixture {};

TEST_F(FrameAllocationTest, ARunFrameAllocatesNothingOnceWarmDrawnOrNot) {
  constexpr int kWarmFrames = 20;
  for (bool drawn : {false, true}) {
    levelcheck::RunSetup setup;
    setup.level = 1;
    setup.drawEveryFrame = drawn;
    levelcheck::GameRun run(setup);
    ASSERT_TRUE(run.Boot());
    ASSERT_NE(run.autoplay(), nullptr);
    while (!run.autoplay()->started() && run.framesRun() < setup.startLimitFrames && run.Tick()) {
    }
    ASSERT_TRUE(run.autoplay()->started()) << "level 1 never started";
    for (int i = 0; i < kWarmFrames; ++i) run.Tick();

    int frames = 0, allocating = 0, quiet = 0, longestQuiet = 0;
    std::string seen;
    while (!run.autoplay()->reported() && frames < setup.runLimitFrames) {
      const long before = testsupport::AllocationCount();
      if (!run.Tick()) break;
      const long made = testsupport::AllocationCount() - before;
      if (run.autoplay()->reported()) break;  // the finish is an event, and no run frame
      ++frames;
      quiet = made ? 0 : quiet + 1;
      longestQuiet = std::max(longestQuiet, quiet);
      if (made == 0) continue;
      ++allocating;
      if (seen.size() < 400) seen += " " + std::to_string(frames) + ":" + std::to_string(made);
    }
    const char* how = drawn ? "drawn" : "not drawn";
    ASSERT_GT(frames, 120) << how << ": the run was too short to tell";
    EXPECT_LE(allocating * 5, frames) << how << ": " << allocating << " of " << frames
                                      << " run frames allocate (frame:blocks)" << seen;
    EXPECT_GE(longestQuiet, 45) << how << ": frames that allocate (frame:blocks)" << seen;
  }
}

// The centre of every shown UI element of these kinds, in screen pixels.
template <typename T>
void AddCentres(std::vector<engine::Vector2>& points) {
  for (const auto& scene : engine::Engine::Get().scenes().scenes())
    for (const auto& root : scene->roots())
      for (T* c : root->GetComponentsInChildren<T>()) {
        auto* rt = dynamic_cast<engine::RectTransform*>(c->transform());
        if (!rt) continue;
        const auto corners = rt->GetWorldCorners();
        points.push_back({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
      }
}

// The pointer wandering over the UI (no button pressed): the main menu's buttons, and the bar and
// buttons of a level being set up. Every frame casts the pointer into the canvases, the buttons
// follow it with their hover, the menu ball's eyes with their look; two laps of the path warm
// them, and every frame of the third must allocate nothing.
TEST_F(FrameAllocationTest, APointerMovingOverTheUiAllocatesNothingOnceWarm) {
  for (int level : {0, 1}) {
    levelcheck::RunSetup setup;
    setup.level = level;
    setup.placement = game::AutoPlay::Placement::Nothing;
    setup.drawEveryFrame = true;
    levelcheck::GameRun run(setup);
    ASSERT_TRUE(run.Boot());
    if (run.autoplay()) run.autoplay()->holdStart = true;
    const char* screen = level ? "level 1 being set up" : "main menu";
    for (int i = 0; i < 600 && level && game::Globals::gameState != game::State::gameLoaded; ++i) run.Tick();
    for (int i = 0; i < 90; ++i) run.Tick();  // the screen slides in and settles
    std::vector<engine::Vector2> points;
    AddCentres<game::MenuButton>(points);
    AddCentres<game::ButtonEffector>(points);
    ASSERT_GE(points.size(), level ? 3u : 2u) << screen << ": too few controls to pass over";

    // Eight steps from one control to the next, round and back to the first.
    constexpr int kSteps = 8;
    const int lap = static_cast<int>(points.size()) * kSteps;
    engine::ScriptedInput path;
    for (int f = 0; f < 3 * lap; ++f) {
      const size_t i = static_cast<size_t>(f / kSteps) % points.size();
      const float t = static_cast<float>(f % kSteps) / kSteps;
      path.PointerMove(f, engine::Vector2::Lerp(points[i], points[(i + 1) % points.size()], t));
    }
    engine::Input::SetScript(path);
    for (int f = 0; f < 2 * lap; ++f) run.Tick();
    int allocating = 0;
    std::string seen;
    for (int f = 0; f < lap; ++f) {
      const long before = testsupport::AllocationCount();
      ASSERT_TRUE(run.Tick());
      const long made = testsupport::AllocationCount() - before;
      if (made == 0) continue;
      ++allocating;
      if (seen.size() < 400) seen += " " + std::to_string(f) + ":" + std::to_string(made);
    }
    EXPECT_EQ(allocating, 0) << screen << ": frames that allocate (frame:blocks)" << seen;
    engine::Input::ClearScript();
  }
}

}  // namespace
}  // namespace contenttest
