#pragma once
// Data: the asset registry. Its lists are content (set with the main scene); at creation it
// turns the named groups into process-wide lookup tables, in the order sound, object templates,
// materials. A duplicate name inside a group list stops the building there: the entries before
// it stay usable, the rest of that table and the later tables are not built.
//
// The sound groups may come from a file of their own (`soundCollectionFile`, "sounds.json"),
// read into `soundCollection` before the tables are built.
//
// Lookups are exact and case-sensitive. A name the content lacks is a content error: the Find
// functions log it and return null, and the asking operation does not go on.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class AudioClip;
class GameObject;
class Material;
}  // namespace engine

namespace game {

class Level;
class Particle;

using ClipList = std::vector<std::shared_ptr<engine::AudioClip>>;
using PrefabList = std::vector<engine::Ref<engine::GameObject>>;
using MaterialList = std::vector<std::shared_ptr<engine::Material>>;

/// A named group of audio clips.
struct SoundCollection {
  std::string name;
  ClipList clip;
  static void Reflect(engine::TypeBuilder<SoundCollection>& t);
};

/// A named group of object templates.
struct PrefabCollection {
  std::string name;
  PrefabList prefab;
  static void Reflect(engine::TypeBuilder<PrefabCollection>& t);
};

/// A named group of materials.
struct MaterialCollection {
  std::string name;
  MaterialList material;
  static void Reflect(engine::TypeBuilder<MaterialCollection>& t);
};

class Data : public engine::Component {
 public:
  WOBBLE_COMPONENT(Data)

  /// Number of level slots: ids 1..35 are the playable levels, slot 0 is not a level.
  static constexpr int kLevelSlots = 36;

  static engine::Ref<Data> main;

  /// Level templates by id; any slot may be empty (null).
  std::vector<engine::Ref<Level>> levels;
  /// Particle templates; Particle::CreateParticle copies the last one of the kind asked for.
  std::vector<engine::Ref<Particle>> particles;
  std::vector<SoundCollection> soundCollection;
  std::vector<PrefabCollection> prefabCollection;
  std::vector<MaterialCollection> materialCollection;
  /// Content file whose "soundCollection" array fills `soundCollection` at creation (the sound
  /// content lives next to the synthesised clips); empty to keep the list as set.
  std::string soundCollectionFile;

  /// Name-keyed tables; each value is the group's own array inside the registering instance.
  static std::unordered_map<std::string, const ClipList*> sound;
  static std::unordered_map<std::string, const PrefabList*> prefab;
  static std::unordered_map<std::string, const MaterialList*> material;

  /// The sound group `name`; null and one error line when the content lacks it.
  static const ClipList* FindSound(const std::string& name);
  /// The first template of the object-template group `name`; null and one error line when the
  /// group is missing or empty.
  static engine::GameObject* FindPrefab(const std::string& name);
  /// The template of level `id` from the registered instance; null for an empty slot, an id out
  /// of range, or no registry.
  static Level* LevelTemplate(int id);
  /// The first filled slot after `id` (slots between may still be empty while the game grows);
  /// 0 when no level follows.
  static int NextExistingLevel(int id);
  /// The last filled slot before `id`; 0 when none comes before it.
  static int PreviousExistingLevel(int id);
  /// The number of level slots: the registry's list, or kLevelSlots while it lists none.
  static int SlotCount();

  /// Rebuilds the three tables from the lists (creation does it once).
  void BuildTables();

  void Awake() override;
  void OnDestroy() override;

  /// Forgets the instance and the tables (Engine::Reset).
  static void ResetStatics();

 private:
  void ReadSoundCollectionFile();
  /// A content error for each level template whose id is not the number of a level slot.
  void CheckLevelIds() const;
  static void ClearTables();

  /// The instance whose arrays the tables point into.
  static engine::Ref<Data> tablesOwner_;
};

}  // namespace game
