// One test per level file under content/levels: the level passes the content check and its three
// proofs (tools/levelcheck), played on the real game as the checker plays it.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "tools/levelcheck/LevelChecker.h"

namespace contenttest {
namespace {

std::vector<std::string> LevelFiles() {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(WOBBLE_CONTENT_DIR) / "levels", ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      files.push_back("levels/" + entry.path().filename().string());
  std::sort(files.begin(), files.end());
  return files;
}

// "levels/Level12.json" -> "Level12"
std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = std::filesystem::path(info.param).stem().string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

class LevelFileTest : public ContentFixture, public ::testing::WithParamInterface<std::string> {};

TEST_P(LevelFileTest, PassesTheContentCheckAndItsThreeProofs) {
  levelcheck::LevelChecker checker({});
  ASSERT_TRUE(checker.Survey()) << Join(checker.startErrors());
  const levelcheck::LevelFacts* level = checker.FindFile(GetParam());
  ASSERT_NE(level, nullptr) << GetParam() << ": no slot of Data.levels names it\n" << Join(checker.startErrors());
  const levelcheck::LevelReport report = checker.Check(level->slot);
  EXPECT_TRUE(report.passed()) << Join(report.Lines());
}

INSTANTIATE_TEST_SUITE_P(Content, LevelFileTest, ::testing::ValuesIn(LevelFiles()), TestName);

}  // namespace
}  // namespace contenttest
