// Hinged stones hold still until Start: their motors start with the run, and a stone that tips
// over while the player is still placing (its foot wedged against a rock, say) shows the level in
// a state its solution never meets. Every level file with a hinged stone, played headless with
// nothing placed and Start never pressed.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "game/core/AutoPlay.h"
#include "game/core/Level.h"
#include "game/world/HingeStone.h"
#include "tools/levelcheck/GameRun.h"
#include "tools/levelcheck/LevelChecker.h"

namespace contenttest {
namespace {

/// Long enough for a wedged stone to tip well past the tolerance (level 35's gate leaned about
/// 3 degrees in the first six seconds and lay flat after twenty).
constexpr int kWaitFrames = 12 * 60;
constexpr float kToleranceDegrees = 0.5f;

std::vector<std::string> LevelFilesWithHingeStones() {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(WOBBLE_CONTENT_DIR) / "levels", ec)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.find("prefabs/HingeStone.json") != std::string::npos)
      files.push_back("levels/" + entry.path().filename().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
  return std::filesystem::path(info.param).stem().string();
}

std::vector<float> StoneAngles() {
  std::vector<float> angles;
  const game::Level* level = game::Level::current.get();
  if (!level) return angles;
  for (const engine::Ref<game::HingeStone>& stone : level->hingeStones)
    if (stone) angles.push_back(stone->transform()->eulerAngles().z);
  return angles;
}

class HingeStoneRestTest : public ContentFixture, public ::testing::WithParamInterface<std::string> {};

TEST_P(HingeStoneRestTest, EveryHingedStoneHoldsStillUntilStart) {
  levelcheck::LevelChecker checker({});
  ASSERT_TRUE(checker.Survey()) << Join(checker.startErrors());
  const levelcheck::LevelFacts* facts = checker.FindFile(GetParam());
  ASSERT_NE(facts, nullptr) << GetParam() << ": no slot of Data.levels names it";

  levelcheck::RunSetup setup;
  setup.level = facts->slot;
  setup.placement = game::AutoPlay::Placement::Nothing;
  setup.drawLevelFrames = false;
  levelcheck::GameRun run(setup);
  ASSERT_TRUE(run.Boot());
  ASSERT_NE(run.autoplay(), nullptr);
  run.autoplay()->holdStart = true;

  std::vector<float> start;
  for (int i = 0; i < 10 * 60 && start.empty(); ++i) {
    ASSERT_TRUE(run.Tick());
    start = StoneAngles();
  }
  ASSERT_FALSE(start.empty()) << GetParam() << ": the level never showed its hinged stones";
  for (int i = 0; i < kWaitFrames; ++i) ASSERT_TRUE(run.Tick());
  ASSERT_FALSE(run.autoplay()->started()) << "Start was pressed";
  const std::vector<float> end = StoneAngles();
  ASSERT_EQ(end.size(), start.size());
  for (size_t i = 0; i < start.size(); ++i)
    EXPECT_LT(std::fabs(engine::Mathf::DeltaAngle(start[i], end[i])), kToleranceDegrees)
        << GetParam() << ": hinged stone " << i << " turned from " << start[i] << " to " << end[i]
        << " degrees before Start";
}

INSTANTIATE_TEST_SUITE_P(Content, HingeStoneRestTest, ::testing::ValuesIn(LevelFilesWithHingeStones()), TestName);

}  // namespace
}  // namespace contenttest
