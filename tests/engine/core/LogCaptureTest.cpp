// Log captures: tests assert on log lines, and a helper that captures inside a test that captures
// must not steal the outer test's lines.

#include "engine/core/Log.h"
#include "tests/engine/core/CoreFixture.h"

namespace coretest {
namespace {

using engine::Log;
using engine::LogCapture;
using engine::LogLevel;

class LogCaptureTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // Captures must go on receiving lines while the log is quiet; the tests here depend on it.
    Log::SetQuiet(true);
  }
  void TearDown() override {
    // The flag is set through a static call and would otherwise stay on for tests that run later
    // in the same process.
    Log::SetQuiet(false);
    CoreTest::TearDown();
  }
  static std::vector<std::string> Texts(const LogCapture& c) {
    std::vector<std::string> out;
    for (const auto& l : c.lines()) out.push_back(l.text);
    return out;
  }
};

TEST_F(LogCaptureTest, CapturesNest) {
  LogCapture outer;
  Log::Info("one");
  {
    LogCapture inner;
    Log::Warning("two");
    {
      LogCapture innermost;
      Log::Error("three, after two");
      EXPECT_EQ(innermost.lines().size(), 1u);
    }
    EXPECT_EQ(Texts(inner), (std::vector<std::string>{"two", "three, after two"}));
    // Count looks for a fragment, not a whole line: "two" is also found in "three, after two".
    EXPECT_EQ(inner.Count("two"), 2);
    EXPECT_EQ(inner.lines()[1].level, LogLevel::Error);
  }
  Log::Info("four");
  // The outer capture has the lines of both inner ones, in the order they were logged, and goes on
  // after they end.
  EXPECT_EQ(Texts(outer), (std::vector<std::string>{"one", "two", "three, after two", "four"}));
  EXPECT_EQ(outer.lines()[1].level, LogLevel::Warning);
  EXPECT_TRUE(outer.Contains("four"));
  EXPECT_FALSE(outer.Contains("five"));
  outer.Clear();
  Log::Info("five");
  EXPECT_EQ(Texts(outer), std::vector<std::string>{"five"});
}

TEST_F(LogCaptureTest, OnceMeansOncePerKeyUntilReset) {
  LogCapture log;
  for (int i = 0; i < 3; ++i) {
    Log::ErrorOnce("asset:a", "missing a");
    Log::ErrorOnce("asset:b", "missing b");
    Log::WarningOnce("slow:c", "slow c");
  }
  EXPECT_EQ(Texts(log), (std::vector<std::string>{"missing a", "missing b", "slow c"}));
  // Reset forgets the keys but leaves the open capture alone, so the count below is one line from
  // the loop plus one new line.
  engine::Engine::Reset();
  Log::ErrorOnce("asset:a", "missing a");
  EXPECT_EQ(log.Count("missing a"), 2);
}

}  // namespace
}  // namespace coretest
