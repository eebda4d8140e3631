// The finish event's local copy: one JSON line per finish in analytics.jsonl, and a file that
// cannot be written reported once while the game goes on.

#include <filesystem>

#include <nlohmann/json.hpp>

#include "SolveWorld.h"
#include "engine/core/Log.h"
#include "game/services/Anal.h"

namespace solvetest {
namespace {

using game::Anal;

class AnalTest : public SolveWorld {};

TEST_F(AnalTest, EachFinishIsOneLineAndAnUnwritableFileIsReportedOnce) {
  ASSERT_NO_FATAL_FAILURE(BootScripted());
  ASSERT_TRUE(Anal::initialized());
  ASSERT_NO_FATAL_FAILURE(Open(2));
  Anal::SendFinishLevelEvent(2, 14);
  Anal::SendFinishLevelEvent(2, 9);
  const std::string text = gamesupport::ReadFile(dataDir / Anal::kEventFile);
  const size_t first = text.find('\n');
  ASSERT_NE(first, std::string::npos);
  ASSERT_EQ(text.find('\n', first + 1), text.size() - 1) << "two lines";
  const nlohmann::json a = nlohmann::json::parse(text.substr(0, first));
  const nlohmann::json b = nlohmann::json::parse(text.substr(first + 1));
  EXPECT_EQ(a["level_time"], 14);
  EXPECT_EQ(b["level_time"], 9);
  EXPECT_EQ(a["level_id"], 2);
  EXPECT_EQ(a["solveUsed"], false);
  EXPECT_TRUE(a["stars"]["normal"].is_array());

  std::filesystem::remove(dataDir / Anal::kEventFile);
  std::filesystem::create_directory(dataDir / Anal::kEventFile);
  engine::LogCapture log;
  for (int i = 0; i < 3; ++i) Anal::SendFinishLevelEvent(2, 10 + i);
  EXPECT_EQ(log.Count("analytics.jsonl"), 2) << "the data folder's line and ours, once";
  EXPECT_EQ(log.Count("Event_FinishLevel"), 3) << "the events themselves go on";
}

}  // namespace
}  // namespace solvetest
