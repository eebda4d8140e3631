/*
 * Turns the content lists of a Data component into static name tables and answers questions about
 * level slots. Awake reads the optional sound file, builds the tables and then checks the level
 * ids. Name lookups go through the tables, which point into the lists of tablesOwner_, while level
 * lookups go through main. The two can be different instances, and a list must not be changed
 * without calling BuildTables again.
 */
#include "game/core/Data.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/AssetDatabase.h"
#include "engine/reflect/ValueCodec.h"
#include "engine/render/Material.h"
#include "game/core/Level.h"
#include "game/scenery/Particle.h"

namespace game {

// The first instance to awake; a later one does not displace it.
engine::Ref<Data> Data::main;
// The instance that built the tables last, so a second Data takes them over even while main stays
// the first.
engine::Ref<Data> Data::tablesOwner_;
std::unordered_map<std::string, const ClipList*> Data::sound;
std::unordered_map<std::string, const PrefabList*> Data::prefab;
std::unordered_map<std::string, const MaterialList*> Data::material;

void SoundCollection::Reflect(engine::TypeBuilder<SoundCollection>& t) {
  t.Field("name", &SoundCollection::name).Field("clip", &SoundCollection::clip);
}

void PrefabCollection::Reflect(engine::TypeBuilder<PrefabCollection>& t) {
  t.Field("name", &PrefabCollection::name).Field("prefab", &PrefabCollection::prefab);
}

void MaterialCollection::Reflect(engine::TypeBuilder<MaterialCollection>& t) {
  t.Field("name", &MaterialCollection::name).Field("material", &MaterialCollection::material);
}

void Data::Reflect(engine::TypeBuilder<Data>& t) {
  t.Field("levels", &Data::levels).MaxCount(1000)
      .Field("particles", &Data::particles).MaxCount(64)
      .Field("soundCollection", &Data::soundCollection)
      .Field("prefabCollection", &Data::prefabCollection)
      .Field("materialCollection", &Data::materialCollection)
      .Field("soundCollectionFile", &Data::soundCollectionFile);
}

namespace {

// Values read from the sound file name clips by content path; nothing in it is an object.
class SoundFileContext final : public engine::ReadContext {
 public:
  explicit SoundFileContext(std::string file) : file_(std::move(file)) {}
  bool ResolveRef(const engine::ValueType&, std::string_view path, engine::Object*&, std::string& error) override {
    error = "no object references here (\"" + std::string(path) + "\")";
    return false;
  }
  void Error(const std::string& field, const std::string& message) override {
    engine::Log::Error(file_ + ": Data: " + field + ": " + message);
  }

 private:
  std::string file_;
};

// Adds the groups in order; a duplicate name stops the table there. False when it stopped.
template <class Collection, class List>
bool FillTable(const std::vector<Collection>& groups, List Collection::*list,
               std::unordered_map<std::string, const List*>& table, const char* what) {
  // Starts empty, so a table never mixes groups of two builds.
  table.clear();
  // Iterates by reference because the table stores the address of the list inside each group; a
  // copy would leave it dangling. `list` selects which member that is. With groups A, B, A, C the
  // table ends with the first A and B, and the result is false.
  for (const Collection& group : groups) {
    if (!table.emplace(group.name, &(group.*list)).second) {
      engine::Log::Error(std::string("Data: duplicate ") + what + " name \"" + group.name +
                         "\"; the registry is built only up to it");
      return false;
    }
  }
  return true;
}

}  // namespace

void Data::Awake() {
  if (!main) main = this;
  // Must come before BuildTables: filling the vector may move its groups, and the tables hold
  // pointers into them.
  ReadSoundCollectionFile();
  BuildTables();
  CheckLevelIds();
}

void Data::CheckLevelIds() const {
  // With 36 slots the valid ids are 1..35. An empty list gives -1, but then the loop does not run.
  // Only the range is checked, not whether an id matches its slot, and a failing template stays in
  // the list.
  const int last = static_cast<int>(levels.size()) - 1;
  for (size_t slot = 0; slot < levels.size(); ++slot) {
    const Level* level = levels[slot].get();
    if (!level || (level->id >= 1 && level->id <= last)) continue;
    // The id indexes the saved progress: one outside the slots has no entry there.
    const engine::GameObject* root = level->gameObject();
    const std::string file = engine::AssetDatabase::Get().TemplatePathOf(root);
    engine::Log::Error((file.empty() ? std::string("(no file)") : file) + ": " + root->name +
                       ": Level.id: " + std::to_string(level->id) + " is outside 1.." + std::to_string(last) +
                       " (the level slots of Data.levels); the level cannot be finished");
  }
}

void Data::OnDestroy() {
  // No other living instance is promoted; main stays empty until another Data awakes.
  if (main.get() == this) main.Reset();
  // The tables point into this instance's lists.
  if (tablesOwner_.get() == this || !tablesOwner_) ClearTables();
}

// Each early return leaves `soundCollection` as the content set it, so the tables are then built
// from that list.
void Data::ReadSoundCollectionFile() {
  if (soundCollectionFile.empty()) return;
  std::string error;
  const nlohmann::json* doc = engine::AssetDatabase::Get().ReadJson(soundCollectionFile, error);
  if (!doc) {
    engine::Log::Error("Data: cannot read the sound groups: " + error);
    return;
  }
  auto member = doc->is_object() ? doc->find("soundCollection") : doc->end();
  // The object test is repeated first so that `member` counts only when it came from a real
  // search.
  if (!doc->is_object() || member == doc->end()) {
    engine::Log::Error(soundCollectionFile + ": Data: soundCollection: missing (expected {\"soundCollection\": [...]})");
    return;
  }
  SoundFileContext context(soundCollectionFile);
  engine::ValueCodec::Read(engine::ValueTypeOf<std::vector<SoundCollection>>(), &soundCollection, *member, context,
                           "soundCollection");
}

void Data::BuildTables() {
  ClearTables();
  // Follows ClearTables, which resets the owner, and precedes the filling, so a build that stops
  // halfway still has an owner whose destruction clears it. As all three tables were emptied, the
  // ones not reached stay empty.
  tablesOwner_ = this;
  if (!FillTable(soundCollection, &SoundCollection::clip, sound, "sound group")) return;
  if (!FillTable(prefabCollection, &PrefabCollection::prefab, prefab, "object-template group")) return;
  FillTable(materialCollection, &MaterialCollection::material, material, "material group");
}

void Data::ClearTables() {
  sound.clear();
  prefab.clear();
  material.clear();
  tablesOwner_.Reset();
}

// A group without clips is still found: the result is then a non-null pointer to an empty list.
const ClipList* Data::FindSound(const std::string& name) {
  auto it = sound.find(name);
  if (it != sound.end()) return it->second;
  engine::Log::Error("Data: no sound group \"" + name + "\"");
  return nullptr;
}

engine::GameObject* Data::FindPrefab(const std::string& name) {
  auto it = prefab.find(name);
  if (it == prefab.end()) {
    engine::Log::Error("Data: no object-template group \"" + name + "\"");
    return nullptr;
  }
  // Only the first entry counts: when it is null the result is null, even if later entries are
  // filled.
  engine::GameObject* first = it->second->empty() ? nullptr : it->second->front().get();
  if (!first) engine::Log::Error("Data: the object-template group \"" + name + "\" has no template");
  return first;
}

Level* Data::LevelTemplate(int id) {
  // The range is tested on the signed id, before the cast could turn a negative one into a huge
  // index. Slot 0 passes.
  if (!main || id < 0 || id >= static_cast<int>(main->levels.size())) return nullptr;
  return main->levels[static_cast<size_t>(id)].get();
}

int Data::NextExistingLevel(int id) {
  if (!main) return 0;
  const int slots = static_cast<int>(main->levels.size());
  if (id >= slots) return 0;  // also keeps id + 1 from overflowing for an id out of range
  // Starts at 1 at the lowest, so slot 0 and negative ids are skipped over. From id 7 with slots 8
  // and 9 empty the result is 10.
  for (int next = std::max(id + 1, 1); next < slots; ++next)
    if (LevelTemplate(next)) return next;
  return 0;
}

int Data::PreviousExistingLevel(int id) {
  if (!main) return 0;
  // An id past the end is pulled back to the list: 100 with 36 slots starts the search at 35. Id 1
  // starts at 0, so the loop does not run and the result is 0.
  for (int previous = std::min(id, static_cast<int>(main->levels.size())) - 1; previous >= 1; --previous)
    if (LevelTemplate(previous)) return previous;
  return 0;
}

int Data::SlotCount() {
  return main && !main->levels.empty() ? static_cast<int>(main->levels.size()) : kLevelSlots;
}

void Data::ResetStatics() {
  main.Reset();
  ClearTables();
}

}  // namespace game
