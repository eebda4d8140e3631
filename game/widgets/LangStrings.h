#pragma once
// LangStrings: the table of named strings that code looks up by key ("Level", "EffectorTooltip_"
// + an effector kind's name), in the player's language (the rule of Lang). One instance lives in
// the main scene; the first one created is `main`, and every one rebuilds `langStr` when created.
//
// The table is the records authored in `langStrings` followed by those of the JSON file named by
// `stringTable` (a content path, such as "strings/strings.json"), which holds
//   {"langStrings": [{"name": "Level", "eng": "Level", "rus": "Уровень"}, ...]}
// Line breaks are typed as a backslash and "n". A key given twice keeps its first entry; the key
// is logged once. Faults in the file are logged with the file and the record, and the good
// records still count.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"

namespace game {

class LangStrings : public engine::Component {
 public:
  WOBBLE_COMPONENT(LangStrings)

  struct LangString {
    /// The key.
    std::string name;
    std::string eng;
    std::string rus;

    static void Reflect(engine::TypeBuilder<LangString>& t);
  };

  /// Authored with the scene.
  std::vector<LangString> langStrings;
  /// Content path of a JSON table read after langStrings; empty for none.
  std::string stringTable;

  static engine::Ref<LangStrings> main;
  /// Key to the text in the chosen language, line breaks converted.
  static std::unordered_map<std::string, std::string> langStr;

  /// The text for `key`; "" and the error "LangString key not found!" when it is absent.
  static std::string GetStr(std::string_view key);

  /// The records of a table file in order; faults are logged and leave their records out.
  static std::vector<LangString> ReadTable(std::string_view path);

  void Awake() override;

  /// Forgets `main` and empties `langStr` (Engine::Reset).
  static void ResetStatics();

 private:
  void BuildTable();
};

}  // namespace game
