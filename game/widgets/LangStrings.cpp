/*
 * Builds one shared map from key to text in the player's language and answers lookups from it.
 * When an instance awakes, BuildTable joins its authored records with those ReadTable takes from
 * the JSON file, picks one language per record and converts the line breaks. GetStr then only
 * reads the map, so an instance must have awoken before the first lookup. The map is static and
 * belongs to no single instance.
 */
#include "game/widgets/LangStrings.h"

#include <nlohmann/json.hpp>

#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/AssetDatabase.h"
#include "engine/reflect/ValueCodec.h"
#include "game/widgets/Lang.h"

namespace game {

engine::Ref<LangStrings> LangStrings::main;
std::unordered_map<std::string, std::string> LangStrings::langStr;

namespace {

// A table file holds no references; its faults are logged as "file: field: what is wrong".
class TableReadContext final : public engine::ReadContext {
 public:
  explicit TableReadContext(std::string_view file) : file_(file) {}
  bool ResolveRef(const engine::ValueType&, std::string_view, engine::Object*&, std::string& error) override {
    error = "a string table holds no references";
    return false;
  }
  void Error(const std::string& field, const std::string& message) override {
    engine::Log::Error(file_ + ": " + field + ": " + message);
  }

 private:
  std::string file_;
};

}  // namespace

void LangStrings::LangString::Reflect(engine::TypeBuilder<LangString>& t) {
  t.Field("name", &LangString::name).Field("eng", &LangString::eng).Field("rus", &LangString::rus);
}

void LangStrings::Reflect(engine::TypeBuilder<LangStrings>& t) {
  t.Field("langStrings", &LangStrings::langStrings).Field("stringTable", &LangStrings::stringTable);
}

void LangStrings::Awake() {
  // A later instance leaves main alone but still rebuilds the shared table from its own records,
  // so langStr holds the strings of whichever instance awoke last.
  if (!main) main = this;
  BuildTable();
}

void LangStrings::BuildTable() {
  std::vector<LangString> records = langStrings;
  if (!stringTable.empty()) {
    std::vector<LangString> fromFile = ReadTable(stringTable);
    records.insert(records.end(), fromFile.begin(), fromFile.end());
  }
  const bool russian = Lang::UseRussian();
  // Starts from an empty map, so keys of an earlier instance neither linger nor count as
  // duplicates of this one's.
  langStr = {};
  std::unordered_set<std::string> reported;
  for (const LangString& record : records) {
    // try_emplace leaves an existing entry untouched, so an authored record wins over a file
    // record with the same key. The reported set keeps a key given three times down to one error
    // line.
    auto [it, added] = langStr.try_emplace(record.name, Lang::ConvertLineBreaks(russian ? record.rus : record.eng));
    if (!added && reported.insert(record.name).second)
      engine::Log::Error(gameObject()->ContentPlace() + ": LangStrings: duplicate key \"" + record.name +
                         "\"; the first entry is kept");
  }
}

std::vector<LangStrings::LangString> LangStrings::ReadTable(std::string_view path) {
  std::vector<LangString> out;
  std::string error;
  const nlohmann::json* doc = engine::AssetDatabase::Get().ReadJson(path, error);
  const std::string file(path);
  if (!doc) {
    engine::Log::Error(file + ": " + error);
    return out;
  }
  const auto list = doc->is_object() ? doc->find("langStrings") : doc->end();
  // The order matters: list may be dereferenced only once it is known not to be the end iterator.
  if (!doc->is_object() || list == doc->end() || !list->is_array()) {
    engine::Log::Error(file + ": langStrings: expected an array of {\"name\", \"eng\", \"rus\"}");
    return out;
  }
  TableReadContext context(file);
  const engine::TypeInfo& type = engine::RecordTypeInfo<LangString>();
  for (size_t i = 0; i < list->size(); ++i) {
    const std::string where = "langStrings[" + std::to_string(i) + "]";
    LangString record;
    const nlohmann::json& entry = (*list)[i];
    if (!entry.is_object()) {
      context.Error(where, "expected {\"name\", \"eng\", \"rus\"}, got " + engine::ValueCodec::Describe(entry));
      continue;
    }
    // A record whose fields fail to read is dropped whole, and the loop goes on with the next one.
    if (!engine::ValueCodec::ReadFields(type, &record, entry, context, where, true)) continue;
    if (record.name.empty()) {
      context.Error(where + ".name", "every string needs a key");
      continue;
    }
    out.push_back(std::move(record));
  }
  return out;
}

std::string LangStrings::GetStr(std::string_view key) {
  const auto it = langStr.find(std::string(key));
  if (it == langStr.end()) {
    engine::Log::Error("LangString key not found!");
    return {};
  }
  return it->second;
}

void LangStrings::ResetStatics() {
  main = nullptr;
  langStr.clear();
}

}  // namespace game
