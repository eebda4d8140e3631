/*
 * Turns the argument list into options or an error message, and works out which content folder is
 * read by default. A parser walks the arguments with one shared index: the option's name picks a
 * helper, which checks the value and stores it in the result. Helpers that take a value may move
 * the index past the next argument. The first error ends the walk, so later arguments are not
 * looked at. The usage text calls the same content lookup, so the help shows the folder found for
 * this executable.
 */
#include "engine/app/CommandLine.h"

#include <charconv>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

namespace {

#ifndef WOBBLE_CONTENT_DIR
// Relative, so without a build definition it is looked up from the working directory.
#define WOBBLE_CONTENT_DIR "content"
#endif
#ifndef WOBBLE_INSTALLED_CONTENT
// Joined to the executable's folder, not to the working directory.
#define WOBBLE_INSTALLED_CONTENT "../share/wobble"
#endif

// The whole text must be a number: "12x" stops at the x and is rejected by the end check. Empty
// text, a leading space or "+", and a value too big for int fail too, as do "0" and "-3" through
// the last test.
std::optional<int> ParsePositive(std::string_view text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 1) return std::nullopt;
  return value;
}

// Serves one Run, since the result is not cleared between runs. Names and values are views into
// argv, which must outlive the parser; the options get their own copies.
class Parser {
 public:
  Parser(int argc, const char* const* argv) : argc_(argc), argv_(argv) {}

  CommandLineResult Run() {
    // Entry 0 is the program's name. A null entry is read as empty text and ends as an unexpected
    // argument.
    for (index_ = 1; index_ < argc_ && result_.ok(); ++index_) ParseOne(argv_[index_] ? argv_[index_] : "");
    return result_;
  }

 private:
  void ParseOne(std::string_view arg) {
    std::string_view name = arg;
    std::optional<std::string_view> inlineValue;
    // Splits at the first "=", so "--data-dir=a=b" has the value "a=b". Single-dash arguments stay
    // whole, which makes "-h=1" an unknown option.
    if (size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      inlineValue = arg.substr(eq + 1);
    }
    CommandLineOptions& o = result_.options;
    if (name == "--autoplay") Flag(name, inlineValue, o.autoplay);
    else if (name == "--headless") Flag(name, inlineValue, o.headless);
    else if (name == "--draw-every-frame") Flag(name, inlineValue, o.drawEveryFrame);
    else if (name == "--version") Flag(name, inlineValue, o.showVersion);
    else if (name == "--help" || name == "-h") Flag(name, inlineValue, o.showHelp);
    else if (name == "--level") Number(name, inlineValue, "a level number", o.level);
    else if (name == "--frames") Number(name, inlineValue, "a number of frames", o.frames);
    else if (name == "--screenshot") Text(name, inlineValue, o.screenshot);
    else if (name == "--data-dir") Text(name, inlineValue, o.dataDir);
    else if (name == "--demo") Text(name, inlineValue, o.demo);
    else if (name == "--content") Text(name, inlineValue, o.contentDir);
    else if (name == "--lang") Language(name, inlineValue);
    else if (name == "--size") Size(name, inlineValue);
    else if (name == "--width") Pixels(name, inlineValue, o.width);
    else if (name == "--height") Pixels(name, inlineValue, o.height);
    else if (name == "--fullscreen") WindowMode(name, inlineValue, true);
    else if (name == "--windowed") WindowMode(name, inlineValue, false);
    else if (arg.starts_with("-")) Fail("unknown option '" + std::string(arg) + "'");
    else Fail("unexpected argument '" + std::string(arg) + "'");
  }

  void Flag(std::string_view name, std::optional<std::string_view> inlineValue, bool& out) {
    // Even an empty inline value is refused, as in "--headless=".
    if (inlineValue) return Fail(std::string(name) + " takes no value");
    out = true;
  }

  /// The option's value, inline or the next argument; an option name is not taken as a value.
  std::optional<std::string_view> Value(std::string_view name, std::optional<std::string_view> inlineValue) {
    std::optional<std::string_view> value = inlineValue;
    const char* next = index_ + 1 < argc_ ? argv_[index_ + 1] : nullptr;
    // Only a double dash marks an option name here, so "--level -3" takes "-3" and the number
    // check then reports it. An inline value is not tested this way.
    if (!value && next && !std::string_view(next).starts_with("--")) {
      value = next;
      // Steps over the value; otherwise the loop in Run would parse it as an argument of its own.
      ++index_;
    }
    if (!value || value->empty()) {
      Fail(std::string(name) + " needs a value");
      return std::nullopt;
    }
    return value;
  }

  void Text(std::string_view name, std::optional<std::string_view> inlineValue, std::string& out) {
    if (auto value = Value(name, inlineValue)) out = std::string(*value);
  }

  void Number(std::string_view name, std::optional<std::string_view> inlineValue, const char* what, int& out) {
    auto value = Value(name, inlineValue);
    // Value has already set the error.
    if (!value) return;
    if (auto n = ParsePositive(*value)) out = *n;
    else Fail(std::string(name) + " needs " + what + " of 1 or more, not '" + std::string(*value) + "'");
  }

  void Language(std::string_view name, std::optional<std::string_view> inlineValue) {
    auto value = Value(name, inlineValue);
    if (!value) return;
    // The match is exact: "EN" fails.
    if (*value == "en" || *value == "ru") result_.options.lang = std::string(*value);
    else Fail(std::string(name) + " needs 'en' or 'ru', not '" + std::string(*value) + "'");
  }

  // "1280x720": two whole numbers of pixels, each at least kMinSize and at most kMaxSize.
  void Size(std::string_view name, std::optional<std::string_view> inlineValue) {
    auto value = Value(name, inlineValue);
    if (!value) return;
    // "1280x720x2" splits at the first x, and the height "720x2" then fails as a number.
    const size_t x = value->find('x');
    std::optional<int> w, h;
    if (x != std::string_view::npos) {
      w = ParsePositive(value->substr(0, x));
      h = ParsePositive(value->substr(x + 1));
    }
    const auto fits = [](std::optional<int> n) { return n && *n >= kMinSize && *n <= kMaxSize; };
    if (!fits(w) || !fits(h))
      return Fail(std::string(name) + " needs WIDTHxHEIGHT, each " + std::to_string(kMinSize) + " to " +
                  std::to_string(kMaxSize) + " pixels, not '" + std::string(*value) + "'");
    // Stored only once both halves pass. The last option wins: "--size 800x600 --width 1024" gives
    // 1024 by 600.
    result_.options.width = *w;
    result_.options.height = *h;
  }

  void Pixels(std::string_view name, std::optional<std::string_view> inlineValue, int& out) {
    auto value = Value(name, inlineValue);
    if (!value) return;
    const std::optional<int> n = ParsePositive(*value);
    if (!n || *n < kMinSize || *n > kMaxSize)
      return Fail(std::string(name) + " needs " + std::to_string(kMinSize) + " to " + std::to_string(kMaxSize) +
                  " pixels, not '" + std::string(*value) + "'");
    out = *n;
  }

  void WindowMode(std::string_view name, std::optional<std::string_view> inlineValue, bool fullscreen) {
    // Flag serves as the check that no value was given; on its error this stays false.
    bool given = false;
    Flag(name, inlineValue, given);
    if (!given) return;
    // Repeating the same option is fine. With neither given the optional stays empty, and the
    // window then uses the kept setting.
    if (result_.options.fullscreen && *result_.options.fullscreen != fullscreen)
      return Fail("--fullscreen and --windowed cannot be given together");
    result_.options.fullscreen = fullscreen;
  }

  static constexpr int kMinSize = 64, kMaxSize = 8192;

  void Fail(std::string message) { result_.error = std::move(message); }

  int argc_;
  const char* const* argv_;
  // The argument being parsed; a member because Value advances it as well as Run.
  int index_ = 1;
  CommandLineResult result_;
};

}  // namespace

CommandLineResult CommandLine::Parse(int argc, const char* const* argv) { return Parser(argc, argv).Run(); }

std::string CommandLine::InstalledContentDir(const std::filesystem::path& executableFolder) {
  std::error_code ec;
  // Normalised as text, without following links: "/usr/bin" gives "/usr/share/wobble".
  const std::filesystem::path dir = (executableFolder / WOBBLE_INSTALLED_CONTENT).lexically_normal();
  // An empty folder would make the path relative to the working directory, so it is refused. The
  // main scene file proves the folder holds content; a file system error counts as not found.
  if (executableFolder.empty() || !std::filesystem::is_regular_file(dir / "scenes/main.json", ec)) return {};
  return dir.string();
}

std::string CommandLine::DefaultContentDir() {
  // An installed game finds its content beside itself, wherever the tree was installed or moved
  // to; a game run from its build folder reads the source tree's.
  std::error_code ec;
  // Linux's link to the running binary, so the result does not depend on the working directory or
  // on how the game was launched.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (std::string installed = ec ? std::string() : InstalledContentDir(self.parent_path()); !installed.empty())
    return installed;
  return WOBBLE_CONTENT_DIR;
}

// Option names and defaults other than the content folder are fixed text, to be kept in step with
// ParseOne by hand.
std::string CommandLine::Usage() {
  return "usage: wobble [options]\n"
         "  --level N          start level N\n"
         "  --autoplay         place the level's solution and press Start\n"
         "  --headless         run without a window or sound device, drawing only the screenshot\n"
         "  --draw-every-frame with --headless, draw every frame (slower)\n"
         "  --frames K         quit after K frames\n"
         "  --screenshot FILE  write the last frame as a PNG at quit\n"
         "  --data-dir DIR     folder for settings and progress (default $XDG_DATA_HOME/wobble,\n"
         "                     else ~/.local/share/wobble)\n"
         "  --lang en|ru       use this language instead of the device's\n"
         "  --demo NAME        show a demo scene\n"
         "  --content DIR      content folder (default " +
         DefaultContentDir() +
         ")\n"
         "  --size WxH         window size in pixels (default 1280x720)\n"
         "  --width W          window width in pixels\n"
         "  --height H         window height in pixels\n"
         "  --fullscreen       start fullscreen (F11 or Alt+Enter toggles; the choice is kept)\n"
         "  --windowed         start in a window\n"
         "  --version          print the version\n"
         "  --help             print this help\n";
}

}  // namespace engine
