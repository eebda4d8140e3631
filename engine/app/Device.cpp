/*
 * Answers which language to use and opens web links. The language comes from an override, else
 * from a locale that is detected on first use and then kept in the shared State. A link passes
 * IsOpenableURL before OpenURL either logs it, in a headless run, or hands it to SDL.
 */
#include "engine/app/Device.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

struct State {
  std::optional<SystemLanguage> override;
  // Kept apart from the override, so clearing the override brings back the detected language.
  std::optional<SystemLanguage> detected;
  bool headless = false;
};

State& S() { return ResettableState<State>(); }

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string FirstPreferredLocale() {
  SDL_Locale* locales = SDL_GetPreferredLocales();
  std::string first;
  // Copied before SDL_free releases the list that owns the text.
  if (locales && locales[0].language) first = locales[0].language;
  SDL_free(locales);
  return first;
}

std::string LocaleFromEnvironment() {
  // In POSIX order of precedence; a variable set to nothing counts as unset.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = std::getenv(name); value && *value) return value;
  return {};
}

bool IsHostChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.'; }

// Printable ASCII without the characters that are never literal in a link.
bool IsLinkChar(char c) {
  auto u = static_cast<unsigned char>(c);
  if (u <= 0x20 || u >= 0x7f) return false;
  return std::string_view("\"<>\\^`{|}").find(c) == std::string_view::npos;
}

// Splits at the first colon: "host:8080" gives host "host" and port "8080". User info is refused
// either way: "user@host" because '@' is not a host character, "user:pw@host" because the port is
// not all digits. Bracketed IPv6 addresses fail too.
bool IsValidAuthority(std::string_view authority) {
  std::string_view host = authority;
  if (size_t colon = authority.find(':'); colon != std::string_view::npos) {
    std::string_view port = authority.substr(colon + 1);
    if (port.empty() || port.size() > 5) return false;
    for (char c : port)
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    host = authority.substr(0, colon);
  }
  if (host.empty() || host.front() == '.' || host.front() == '-') return false;
  for (char c : host)
    if (!IsHostChar(c)) return false;
  return true;
}

// A refused link is content or outside input: log it without control characters and cut short.
std::string Printable(std::string_view text) {
  std::string out;
  for (char c : text.substr(0, 200)) out.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c);
  if (text.size() > 200) out += "...";
  return out;
}

}  // namespace

SystemLanguage Device::LanguageFromLocale(std::string_view locale) {
  // Cuts at the first separator, so "uk_UA.UTF-8" becomes "uk"; without one the whole text is the
  // code.
  std::string code = Lower(locale.substr(0, locale.find_first_of("_-.@")));
  for (const char* russian : {"ru", "uk", "be", "rus", "ukr", "bel"})
    if (code == russian) return SystemLanguage::Russian;
  return SystemLanguage::English;
}

SystemLanguage Device::DetectLanguage() {
  std::string locale = FirstPreferredLocale();
  if (locale.empty()) locale = LocaleFromEnvironment();
  return LanguageFromLocale(locale);
}

SystemLanguage Device::systemLanguage() {
  State& s = S();
  if (s.override) return *s.override;
  if (!s.detected) s.detected = DetectLanguage();
  return *s.detected;
}

bool Device::SetLanguageOverride(std::string_view code) {
  if (code == "en") S().override = SystemLanguage::English;
  else if (code == "ru") S().override = SystemLanguage::Russian;
  else return false;
  return true;
}

void Device::ClearLanguageOverride() { S().override.reset(); }

void Device::SetHeadless(bool headless) { S().headless = headless; }

bool Device::IsOpenableURL(std::string_view url) {
  // Eight characters cover the longer scheme prefix; lowering them makes the scheme test ignore
  // case.
  std::string lower = Lower(url.substr(0, 8));
  size_t schemeLength = lower.starts_with("https://") ? 8 : lower.starts_with("http://") ? 7 : 0;
  if (schemeLength == 0 || url.size() > 2048) return false;
  for (char c : url)
    if (!IsLinkChar(c)) return false;
  std::string_view rest = url.substr(schemeLength);
  // The authority ends at the first '/', '?' or '#', or at the end of the link.
  return IsValidAuthority(rest.substr(0, rest.find_first_of("/?#")));
}

bool Device::OpenURL(std::string_view url) {
  if (!IsOpenableURL(url)) {
    Log::Error("OpenURL: refused '" + Printable(url) + "' (only http and https links are opened)");
    return false;
  }
  // SDL needs a terminated C string, which a string_view does not promise.
  std::string link(url);
  if (S().headless) {
    Log::Info("OpenURL: " + link + " (headless run, not opened)");
    return true;
  }
  // On Linux SDL starts xdg-open directly with the link as one argument: no shell is involved.
  if (SDL_OpenURL(link.c_str()) != 0) {
    Log::Error("OpenURL: cannot open '" + link + "': " + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace engine
