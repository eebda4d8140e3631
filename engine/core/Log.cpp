/*
 * Sends each logged line to the active captures and then to stderr. The level shorthands and the
 * *Once calls all end in Write, which walks the capture chain from the innermost outward. The
 * chain head, the quiet flag and the set of seen keys are process-wide state.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <set>

namespace engine {

namespace {
// The log is process-wide by nature; captures form a stack so nested tests see their lines.
LogCapture* g_capture = nullptr;
bool g_quiet = false;
// ErrorOnce and WarningOnce share this set, so a key seen by one also silences the other until
// ResetOnce.
std::set<std::string, std::less<>>& OnceKeys() {
  static std::set<std::string, std::less<>> keys;
  return keys;
}
const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
  }
  return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  // Each nested capture gets its own copy, so an outer one also sees lines logged during an inner
  // one.
  for (LogCapture* c = g_capture; c; c = c->previous_) c->lines_.push_back({level, std::string(text)});
  // A string_view need not end in a null character, so its length is passed along.
  if (!g_quiet) std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
}
void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
void Log::ErrorOnce(std::string_view key, std::string_view text) {
  if (OnceKeys().emplace(key).second) Error(text);
}
void Log::WarningOnce(std::string_view key, std::string_view text) {
  if (OnceKeys().emplace(key).second) Warning(text);
}
void Log::ResetOnce() { OnceKeys().clear(); }
void Log::SetQuiet(bool quiet) { g_quiet = quiet; }

LogCapture::LogCapture() : previous_(g_capture) { g_capture = this; }
LogCapture::~LogCapture() {
  // Captures are scoped, so the innermost one is always the one being destroyed.
  g_capture = previous_;
}
bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }
int LogCapture::Count(std::string_view fragment) const {
  int n = 0;
  // Counts lines, not occurrences: a line holding the fragment twice adds one.
  for (const auto& l : lines_)
    if (l.text.find(fragment) != std::string::npos) ++n;
  return n;
}

}  // namespace engine
