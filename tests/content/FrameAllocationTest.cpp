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

}  // namespace
}  // namespace contenttest
