/*
 * Keeps the settings in one in-memory map and converts it from and to the JSON file. Reads, writes
 * and Save reach the map through S(), which loads the file on first use; setters and deletes
 * change memory and mark it dirty, and Save then writes the whole map. Load starts from a blank
 * state, so whatever goes wrong with the file leaves an empty map, and getters fall back to their
 * defaults.
 */
#include "engine/app/PlayerPrefs.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <variant>

#include "engine/app/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/reflect/JsonText.h"

namespace engine {

namespace {

using Value = std::variant<int, float, std::string>;

// The transparent std::less<> lets lookups take a string_view without building a std::string. The
// flags are independent: a store can be dirty yet not writable, in which case Save refuses.
struct State {
  std::map<std::string, Value, std::less<>> values;
  bool loaded = false;
  bool dirty = false;
  bool writable = true;  // false when replacing the file could lose what is in it
};

// The state without the load-on-first-use step. Load must use this one: going through S() while
// loaded is still false would call Load again without end.
State& Raw() { return ResettableState<State>(); }

State& S() {
  State& s = Raw();
  if (!s.loaded) PlayerPrefs::Load();
  return s;
}

std::string FileLabel() {
  std::string path = DataFolder::PathOf(PlayerPrefs::kFileName);
  return "'" + (path.empty() ? std::string(PlayerPrefs::kFileName) : path) + "'";
}

// The shortest decimal that reads back as the same float, so the file shows 0.1 and not
// 0.100000001490116.
double ShortestDouble(float value) {
  // std::to_chars on a float yields the fewest digits that identify it, and parsing those as a
  // double gives the value to write: 0.1f becomes "0.1", then the double 0.1.
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  double out = value;
  if (ec == std::errc()) std::from_chars(buffer, end, out);
  return out;
}

// Entries of the wrong type shown one by one; the rest are counted.
constexpr int kEntryErrorsShown = 5;

// False (nothing stored) when the value is not an int, a float or a string the store can hold.
bool ReadEntry(State& s, const std::string& key, const nlohmann::json& v) {
  int64_t i = 0;
  if (v.is_number_integer() || v.is_number_unsigned()) {
    // An unsigned value past 2^63 must not wrap into a negative int.
    if (!JsonText::ToInt64(v, i) || i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
      return false;
    // A JSON number's spelling picks the stored type: 2 lands here as an int, 2.0 below as a
    // float, and GetInt and GetFloat do not convert between them.
    s.values[key] = static_cast<int>(i);
  } else if (v.is_number_float()) {
    const double d = v.get<double>();
    // Written as a negated <= so that NaN fails too. 1e39, for example, is a fine double but
    // beyond the float range of about 3.4e38, and is refused.
    if (!(std::fabs(d) <= std::numeric_limits<float>::max())) return false;
    s.values[key] = static_cast<float>(d);
  } else if (v.is_string()) {
    s.values[key] = v.get<std::string>();
  } else {
    // Booleans, null, arrays and nested objects end here.
    return false;
  }
  return true;
}

void ReadEntries(State& s, const nlohmann::json& root) {
  int wrong = 0;
  for (const auto& [key, value] : root.items()) {
    // The counter moves only when ReadEntry fails. With seven bad keys the first five are logged
    // here, the sixth and seventh are just counted, and the summary below reports 7.
    if (ReadEntry(s, key, value) || ++wrong > kEntryErrorsShown) continue;
    Log::Error("Settings file " + FileLabel() + ": key '" + key.substr(0, JsonText::kQuoteChars) + "' holds " +
               JsonText::Quote(value) + ", not an int, float or string in range; ignored");
  }
  if (wrong > kEntryErrorsShown)
    Log::Error("Settings file " + FileLabel() + ": " + std::to_string(wrong) + " keys in all were ignored (the first " +
               std::to_string(kEntryErrorsShown) + " are above)");
}

// Called with the values still empty. Once the damaged file has been moved aside, a later Save may
// create a new one; if it could not be moved, writable goes false so that Save cannot overwrite
// it.
void ReadDamaged(State& s, const std::string& reason) {
  std::string kept = DataFolder::KeepAside(PlayerPrefs::kFileName, ".bad");
  if (kept.empty()) {
    s.writable = false;
    Log::Error("Settings file " + FileLabel() + " " + reason +
               "; default settings are used and the file is left as it is");
    return;
  }
  Log::Error("Settings file " + FileLabel() + " " + reason + "; it was kept as '" + kept +
             "' and default settings are used");
}

// Null both for a missing key and for a value of another type. The pointer leads into the map, so
// callers copy the value before anything changes the store.
template <class T>
const T* Find(std::string_view key) {
  const State& s = S();
  auto it = s.values.find(key);
  return it == s.values.end() ? nullptr : std::get_if<T>(&it->second);
}

void Set(std::string_view key, Value value) {
  State& s = S();
  auto it = s.values.find(key);
  // Setting an equal value does not mark the store dirty. Variant equality compares the type as
  // well, so int 1 over float 1.0 counts as a change.
  if (it != s.values.end() && it->second == value) return;
  s.values.insert_or_assign(std::string(key), std::move(value));
  s.dirty = true;
}

}  // namespace

void PlayerPrefs::Load() {
  State& s = Raw();
  s = State{};
  // Set before reading, so a failed load is not tried again at each access, and the calls below
  // may use the store's state without recursion.
  s.loaded = true;
  std::string text;
  if (!DataFolder::ReadText(kFileName, text)) {
    // Missing is a first run; present but unreadable must not be replaced by our defaults.
    s.writable = !DataFolder::Exists(kFileName);
    if (!s.writable)
      Log::Error("Settings file " + FileLabel() + " cannot be read; settings will not be saved this run");
    return;
  }
  nlohmann::json root;
  std::string error;
  if (!JsonText::Parse(text, root, error)) return ReadDamaged(s, "is not valid JSON (" + error + ")");
  if (!root.is_object()) return ReadDamaged(s, "is not a JSON object");
  ReadEntries(s, root);
}

bool PlayerPrefs::Save() {
  State& s = S();
  // Tested before dirty, so a store that must not be written reports false even when nothing
  // changed.
  if (!s.writable) return false;
  if (!s.dirty) return true;
  nlohmann::json root = nlohmann::json::object();
  for (const auto& [key, value] : s.values) {
    // A float is written with a decimal point even when whole (2.0), so it comes back as a float
    // on the next load.
    if (const int* i = std::get_if<int>(&value)) root[key] = *i;
    else if (const float* f = std::get_if<float>(&value)) root[key] = ShortestDouble(*f);
    else root[key] = std::get<std::string>(value);
  }
  // Strings that are not valid UTF-8 are written with replacement characters, not thrown on.
  std::string text = root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  if (!DataFolder::WriteText(kFileName, text)) return false;
  // Cleared only after a successful write; a failed one stays dirty and the next Save tries again.
  s.dirty = false;
  return true;
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  const int* v = Find<int>(key);
  return v ? *v : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  const float* v = Find<float>(key);
  return v ? *v : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  const std::string* v = Find<std::string>(key);
  return v ? *v : std::string(defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, int value) { Set(key, value); }

void PlayerPrefs::SetFloat(std::string_view key, float value) {
  // JSON has no NaN or infinity: the library would write null, which ReadEntry rejects on the next
  // load, losing the key.
  if (!std::isfinite(value)) {
    Log::Error("PlayerPrefs: '" + std::string(key) + "' cannot hold a non-finite float; not stored");
    return;
  }
  Set(key, value);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

bool PlayerPrefs::HasKey(std::string_view key) { return S().values.contains(key); }

void PlayerPrefs::DeleteKey(std::string_view key) {
  State& s = S();
  // Deleting a missing key leaves the store clean, so it causes no write.
  if (auto it = s.values.find(key); it != s.values.end()) {
    s.values.erase(it);
    s.dirty = true;
  }
}

void PlayerPrefs::DeleteAll() {
  State& s = S();
  if (s.values.empty()) return;
  s.values.clear();
  s.dirty = true;
}

}  // namespace engine
