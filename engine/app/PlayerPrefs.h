#pragma once
// PlayerPrefs: the process-wide key-value settings store of ints, floats and strings. It is read
// from "settings.json" in the data folder at first use and written back by Save() (the
// Application also saves at quit). A key holds one value of one type; reading it as another
// type gives the default. A settings file that is not valid JSON is kept aside as
// "settings.json.bad" (numbered when taken) and the defaults are used.
// Engine::Reset forgets the values in memory; nothing is written.

#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
 public:
  static constexpr const char* kFileName = "settings.json";

  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  /// Only finite values can be stored; others are refused with a log line.
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  /// Writes the store when it changed since it was read or saved. False when the write failed
  /// (logged) or the file must not be replaced this run (it could not be read or moved aside).
  static bool Save();
  /// Reads the store again from the data folder, dropping unsaved changes (start-up; restarts).
  static void Load();
};

}  // namespace engine
