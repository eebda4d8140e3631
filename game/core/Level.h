#pragma once
// Level: the component on the root of a level template. GameController copies the template into
// a fresh level scene for every attempt; the copy's creation step (Awake, which runs before the
// creation of anything under the root) makes it Level::current, gathers the active stars,
// finish, designed effectors, balls, hinged stones and colliders under the root, checks the colliders'
// materials, empties the process-wide ball and star lists (the copy's own balls and stars then
// register themselves) and labels the level. Before its first frame it counts the stars.
// While it lives it brings designed effectors back a second after use, and hides the effector
// tooltips at the first press.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"
#include "game/effectors/Effector.h"

namespace engine {
class Collider2D;
class Transform;
}  // namespace engine

namespace game {

class Finish;
class HingeStone;
class Player;
class Star;

/// One button of the level's effector bar.
struct EffectorElement {
  /// Designer's label; not read by the game.
  std::string name;
  Effector::Type effector = Effector::Type::BaloonFlight;
  /// How many of that kind the player may place.
  int count = 1;
  static void Reflect(engine::TypeBuilder<EffectorElement>& t);
};

/// One effector of the level's solution.
struct SolvedEffectorPosition {
  /// Designer's label; not read by the game.
  std::string name;
  Effector::Type type = Effector::Type::BaloonFlight;
  /// Where the effector's centre goes, world units (z is 0).
  engine::Vector2 position;
  /// Rotation about the axis facing the viewer, degrees.
  float angle = 0;
  /// Already revealed in this level; carried over restarts.
  bool isSolved = false;
  static void Reflect(engine::TypeBuilder<SolvedEffectorPosition>& t);
};

class Level : public engine::Component {
 public:
  WOBBLE_COMPONENT(Level)
  using EffectorElement = game::EffectorElement;
  using SolvedEffectorPosition = game::SolvedEffectorPosition;

  /// The level of the current attempt; null once it is destroyed.
  static engine::Ref<Level> current;

  // ---- content ----
  /// The level's number; equals its slot in Data::levels (1..35).
  int id = 0;
  /// The effector bar, in bar order.
  std::vector<EffectorElement> effectors;
  /// The solution placements; a restart hands these records, flags and all, to the new copy.
  std::vector<SolvedEffectorPosition> solvedEffectorPositions;
  /// Parent of the effectors the player places.
  engine::Ref<engine::Transform> effectorsContainer;

  // ---- content read only by the level checker (tools/levelcheck), never by the game ----
  /// A placement that takes every star and finishes: the level's three-star proof. Empty when
  /// the level stores none.
  std::vector<SolvedEffectorPosition> threeStarEffectorPositions;
  /// The ball reaches the finish with no effector placed. True only for the early test levels
  /// that predate effectors; a real level is not finished without one.
  bool finishesWithoutEffectors = false;
  /// The least tolerance figure the level must reach (a share, 0.3..1). Only the finale's long
  /// runs may ask for less than the usual half.
  float minimumTolerance = 0.5f;

  // ---- gathered by the creation step from the active objects under the root ----
  std::vector<engine::Ref<Star>> stars;
  /// The first active finish.
  engine::Ref<Finish> finish;
  /// Effectors designed into the level.
  std::vector<engine::Ref<Effector>> effectorsDefault;
  /// The effectors the player placed, in placement order (empty at creation).
  std::vector<engine::Ref<Effector>> list_effectorsAdded;
  std::vector<engine::Ref<Player>> players;
  /// Every active hinged stone (the run start switches their motors on).
  std::vector<engine::Ref<HingeStone>> hingeStones;
  std::vector<engine::Ref<engine::Collider2D>> sceneColliders;

  void Awake() override;
  void Start() override;
  /// Brings back designed effectors that were taken more than a second ago.
  void FixedUpdate() override;
  /// The first press in this copy hides the tooltips.
  void Update() override;

  /// Hides the tooltip of every effector-bar button.
  void HideTooltips();
  /// Destroys the level's root object and everything under it at once.
  void Destroy();

  bool tooltipsHidden() const { return tooltipsHided; }

  /// Forgets the current level (Engine::Reset).
  static void ResetStatics();

 private:
  void Gather();
  void CheckColliderMaterials() const;
  void SetLevelLabel() const;
  void ShowTooltips() const;

  bool tooltipsHided = false;
};

}  // namespace game
