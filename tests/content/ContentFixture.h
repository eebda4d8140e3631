#pragma once
// The whole game, headless, through the level checker: every test starts from a fresh runtime and
// keeps the engine's log quiet (the checker's reports carry every error line).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tools/levelcheck/TempFolder.h"

namespace contenttest {

inline std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

/// A copy of the content with the fixture levels under fixtures/ and one stray file under
/// levels/ (listed in no slot), made once per test program.
inline const std::string& ContentWithFixtures() {
  namespace fs = std::filesystem;
  static const levelcheck::TempFolder folder("wobble_content_test_");
  static const std::string dir = [] {
    const fs::path fixtures = fs::path(WOBBLE_TEST_DATA_DIR) / "fixtures";
    fs::copy(WOBBLE_CONTENT_DIR, folder.path(), fs::copy_options::recursive);
    fs::copy(fixtures, folder.path() / "fixtures", fs::copy_options::recursive);
    fs::copy_file(fixtures / "FinishesAlone.json", folder.path() / "levels" / "Stray.json");
    return folder.path().string();
  }();
  return dir;
}

class ContentFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::Log::SetQuiet(true);
  }
  void TearDown() override {
    engine::Engine::Reset();
    engine::Log::SetQuiet(false);
  }
};

}  // namespace contenttest
