#pragma once
// SolutionPlacer: puts effectors where a list of SolvedEffectorPosition records says, the way a
// player does it, through the pointer alone (scripted input, nothing called on the effectors):
//   take   a press on the first bar button of the record's kind that still has one (the button
//          hands an effector into the hand), the pointer carries it to the record's position
//          over a few frames and lets go there, so the effector's own drop test decides;
//   turn   when the record's angle differs from the effector's, a press in its rotation ring
//          (at a spot clear of the bar and the game-screen controls) and a sweep along the ring
//          turns it by the difference.
// When the bar button lies within reach of the effector still selected from the record before,
// a tap on an empty spot first lets that one go. Once all are placed, each is checked again: a
// later record must not have moved an earlier one.
// AutoPlay runs it before pressing Start; the level checker does so through AutoPlay.
//
// A record that cannot be placed (no button of its kind left, a refused drop, no ring to turn
// the effector with, a position or angle that did not take) is a content error: one log line
// naming the level, the list, the record and what went wrong. Placing goes on with the next
// record.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/core/Level.h"

namespace engine {
class ScriptedInput;
}  // namespace engine

namespace game {

class ButtonEffector;
class Effector;

class SolutionPlacer {
 public:
  /// Frames the pointer takes to carry an effector from the bar to its place.
  static constexpr int kCarryFrames = 12;
  /// Largest turn of one frame of the ring sweep, degrees.
  static constexpr float kTurnStepDegrees = 10.0f;
  /// How near a placed effector must come to its record: world units, degrees.
  static constexpr float kPositionTolerance = 0.01f;
  static constexpr float kAngleTolerance = 0.05f;

  /// Starts placing `positions` in the current level; `listName` ("solvedEffectorPositions")
  /// names the list in messages.
  void Begin(std::vector<SolvedEffectorPosition> positions, std::string listName);
  /// Call once a frame while the level is loaded; true once every record has been dealt with.
  bool Update();

  bool done() const { return step_ == Step::Done; }
  /// The pointer may press or drop at world point `world`: on screen, above the bar's edge, off
  /// the bar buttons and the game screen's controls.
  static bool ClearForPointer(engine::Vector2 world);
  /// Records that could not be placed.
  int failures() const { return failures_; }

 private:
  enum class Step { Wait, Deselect, Take, Turn, Done };

  bool Ready() const;
  void Next();
  void CheckKept();
  bool SelectionInTheWay() const;
  void StartDeselect();
  bool FreeSpot(engine::Vector2& out) const;
  void StartTake();
  void FinishTake();
  void StartTurn();
  void FinishTurn();
  /// Plays `script` from the next frame; the stroke is over one frame after its last action.
  void Play(const engine::ScriptedInput& script);
  bool StrokeOver() const;
  void Fail(const std::string& why);

  ButtonEffector* ButtonFor(const SolvedEffectorPosition& record) const;
  /// Where the ring is pressed (world point) to turn `effector` by `turn` degrees; false when no
  /// spot of the ring is on screen and clear of the controls at both ends of the sweep.
  bool RingGrip(const Effector& effector, float turn, float& radius, float& startAngle) const;
  static bool Matches(const Effector& effector, const SolvedEffectorPosition& record);
  /// How far from its centre a press still grabs the effector (its centre or its ring).
  static float Reach(const Effector& effector);
  /// The button's centre, screen pixels.
  static engine::Vector2 ButtonCentre(const ButtonEffector& button);
  static engine::Vector2 ToScreen(engine::Vector2 world);
  static engine::Vector2 OnRing(engine::Vector2 centre, float radius, float angle);

  std::vector<SolvedEffectorPosition> positions_;
  std::string listName_;
  size_t index_ = 0;
  Step step_ = Step::Done;
  int strokeLastFrame_ = 0;
  size_t addedBefore_ = 0;
  /// The bar handed an effector out during this stroke.
  bool taken_ = false;
  engine::Ref<Effector> placed_;
  /// The effector placed for each record; null where placing failed.
  std::vector<engine::Ref<Effector>> kept_;
  int failures_ = 0;
};

}  // namespace game
