#pragma once
// EditorDocument: a level as the editor holds it: the objects under the level root with stable
// ids, and the Level component's fields. Read from a level file (content/levels format) and
// written back as readable JSON the game's loader takes unchanged: what the editor did not
// change is written as it was read, so loading a shipped level and saving it gives the same file.
// The document knows nothing of undo: LevelEditor edits it through commands.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "game/editor/EditorTypes.h"

namespace game {

class EditorDocument {
 public:
  /// An empty level: id 1, no objects, an empty bar.
  EditorDocument();

  /// Reads a level prefab document. False, with `error` naming `file` and the fault, when it is
  /// not a level (no object, no Level component); nothing is changed then.
  bool FromJson(const nlohmann::ordered_json& doc, const std::string& file, std::string& error);
  /// Reads a level file from disk (a shipped level to open as a copy, or a player level).
  bool LoadFile(const std::string& path, std::string& error);
  /// The level prefab document.
  nlohmann::ordered_json ToJson() const;
  /// ToJson pretty-printed, two spaces, a newline at the end (as the shipped levels are).
  std::string ToText() const;

  /// The root object's name ("Level").
  const std::string& rootName() const { return rootName_; }
  void setRootName(std::string name) { rootName_ = std::move(name); }

  EditorLevelFields& fields() { return fields_; }
  const EditorLevelFields& fields() const { return fields_; }

  const std::vector<EditorObject>& objects() const { return objects_; }
  /// The object of `id`; null when there is none.
  EditorObject* Find(int id);
  const EditorObject* Find(int id) const;
  /// The first object called `name`; null when there is none.
  const EditorObject* FindByName(const std::string& name) const;

  /// Adds `object` at the end (or at `index`), giving it a fresh id and, when its name is empty
  /// or taken, a free one made from its kind's name ("Rock7"). Returns the id.
  int Add(EditorObject object, std::optional<size_t> index = std::nullopt);
  /// Removes the object of `id`; false when there is none. A portal naming it as partner is left
  /// without one.
  bool Remove(int id);
  /// Where the object of `id` is in objects(); none when there is none.
  std::optional<size_t> IndexOf(int id) const;
  /// A name no object has, made from `base` ("Rock" -> "Rock", "Rock2", ...).
  std::string FreeName(const std::string& base) const;

  /// The whole state, for undo (ids and the next id included).
  struct Snapshot {
    std::string rootName;
    EditorLevelFields fields;
    std::vector<EditorObject> objects;
    nlohmann::ordered_json rootSource;
    nlohmann::ordered_json levelSource;
    int nextId = 1;
    bool operator==(const Snapshot&) const = default;
  };
  Snapshot TakeSnapshot() const;
  void RestoreSnapshot(const Snapshot& snapshot);
  /// Whether the document stands as `snapshot` does, compared in place (no copy taken).
  bool Matches(const Snapshot& snapshot) const;

  /// An object made as `kind` would be placed from the palette at `at`: its prefab, a default
  /// outline or polyline where the kind has one. Not added.
  static EditorObject MakeObject(EditorKind kind, EditorPoint at, Effector::Type effector = Effector::Type::Impulse);

 private:
  std::string rootName_ = "Level";
  EditorLevelFields fields_;
  std::vector<EditorObject> objects_;
  /// The root entry and the Level component entry as read, less what fields_ and objects_ hold.
  nlohmann::ordered_json rootSource_;
  nlohmann::ordered_json levelSource_;
  int nextId_ = 1;
};

}  // namespace game
