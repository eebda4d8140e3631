#include "engine/reflect/JsonText.h"

#include <cmath>
#include <limits>

namespace engine {

using nlohmann::json;

namespace {

// "[json.exception.parse_error.101] parse error at line 1, column 2: ..." without the tag.
std::string WithoutTag(const char* what) {
  std::string text = what;
  if (text.rfind("[json.exception.", 0) == 0)
    if (const std::size_t end = text.find("] "); end != std::string::npos) text.erase(0, end + 2);
  return text;
}

}  // namespace

bool JsonText::Parse(std::string_view text, json& out, std::string& error, bool allowComments, int maxDepth) {
  out = nullptr;
  bool tooDeep = false;
  // A container opened past the limit is skipped (the parser keeps going without building it),
  // so the refusal costs no memory; the parser itself keeps its own stack, not the call stack.
  json::parser_callback_t bound = [&](int depth, json::parse_event_t event, json&) {
    if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
        depth >= maxDepth) {
      tooDeep = true;
      return false;
    }
    return !tooDeep;
  };
  try {
    out = json::parse(text.begin(), text.end(), bound, /*allow_exceptions=*/true, allowComments);
  } catch (const json::exception& e) {
    out = nullptr;
    error = WithoutTag(e.what());
    return false;
  }
  if (tooDeep) {
    out = nullptr;
    error = "nested deeper than " + std::to_string(maxDepth) + " levels";
    return false;
  }
  return true;
}

std::string JsonText::QuoteText(std::string_view text, std::size_t maxChars) {
  if (text.size() <= maxChars) return "\"" + std::string(text) + "\"";
  std::size_t cut = maxChars;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // not inside a UTF-8 letter
  return "\"" + std::string(text.substr(0, cut)) + "...\" (" + std::to_string(text.size()) + " bytes)";
}

std::string JsonText::Quote(const json& value, std::size_t maxChars) {
  switch (value.type()) {
    case json::value_t::string: return QuoteText(value.get_ref<const std::string&>(), maxChars);
    case json::value_t::array: return "an array of " + std::to_string(value.size());
    case json::value_t::object: return "an object of " + std::to_string(value.size()) + " members";
    case json::value_t::discarded: return "nothing";
    default: return value.dump();  // a number, a boolean or null: short by nature
  }
}

bool JsonText::ToInt64(const json& value, int64_t& out) {
  if (value.is_number_unsigned()) {
    const uint64_t u = value.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
    out = static_cast<int64_t>(u);
    return true;
  }
  if (value.is_number_integer()) {
    out = value.get<int64_t>();
    return true;
  }
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // 2^63 is the first double past int64; every double below it in size converts exactly.
    if (d != std::floor(d) || !(std::fabs(d) < 9.2233720368547758e18)) return false;
    out = static_cast<int64_t>(d);
    return true;
  }
  return false;
}

}  // namespace engine
