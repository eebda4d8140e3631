// The editor's Check on the real checker, a child process: a failing level's report read proof by
// proof with the content errors, a cancel mid-check, what cannot start; and the summary lines'
// figures as the checker prints them.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "game/editor/EditorDocument.h"
#include "game/editor/LevelCheckJob.h"

namespace {

namespace fs = std::filesystem;
using game::LevelCheckJob;
using game::LevelCheckResult;
using Verdict = game::LevelCheckProof::Verdict;

// Each test gets a directory of its own process, removed afterwards with whatever the test wrote
// there.
class LevelCheckJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("wobble_editor_check_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Level 1 as a file outside the content, changed by `edit`; a name with a space and a quote,
  // which an argument array passes as it is.
  std::string LevelFile(const std::function<void(game::EditorDocument&)>& edit) {
    game::EditorDocument doc;
    std::string error;
    // A function that returns a string cannot use a fatal assertion, so a failed load is noted and
    // the helper carries on.
    EXPECT_TRUE(doc.LoadFile((fs::path(WOBBLE_CONTENT_DIR) / "levels/Level1.json").string(), error));
    edit(doc);
    // The name is fixed, so a second call within one test overwrites the first file.
    const fs::path file = dir_ / "my 'level'.json";
    std::ofstream(file) << doc.ToText();
    return file.string();
  }

  static std::string Lines(const LevelCheckResult& r) {
    std::string text;
    for (const std::string& line : r.lines) text += line + "\n";
    return text;
  }

  fs::path dir_;
};

TEST_F(LevelCheckJobTest, AFailingLevelIsReadProofByProofWithItsContentErrors) {
  const std::string file = LevelFile([](game::EditorDocument& doc) {
    // This change has to come before ToJson below: FromJson then rebuilds the document from that
    // JSON, and the moved platform is carried along in it.
    doc.fields().solution[0].position = {6.0, 3.0};  // a platform in the air: no help
    auto source = doc.ToJson();
    // The bad star type is put in through raw JSON and read back, so that it is part of the text
    // written to the file. It gives the content errors, while the moved platform makes proof B
    // fail.
    source["children"][6]["overrides"] = nlohmann::ordered_json::parse(R"({"Star": {"type": "Huge"}})");
    std::string error;
    doc.FromJson(source, "", error);
  });
  LevelCheckJob job;
  game::LevelCheckOptions options;
  options.fairness = false;
  ASSERT_TRUE(job.Start(WOBBLE_LEVELCHECK, file, options)) << job.result().error;
  EXPECT_TRUE(job.running());
  job.Wait();
  const LevelCheckResult& r = job.result();
  ASSERT_EQ(r.state, LevelCheckResult::State::Failed) << r.error << Lines(r);
  ASSERT_FALSE(r.contentErrors.empty()) << Lines(r);
  EXPECT_NE(r.contentErrors[0].find("my 'level'.json: "), std::string::npos) << r.contentErrors[0];
  EXPECT_NE(r.contentErrors[0].find(": Level/Star: "), std::string::npos) << r.contentErrors[0];
  EXPECT_NE(r.contentErrors[0].find("got the string \"Huge\""), std::string::npos) << r.contentErrors[0];
  ASSERT_EQ(r.proofs.size(), 3u) << Lines(r);
  // Proof A still passes, so one bad part of a level does not stop the others from being reported
  // on their own.
  EXPECT_EQ(r.proofs[0].verdict, Verdict::Pass);
  EXPECT_EQ(r.proofs[1].proof, 'B');
  EXPECT_EQ(r.proofs[1].verdict, Verdict::Fail);
  EXPECT_NE(r.proofs[1].detail.find("not finished"), std::string::npos) << r.proofs[1].detail;
  // Searching backwards from position 0 can match at the very start only, which makes this a test
  // of how the summary begins.
  EXPECT_EQ(r.summary.rfind("level 1: FAIL: content FAIL", 0), 0u) << r.summary;
  EXPECT_FALSE(r.tolerance.measured);
}

TEST_F(LevelCheckJobTest, ACheckIsCancelledMidwayAndLeavesNoChild) {
  const std::string file = LevelFile([](game::EditorDocument&) {});
  LevelCheckJob job;
  game::LevelCheckOptions options;
  options.fullFairness = true;  // 140 trials: long enough to be stopped
  ASSERT_TRUE(job.Start(WOBBLE_LEVELCHECK, file, options));
  // Progress advances as Poll reads the child's output, so the loop has to call it. It stops at
  // the first progress seen, or after 2000 waits of 5 ms, about ten seconds.
  for (int i = 0; i < 2000 && job.progress() <= 0; ++i) {
    job.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_GT(job.progress(), 0.0);
  // Guards the point of the test: at full progress the check would be over and there would be
  // nothing to cancel.
  EXPECT_LT(job.progress(), 1.0);
  job.Cancel();
  // Cancel takes effect before it returns; no further Poll is needed for the job to stop running.
  EXPECT_FALSE(job.running());
  EXPECT_EQ(job.result().state, LevelCheckResult::State::Cancelled);
  EXPECT_TRUE(job.done());
  job.Poll();  // nothing left to read or reap
  EXPECT_EQ(job.result().state, LevelCheckResult::State::Cancelled);
  // A new check may start on the same job.
  options.fairness = false;
  // Start must replace the cancelled result and its progress, or the state below would still read
  // Cancelled.
  ASSERT_TRUE(job.Start(WOBBLE_LEVELCHECK, file, options));
  job.Wait();
  EXPECT_EQ(job.result().state, LevelCheckResult::State::Passed) << Lines(job.result());
}

TEST_F(LevelCheckJobTest, WhatCannotStartIsAnErrorSaidSo) {
  LevelCheckJob job;
  // The level file is real here and the checker is not; the next Start has it the other way round.
  // Each error can thus come from one cause.
  EXPECT_FALSE(job.Start((dir_ / "no_checker").string(), LevelFile([](game::EditorDocument&) {})));
  EXPECT_EQ(job.result().state, LevelCheckResult::State::Error);
  EXPECT_NE(job.result().error.find("not installed"), std::string::npos);
  EXPECT_FALSE(job.Start(WOBBLE_LEVELCHECK, (dir_ / "missing.json").string()));
  EXPECT_NE(job.result().error.find("no such level file"), std::string::npos);
  EXPECT_FALSE(job.running());
  // The test program is no game install: no checker beside it.
  EXPECT_EQ(LevelCheckJob::FindChecker(), (fs::path(WOBBLE_LEVELCHECK).parent_path() / "wobble_levelcheck").string());
}

// The summary is parsed without a child process. The percentages come from the counts, as in 12/40
// = 30%, and the counts are what the result keeps.
TEST(LevelCheckJobLines, FiguresAndTheirBarAreReadFromTheSummary) {
  const struct {
    const char* line;
    int tolKept, tolRuns, trivFinished, trivRuns;
    // The last two cases differ in the bar they print. 30% misses a bar of 50%, while 75% clears
    // one of 40%; triviality fails in both, at 15% and 20% against at most 10%. The first case
    // prints no bar, and both figures count as passed.
    bool tolPassed, trivPassed;
  } cases[] = {
      {"level 6: pass: content ok, A pass, B pass, C pass, tolerance 100% (40/40), triviality 0% (0/20), finish 9.217 s",
       40, 40, 0, 20, true, true},
      {"level 9: FAIL: content ok, A pass, B pass, C skipped, tolerance 30% (12/40), triviality 15% (3/20) (the bar: "
       "tolerance at least 50%, triviality at most 10%), finish 4.000 s",
       12, 40, 3, 20, false, false},
      {"level 9: FAIL: content ok, A pass, B pass, C pass, tolerance 75% (30/40), triviality 20% (4/20) (the bar: "
       "tolerance at least 40%, triviality at most 10%), finish 4.000 s",
       30, 40, 4, 20, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    LevelCheckResult r;
    double progress = 0;
    // Each line goes into a fresh result, so no figure can be left over from the case before.
    LevelCheckJob::ReadLine(c.line, r, progress);
    EXPECT_EQ(r.summary, c.line);
    EXPECT_TRUE(r.tolerance.measured);
    EXPECT_EQ(r.tolerance.count, c.tolKept);
    EXPECT_EQ(r.tolerance.runs, c.tolRuns);
    EXPECT_EQ(r.triviality.count, c.trivFinished);
    EXPECT_EQ(r.triviality.runs, c.trivRuns);
    EXPECT_EQ(r.tolerance.passed, c.tolPassed);
    EXPECT_EQ(r.triviality.passed, c.trivPassed);
  }
  LevelCheckResult r;
  double progress = 0;
  LevelCheckJob::ReadLine("level 3 progress 15/60", r, progress);
  // 15 of 60 trials gives 0.25.
  EXPECT_DOUBLE_EQ(progress, 0.25);
  LevelCheckJob::ReadLine("level 3 progress 60/60", r, progress);
  EXPECT_LT(progress, 1.0);  // full only once the report is in
}

}  // namespace
