#pragma once
// The command line of the wobble executable. Parse is pure (no output, no exit) so tests can
// drive it; the executable prints the usage and exits non-zero when it reports an error.

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct CommandLineOptions {
  int level = 0;            ///< --level N: the level to start, 0 for the main menu
  bool autoplay = false;    ///< --autoplay: place the stored solution and press Start
  bool headless = false;    ///< --headless: no window, no sound device, fixed 1/60 s frames
  int frames = 0;           ///< --frames K: quit after K frames, 0 to run until quit
  bool drawEveryFrame = false;  ///< --draw-every-frame: headless, draw every frame, not only the screenshot's
  std::string screenshot;   ///< --screenshot FILE: PNG of the last frame, written at quit
  std::string dataDir;      ///< --data-dir DIR: settings and progress folder, empty for SDL's
  std::string lang;         ///< --lang en|ru: overrides the device language, empty for none
  std::string demo;         ///< --demo NAME: build a demo scene instead of the game
  std::string contentDir;   ///< --content DIR: the content folder, empty for the built-in one
  int width = 1280;         ///< --size WxH, --width W, --height H: the window's (or the headless
  int height = 720;         ///< screen's) first size, pixels
  /// --fullscreen / --windowed: how the window opens; unset for the mode the player last chose.
  std::optional<bool> fullscreen;
  bool showVersion = false;
  bool showHelp = false;
};

struct CommandLineResult {
  CommandLineOptions options;
  /// Empty when the line parsed; otherwise what was wrong, naming the option.
  std::string error;
  bool ok() const { return error.empty(); }
};

class CommandLine {
 public:
  /// argv[0] is the program and is skipped. Options take their value as the next argument or
  /// after '=' ("--frames 10", "--frames=10").
  static CommandLineResult Parse(int argc, const char* const* argv);
  /// The usage text, one option a line.
  static std::string Usage();
  /// The content folder used when --content is not given: the installed tree's beside the
  /// executable when there is one, else the source tree's (a game run from its build folder).
  static std::string DefaultContentDir();
  /// The installed content folder for an executable in `executableFolder` (bin/../share/wobble
  /// as GNUInstallDirs lays it out), when it holds the main scene; empty otherwise.
  static std::string InstalledContentDir(const std::filesystem::path& executableFolder);
};

}  // namespace engine
