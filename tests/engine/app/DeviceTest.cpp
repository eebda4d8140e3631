/*
 * Checks how engine::Device picks the system language and which links it agrees to open. The
 * language comes from the locale environment unless an override is set, and that override lives in
 * state shared between calls until Engine::Reset clears it. Links are tested first against the URL
 * check alone, then through OpenURL, where the log shows what was done with them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using engine::Device;
using engine::SystemLanguage;

namespace {

// Resets the engine before each test, so a language override left by one test cannot decide the
// result of the next.
class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
};

TEST_F(DeviceTest, LocaleToLanguage) {
  struct Case {
    const char* locale;
    SystemLanguage expected;
  };
  // The whole language code is compared, without regard to case, up to a separator such as '_',
  // '-' or '@': "uk@latin" is read as "uk", while "rup" is not taken for "ru". Unlisted languages,
  // "C" and the empty string fall back to English.
  const Case cases[] = {
      {"ru", SystemLanguage::Russian},         {"ru_RU.UTF-8", SystemLanguage::Russian},
      {"uk_UA", SystemLanguage::Russian},      {"be-BY", SystemLanguage::Russian},
      {"RU", SystemLanguage::Russian},         {"uk@latin", SystemLanguage::Russian},
      {"en_US.UTF-8", SystemLanguage::English}, {"de_DE", SystemLanguage::English},
      {"kk_KZ", SystemLanguage::English},      {"C", SystemLanguage::English},
      {"POSIX", SystemLanguage::English},      {"", SystemLanguage::English},
      {"rup", SystemLanguage::English},        {"bg_BG", SystemLanguage::English},
  };
  for (const auto& c : cases) EXPECT_EQ(Device::LanguageFromLocale(c.locale), c.expected) << c.locale;
}

// The device's own setting, as a desktop gives it: the locale environment.
TEST_F(DeviceTest, DetectsTheLanguageFromTheLocaleEnvironment) {
  // The other three variables can outrank LANG in locale lookup, so all are cleared to let LANG
  // alone decide.
  const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::optional<std::string>> saved;
  for (const char* name : names) {
    const char* value = std::getenv(name);
    // The text is copied because later environment changes may invalidate getenv's pointer;
    // nullopt keeps an unset variable apart from an empty one.
    saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    unsetenv(name);
  }
  setenv("LANG", "uk_UA.UTF-8", 1);
  SystemLanguage ukrainian = Device::DetectLanguage();
  // The second call must read the environment afresh, since a remembered first answer would give
  // Russian again.
  setenv("LANG", "de_DE.UTF-8", 1);
  SystemLanguage german = Device::DetectLanguage();
  // Restoring comes before the checks, so later tests see the machine's own locale whatever the
  // outcome.
  for (size_t i = 0; i < saved.size(); ++i) {
    if (saved[i]) setenv(names[i], saved[i]->c_str(), 1);
    else unsetenv(names[i]);
  }
  EXPECT_EQ(ukrainian, SystemLanguage::Russian);
  EXPECT_EQ(german, SystemLanguage::English);
}

TEST_F(DeviceTest, OverrideWinsAndResetClearsIt) {
  // The machine's language is unknown here, so it is recorded before any override to compare with
  // after the reset.
  SystemLanguage device = Device::DetectLanguage();
  ASSERT_TRUE(Device::SetLanguageOverride("ru"));
  EXPECT_EQ(Device::systemLanguage(), SystemLanguage::Russian);
  ASSERT_TRUE(Device::SetLanguageOverride("en"));
  EXPECT_EQ(Device::systemLanguage(), SystemLanguage::English);
  // A refused language returns false and leaves the earlier override, "en", in force.
  EXPECT_FALSE(Device::SetLanguageOverride("de"));
  EXPECT_EQ(Device::systemLanguage(), SystemLanguage::English);
  engine::Engine::Reset();
  EXPECT_EQ(Device::systemLanguage(), device);
}

TEST_F(DeviceTest, OnlyPlainHttpLinksAreOpenable) {
  for (const char* ok : {"https://example.com", "http://example.com/", "HTTPS://Example.com:8443/a/b?c=d&e=f#top",
                         "https://play.example.org/store/apps/details?id=org.example.game"})
    EXPECT_TRUE(Device::IsOpenableURL(ok)) << ok;
  // Near misses matter most here: an empty host or port, a port above 65535, a user name before
  // the host, a leading space that is not trimmed, and a host with non-ASCII letters.
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.com", "example.com",
                          "https://", "https:///path", "http://exa mple.com", "https://example.com/\"x",
                          "https://example.com/\n", "http://user@evil.example", "https://example.com:/",
                          "https://example.com:123456", "https://-x.example", "https://example.com/$(reboot)`x`",
                          " https://example.com", "https://пример.рф"})
    EXPECT_FALSE(Device::IsOpenableURL(bad)) << bad;
}

TEST_F(DeviceTest, OpenURLRefusesOtherSchemesWithALogLine) {
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)"}) {
    // A fresh capture for each link makes the count of 1 apply to that link alone.
    engine::LogCapture log;
    EXPECT_FALSE(Device::OpenURL(bad));
    EXPECT_EQ(log.Count("refused"), 1) << bad;
  }
}

TEST_F(DeviceTest, HeadlessRunsOnlyLogTheLink) {
  Device::SetHeadless(true);
  engine::LogCapture log;
  // Headless mode still reports success, so the log line is what shows which link was asked for.
  EXPECT_TRUE(Device::OpenURL("https://example.com/rate"));
  EXPECT_TRUE(log.Contains("https://example.com/rate"));
}

}  // namespace
