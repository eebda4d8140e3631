#pragma once
// The debug log. Lines go to stderr in normal runs; tests capture them and assert on the text.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);
  /// Logs `text` only the first time `key` is seen (assets reported once, not every frame).
  static void ErrorOnce(std::string_view key, std::string_view text);
  static void WarningOnce(std::string_view key, std::string_view text);
  /// Forgets the keys of the *Once calls (test fixtures).
  static void ResetOnce();
  /// Silences stderr output (captures still receive lines).
  static void SetQuiet(bool quiet);
};

/// Collects every line logged while it lives; captures nest.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  /// True when some line contains `fragment`.
  bool Contains(std::string_view fragment) const;
  /// Number of lines containing `fragment`.
  int Count(std::string_view fragment) const;
  void Clear() { lines_.clear(); }

 private:
  friend class Log;
  std::vector<LogLine> lines_;
  LogCapture* previous_;
};

}  // namespace engine
