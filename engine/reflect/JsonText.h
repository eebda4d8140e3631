#pragma once
// JsonText: the one way the game reads JSON it did not write this run (content, the settings,
// the progress file, the string table), and quotes such values in log lines.
//
// Parse bounds what a hostile or damaged file can do: nesting deeper than a limit is refused
// (and not built: a file of a million "[" costs no memory), a number beyond double range is a
// fault of the file rather than an exception, and nothing throws. Quote cuts what a log line
// echoes to a short prefix, so a 10 MB string is never written out whole.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class JsonText {
 public:
  /// Deeper than any file the game writes or a designer nests (content objects stop at 200
  /// levels, about 400 of JSON); shallow enough for the library's recursive dump and copy.
  static constexpr int kMaxDepth = 512;
  /// What a log line quotes of a value.
  static constexpr std::size_t kQuoteChars = 40;

  /// Parses `text` into `out`. False, with `error` saying why ("parse error at line 3,
  /// column 7: ...", "nested deeper than 512 levels", "number overflow parsing '1e400'"), when it
  /// is not JSON the game can take; `out` is then null.
  static bool Parse(std::string_view text, nlohmann::json& out, std::string& error, bool allowComments = false,
                    int maxDepth = kMaxDepth);

  /// A value as a log line shows it: numbers, booleans and null as written; a string quoted and
  /// cut to `maxChars` (with "..." and its full length); an array or object by its size.
  static std::string Quote(const nlohmann::json& value, std::size_t maxChars = kQuoteChars);
  /// Text quoted the same way.
  static std::string QuoteText(std::string_view text, std::size_t maxChars = kQuoteChars);

  /// The value of an integer that fits 64 signed bits (a whole float in range too). False for
  /// anything else, so an unsigned value beyond 2^63 - 1 never wraps to a negative one.
  static bool ToInt64(const nlohmann::json& value, int64_t& out);
};

}  // namespace engine
