/*
 * Checks how engine::CommandLine turns an argv array into options or an error text, and how it
 * finds the content folder of an installed game. Most tests go through the Parse helper, which
 * puts a program name in front of the arguments; the table of bad lines builds its argv by hand
 * from vectors. Successful parses assert ok() before any option is read and print the error if
 * that fails. Only the install test makes files itself, in a temporary folder of its own.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/app/CommandLine.h"

using engine::CommandLine;
using engine::CommandLineResult;

namespace {

// Unlike main's argv, this array has no null pointer after its last element, so parsing has to
// stop at argc. The array dies on return, while the literals it points to live on.
CommandLineResult Parse(std::initializer_list<const char*> args) {
  std::vector<const char*> argv{"wobble"};
  argv.insert(argv.end(), args);
  return CommandLine::Parse(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLine, NoArgumentsGiveDefaults) {
  auto r = Parse({});
  ASSERT_TRUE(r.ok()) << r.error;
  // A typed "--level 0" is an error in the table below, so 0 here can only mean that no level was
  // given.
  EXPECT_EQ(r.options.level, 0);
  EXPECT_EQ(r.options.frames, 0);
  EXPECT_FALSE(r.options.headless);
  EXPECT_FALSE(r.options.autoplay);
  EXPECT_FALSE(r.options.drawEveryFrame);
  EXPECT_TRUE(r.options.contentDir.empty());
  EXPECT_EQ(CommandLine::DefaultContentDir(), WOBBLE_CONTENT_DIR);
  EXPECT_TRUE(r.options.dataDir.empty());
  EXPECT_TRUE(r.options.lang.empty());
  EXPECT_FALSE(r.options.fullscreen.has_value()) << "the window opens as the player last left it";
}

TEST(CommandLine, WindowModeAndSizeOptions) {
  auto r = Parse({"--fullscreen", "--width", "900", "--height=700"});
  ASSERT_TRUE(r.ok()) << r.error;
  // An optional equals a bool only when it holds that value, so an unset fullscreen would fail
  // this check and the false one below.
  EXPECT_EQ(r.options.fullscreen, true);
  EXPECT_EQ(r.options.width, 900);
  EXPECT_EQ(r.options.height, 700);
  // --size fills both fields and the later --height replaces one of them, so 800x600 becomes
  // 800x1000.
  r = Parse({"--windowed", "--size", "800x600", "--height", "1000"});  // the last one wins
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.options.fullscreen, false);
  EXPECT_EQ(r.options.width, 800);
  EXPECT_EQ(r.options.height, 1000);
}

TEST(CommandLine, EveryOptionIsStored) {
  // --version and --help stand in the middle on purpose: the options after them must still be
  // parsed and stored.
  auto r = Parse({"--level", "12", "--autoplay", "--headless", "--frames", "300", "--screenshot", "out.png",
                  "--data-dir", "/tmp/d", "--lang", "ru", "--demo", "render", "--content", "/c", "--version",
                  "--help", "--draw-every-frame", "--size", "600x900"});
  ASSERT_TRUE(r.ok()) << r.error;
  const auto& o = r.options;
  EXPECT_EQ(o.level, 12);
  EXPECT_TRUE(o.autoplay);
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 300);
  EXPECT_EQ(o.screenshot, "out.png");
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.lang, "ru");
  EXPECT_EQ(o.demo, "render");
  EXPECT_EQ(o.contentDir, "/c");
  EXPECT_TRUE(o.showVersion);
  EXPECT_TRUE(o.showHelp);
  EXPECT_TRUE(o.drawEveryFrame);
  EXPECT_EQ(o.width, 600);
  EXPECT_EQ(o.height, 900);
}

TEST(CommandLine, ValueAfterEqualsSign) {
  // The split is at the first equals sign, so "--screenshot=a=b.png" gives the value "a=b.png".
  auto r = Parse({"--frames=10", "--lang=en", "--screenshot=a=b.png"});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.options.frames, 10);
  EXPECT_EQ(r.options.lang, "en");
  EXPECT_EQ(r.options.screenshot, "a=b.png");
}

TEST(CommandLine, BadLinesAreErrorsNamingTheProblem) {
  struct Case {
    std::vector<const char*> args;
    const char* fragment;  // the error must mention this
  };
  // Quotes in a fragment such as "'0'" keep a short number from matching inside another one in the
  // message. An empty value counts as missing, a number too big for a 32-bit int is an error
  // rather than wrapped, and a good start does not excuse a later bad option.
  const Case cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"-x"}, "-x"},
      {{"stray"}, "stray"},
      {{"--level"}, "--level"},
      {{"--frames"}, "--frames"},
      {{"--screenshot"}, "--screenshot"},
      {{"--data-dir="}, "--data-dir"},
      {{"--screenshot", "--headless"}, "--screenshot"},  // an option is not taken as the value
      {{"--level", "abc"}, "abc"},
      {{"--level", "3x"}, "3x"},
      {{"--level", "0"}, "'0'"},
      {{"--frames", "-5"}, "-5"},
      {{"--frames", "1.5"}, "1.5"},
      {{"--frames", "99999999999"}, "99999999999"},
      {{"--lang", "de"}, "de"},
      {{"--headless=yes"}, "--headless"},
      {{"--headless", "--frames", "10", "--oops"}, "--oops"},
      {{"--size", "1280"}, "'1280'"},
      {{"--size", "1280x"}, "1280x"},
      {{"--size", "0x720"}, "0x720"},
      {{"--size", "10x720"}, "10x720"},
      {{"--size", "1280x99999"}, "1280x99999"},
      {{"--width", "10"}, "'10'"},
      {{"--height", "tall"}, "tall"},
      {{"--width"}, "--width"},
      {{"--fullscreen=1"}, "--fullscreen"},
      {{"--fullscreen", "--windowed"}, "together"},
  };
  for (const auto& c : cases) {
    std::vector<const char*> argv{"wobble"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    auto r = CommandLine::Parse(static_cast<int>(argv.size()), argv.data());
    std::string line;
    for (const char* a : c.args) line += std::string(a) + " ";
    EXPECT_FALSE(r.ok()) << "accepted: " << line;
    EXPECT_NE(r.error.find(c.fragment), std::string::npos) << line << "-> " << r.error;
  }
}

TEST(CommandLine, UsageListsEveryOption) {
  std::string usage = CommandLine::Usage();
  // This list is kept by hand, so a new option must be added here to be checked.
  for (const char* option : {"--level", "--autoplay", "--headless", "--frames", "--draw-every-frame", "--screenshot", "--data-dir",
                             "--lang", "--demo", "--content", "--size", "--width", "--height", "--fullscreen",
                             "--windowed", "--version", "--help"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
}

// The installed tree as GNUInstallDirs lays it out: P/bin/wobble finds P/share/wobble, wherever
// P is; a folder without the main scene is no content folder.
TEST(CommandLine, InstalledContentIsFoundBesideTheExecutable) {
  namespace fs = std::filesystem;
  std::string pattern = (fs::temp_directory_path() / "wobble-install-XXXXXX").string();
  // mkdtemp overwrites the six X's in place, so from here on pattern holds the real folder name.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path prefix = pattern;
  fs::create_directories(prefix / "bin");
  fs::create_directories(prefix / "share/wobble/scenes");
  EXPECT_EQ(CommandLine::InstalledContentDir(prefix / "bin"), "") << "no main scene yet";
  // The unnamed stream closes at the end of the statement, so the file is complete before the next
  // lookup.
  std::ofstream(prefix / "share/wobble/scenes/main.json") << "{}";
  EXPECT_EQ(CommandLine::InstalledContentDir(prefix / "bin"), (prefix / "share/wobble").string());
  const fs::path moved = prefix.string() + "-moved";
  fs::rename(prefix, moved);
  EXPECT_EQ(CommandLine::InstalledContentDir(moved / "bin"), (moved / "share/wobble").string());
  EXPECT_EQ(CommandLine::InstalledContentDir(moved / "share/wobble"), "");
  EXPECT_EQ(CommandLine::InstalledContentDir(""), "");
  // The rename left nothing at prefix, so removing moved clears everything.
  fs::remove_all(moved);
}

}  // namespace
