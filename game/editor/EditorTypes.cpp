/*
 * Maps each object kind to its name and prefab path and back through one constant table that the
 * lookups scan from the top. Effector is the exception: its path is built from the effector's type
 * name, and reading such a path takes the type out again. Unknown kinds, names and paths get a
 * neutral answer instead of an error.
 */
#include "game/editor/EditorTypes.h"

#include <array>

namespace game {

namespace {

struct KindInfo {
  EditorKind kind;
  const char* name;
  const char* prefab;
};

// An empty prefab marks a kind without one fixed path. The size comes from kEditorKindCount, so a
// new kind needs both a row here and a higher count; a count without its row leaves a null name
// that the lookups would read.
constexpr std::array<KindInfo, kEditorKindCount> kKinds{{
    {EditorKind::Rock, "Rock", "prefabs/Rock.json"},
    {EditorKind::StarBig, "StarBig", "prefabs/StarBig.json"},
    {EditorKind::StarNormal, "Star", "prefabs/Star.json"},
    {EditorKind::StarSecret, "StarSecret", "prefabs/StarSecret.json"},
    {EditorKind::Finish, "Finish", "prefabs/Finish.json"},
    {EditorKind::BallStart, "Player", "prefabs/Player.json"},
    {EditorKind::Water, "Water", "prefabs/Water.json"},
    {EditorKind::PortalPair, "PortalPair", "prefabs/PortalPair.json"},
    {EditorKind::Portal, "Portal", "prefabs/Portal.json"},
    {EditorKind::HingeStone, "HingeStone", "prefabs/HingeStone.json"},
    {EditorKind::Barrel, "Barrel", "prefabs/Barrel.json"},
    {EditorKind::Grass, "Grass", "prefabs/Grass.json"},
    {EditorKind::Cannon, "Cannon", "prefabs/Effector_Cannon.json"},
    {EditorKind::Effector, "Effector", ""},
    {EditorKind::Other, "Object", ""},
}};

constexpr std::string_view kEffectorPrefix = "prefabs/Effector_";
constexpr std::string_view kJson = ".json";

}  // namespace

const char* EditorKindName(EditorKind kind) {
  for (const KindInfo& info : kKinds)
    if (info.kind == kind) return info.name;
  return "Object";
}

bool EditorKindFromName(std::string_view name, EditorKind& kind) {
  for (const KindInfo& info : kKinds) {
    if (name != info.name) continue;
    kind = info.kind;
    return true;
  }
  // An unknown name leaves the caller's kind as it was.
  return false;
}

std::string EditorKindPrefab(EditorKind kind, Effector::Type effector) {
  if (kind == EditorKind::Effector) {
    const std::string type = Effector::TypeName(effector);
    return type.empty() ? std::string() : std::string(kEffectorPrefix) + type + std::string(kJson);
  }
  for (const KindInfo& info : kKinds)
    if (info.kind == kind) return info.prefab;
  return {};
}

EditorKind EditorKindOfPrefab(std::string_view prefab, Effector::Type* effector) {
  // The table goes first, so prefabs/Effector_Cannon.json gives Cannon and not Effector, although
  // it passes the prefix test below as well.
  for (const KindInfo& info : kKinds)
    if (*info.prefab && prefab == info.prefab) {
      if (info.kind == EditorKind::Cannon && effector) *effector = Effector::Type::Cannon;
      return info.kind;
    }
  if (prefab.starts_with(kEffectorPrefix) && prefab.ends_with(kJson)) {
    // A path that passes both tests has at least 22 characters, 17 of prefix and 5 of ending, so
    // the length cannot wrap below zero.
    const std::string_view type = prefab.substr(kEffectorPrefix.size(), prefab.size() - kEffectorPrefix.size() - kJson.size());
    if (const auto t = Effector::TypeNamed(type)) {
      if (effector) *effector = *t;
      return EditorKind::Effector;
    }
  }
  return EditorKind::Other;
}

bool EditorKindHasOutline(EditorKind kind) { return kind == EditorKind::Rock || kind == EditorKind::HingeStone; }

bool EditorKindHasPolyline(EditorKind kind) { return kind == EditorKind::Grass; }

EditorPoint EditorKindDefaultScale(EditorKind kind) {
  // The prefab roots that are not at scale 1 (prefabs/StarBig.json, prefabs/Water.json).
  if (kind == EditorKind::StarBig) return {1.45, 1.45};
  if (kind == EditorKind::Water) return {4, 2};
  return {1, 1};
}

}  // namespace game
