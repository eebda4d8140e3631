#pragma once
// Device services: the language the game speaks, and opening a link in the user's browser.
// (Quitting is Application::Quit.)

#include <string_view>

namespace engine {

enum class SystemLanguage { English, Russian };

class Device {
 public:
  /// The override when one is set (--lang), else the device's language, detected once.
  static SystemLanguage systemLanguage();
  /// SDL's first preferred locale, else LC_ALL, LC_MESSAGES or LANG.
  static SystemLanguage DetectLanguage();
  /// Russian for Russian, Ukrainian and Belarusian locales in any spelling ("ru", "uk_UA.UTF-8",
  /// "be-BY"); English for everything else, an empty locale included.
  static SystemLanguage LanguageFromLocale(std::string_view locale);
  /// "en" or "ru"; false (and no change) for anything else.
  static bool SetLanguageOverride(std::string_view code);
  static void ClearLanguageOverride();

  /// Opens an http or https link with the desktop's handler, never through a shell. Anything
  /// else is refused with a log line. Headless runs only log the link.
  static bool OpenURL(std::string_view url);
  /// An absolute http(s) link with a plain host name and no characters a handler could
  /// misread (spaces, quotes, control characters, user info before the host).
  static bool IsOpenableURL(std::string_view url);
  /// Set by the Application for --headless runs.
  static void SetHeadless(bool headless);
};

}  // namespace engine
