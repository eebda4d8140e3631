#pragma once
// The editor's plain records: points in world units (doubles, so a level's numbers are written
// back as the designer typed them), the kinds of objects a level holds, one editable object, an
// effector-bar entry and the level's own fields.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "game/effectors/Effector.h"

namespace game {

struct EditorPoint {
  double x = 0, y = 0;
  bool operator==(const EditorPoint&) const = default;
};

enum class EditorKind {
  Rock,         // prefabs/Rock.json: points = outline (closed)
  StarBig,      // prefabs/StarBig.json
  StarNormal,   // prefabs/Star.json
  StarSecret,   // prefabs/StarSecret.json
  Finish,       // prefabs/Finish.json
  BallStart,    // prefabs/Player.json
  Water,        // prefabs/Water.json: scale = the box's width and height
  PortalPair,   // prefabs/PortalPair.json: points = [PortalIn, PortalOut], relative to position
  Portal,       // prefabs/Portal.json alone: partner names the other portal's id
  HingeStone,   // prefabs/HingeStone.json: points = outline (closed)
  Barrel,       // prefabs/Barrel.json
  Grass,        // prefabs/Grass.json: points = polyline (open)
  Cannon,       // prefabs/Effector_Cannon.json, designed into the level
  Effector,     // prefabs/Effector_<type>.json, designed into the level (effector names the type)
  Other,        // anything else under the level root, kept as written
};
inline constexpr int kEditorKindCount = 15;

/// "Rock", "StarBig", ... (the palette's and the messages' name of a kind).
const char* EditorKindName(EditorKind kind);
/// The prefab a new object of `kind` is made from ("prefabs/Rock.json"); for Effector the one
/// of `effector`. Empty for Other.
std::string EditorKindPrefab(EditorKind kind, Effector::Type effector = Effector::Type::Impulse);
/// The kind of a level child made from `prefab`; Other for an unknown one.
EditorKind EditorKindOfPrefab(std::string_view prefab, Effector::Type* effector = nullptr);
/// Kinds whose points are an outline (closed) or a polyline (open) the designer edits.
bool EditorKindHasOutline(EditorKind kind);
bool EditorKindHasPolyline(EditorKind kind);
/// The scale an instance of `kind` has when its entry gives none (its prefab root's).
EditorPoint EditorKindDefaultScale(EditorKind kind);
/// The kind's name back ("Rock" -> Rock); false for an unknown name.
bool EditorKindFromName(std::string_view name, EditorKind& kind);

/// One object under the level root. The typed fields are what the editor changes; `source` is
/// the object's entry as it was read (or made), so every other field a level sets is written
/// back unchanged.
struct EditorObject {
  /// Stable for the document's life; never reused.
  int id = 0;
  EditorKind kind = EditorKind::Other;
  /// The child's name, as content errors name it ("Level_3/Rock2" names "Rock2").
  std::string name;
  EditorPoint position;
  /// Degrees about the axis facing the viewer.
  double angle = 0;
  EditorPoint scale{1, 1};
  /// Outline (Rock, HingeStone), polyline (Grass) or the two portals (PortalPair), in the
  /// object's own frame.
  std::vector<EditorPoint> points;
  /// Effector and Cannon: the designed effector's kind.
  Effector::Type effector = Effector::Type::Impulse;
  /// Portal: the id of the other portal of the pair; 0 for none.
  int partner = 0;
  /// Effector and Cannon: locked in place (Effector.isDefault; marked with a lock, back a second
  /// after use).
  bool locked = false;
  /// The entry as read; fields above are written over it on save.
  nlohmann::ordered_json source = nlohmann::ordered_json::object();
  bool operator==(const EditorObject&) const = default;
};

/// One button of the effector bar.
struct EditorBarEntry {
  Effector::Type effector = Effector::Type::Impulse;
  int count = 1;
  bool operator==(const EditorBarEntry&) const = default;
};

/// One effector of a stored placement (solution or three-star).
struct EditorPlacement {
  Effector::Type effector = Effector::Type::Impulse;
  EditorPoint position;
  double angle = 0;
  bool operator==(const EditorPlacement&) const = default;
};

/// The Level component's fields.
struct EditorLevelFields {
  /// The slot the level is played in (1..Data::kLevelSlots - 1).
  int id = 1;
  std::vector<EditorBarEntry> bar;
  std::vector<EditorPlacement> solution;
  std::vector<EditorPlacement> threeStars;
  bool finishesWithoutEffectors = false;
  double minimumTolerance = 0.5;
  bool operator==(const EditorLevelFields&) const = default;
};

}  // namespace game
