/*
 * Works through a list of records as a state machine that Update advances by at most one step a
 * call. A record goes from Wait, through Deselect if a selected effector is in the way, to Take
 * and, if its angle is off, Turn. Those three steps each play one scripted pointer stroke and act
 * on the result once StrokeOver says the game has seen the release. Success and failure both end
 * in Next, so a bad record doesn't stall the rest. The index_ member names the record in work for
 * the steps and for Fail, and kept_ runs parallel to positions_ for the final check.
 */
#include "game/core/SolutionPlacer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Globals.h"
#include "game/effectors/ButtonEffector.h"
#include "game/effectors/Effector.h"
#include "game/effectors/EffectorPointer.h"
#include "game/effectors/RotationHandle.h"
#include "game/menus/Menu.h"
#include "game/toolkit/Sys.h"

namespace game {

using engine::Vector2;
using engine::Vector3;

namespace {

// Formats with %g, which drops trailing zeros: 2.5 gives "2.5", not "2.500000". Six significant
// digits fit easily in the buffer.
std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

std::string Point(Vector2 p) { return "(" + Number(p.x) + ", " + Number(p.y) + ")"; }

Vector2 Position2D(const Effector& effector) { return Vector2(effector.transform()->position()); }

float AngleOf(const Effector& effector) { return effector.transform()->eulerAngles().z; }

}  // namespace

// Clears what an earlier run left, so one placer can be used again. kept_ gets one null entry per
// record, which lets FinishTake and FinishTurn write to it by index_.
void SolutionPlacer::Begin(std::vector<SolvedEffectorPosition> positions, std::string listName) {
  positions_ = std::move(positions);
  listName_ = std::move(listName);
  index_ = 0;
  failures_ = 0;
  placed_.Reset();
  kept_.assign(positions_.size(), {});
  // An empty list must skip Wait, whose steps read positions_[index_].
  step_ = positions_.empty() ? Step::Done : Step::Wait;
}

bool SolutionPlacer::Update() {
  switch (step_) {
    case Step::Wait:
      if (!Ready()) break;
      if (SelectionInTheWay()) StartDeselect();
      else StartTake();
      break;
    case Step::Deselect:
      if (StrokeOver()) StartTake();
      break;
    case Step::Take:
      // Remembered while the stroke runs, because a refused drop takes the effector out of the
      // list again. By the release the count alone couldn't tell a refused drop from a button that
      // handed nothing out.
      if (Level::current && Level::current->list_effectorsAdded.size() > addedBefore_) taken_ = true;
      if (StrokeOver()) FinishTake();
      break;
    case Step::Turn:
      if (StrokeOver()) FinishTurn();
      break;
    case Step::Done:
      break;
  }
  return done();
}

// As a player waits: the level is there, the cover has slid away and nothing is in the hand.
bool SolutionPlacer::Ready() const {
  if (!Level::current || Globals::gameState != State::gameLoaded || !engine::Camera::main()) return false;
  if (Effector::isMoving) return false;
  const Menu* menu = Menu::main.get();
  // With no menu or no fader there is no cover to wait for.
  return !menu || !menu->img_Fader || !menu->img_Fader->gameObject()->activeInHierarchy();
}

// Drops the effector in work and moves to the next record, which starts on a later Update since it
// goes through Wait again. After the last record index_ equals the size of the list, so no step
// may read positions_[index_] from then on.
void SolutionPlacer::Next() {
  placed_.Reset();
  if (++index_ < positions_.size()) {
    step_ = Step::Wait;
    return;
  }
  engine::Input::ClearScript();
  step_ = Step::Done;
  CheckKept();
}

// Placing one effector must not have moved or turned one placed before.
void SolutionPlacer::CheckKept() {
  // Loops with the member itself because Fail takes the record to name from index_. Null entries
  // are passed over. As only records that succeeded are in kept_, a record adds at most one to
  // failures_.
  for (index_ = 0; index_ < positions_.size(); ++index_) {
    const Effector* effector = kept_[index_].get();
    if (effector && !Matches(*effector, positions_[index_]))
      Fail("placing the later records moved it to " + Point(Position2D(*effector)) + ", " + Number(AngleOf(*effector)) +
           " degrees");
  }
}

// DeltaAngle compares around the full circle, so 359.98 and 0.01 degrees are 0.03 apart and match
// within 0.05; a plain subtraction would reject them.
bool SolutionPlacer::Matches(const Effector& effector, const SolvedEffectorPosition& record) {
  return Vector2::Distance(Position2D(effector), record.position) <= kPositionTolerance &&
         std::fabs(engine::Mathf::DeltaAngle(AngleOf(effector), record.angle)) <= kAngleTolerance;
}

// A press on the bar button within reach of the selected effector would also grab that effector
// (its ring or its centre): a tap on an empty spot lets it go first, as a player would.
bool SolutionPlacer::SelectionInTheWay() const {
  // Needs Level::current, which Ready has checked in the same Update. With no button left this
  // returns false, and StartTake then reports the missing button.
  const ButtonEffector* button = ButtonFor(positions_[index_]);
  const engine::Camera* camera = engine::Camera::main();
  if (!button || !camera) return false;
  // The button's centre is in pixels while Reach is in world units, so the press is brought into
  // the world before the distance is measured.
  const Vector2 press(camera->ScreenToWorldPoint(Vector3(ButtonCentre(*button))));
  for (const engine::Ref<Effector>& effector : Level::current->list_effectorsAdded)
    if (effector && effector->selected && Vector2::Distance(Position2D(*effector), press) < Reach(*effector)) return true;
  return false;
}

// If no empty spot is found the take is tried anyway, and its own checks decide whether the record
// fails.
void SolutionPlacer::StartDeselect() {
  Vector2 spot;
  if (!FreeSpot(spot)) {
    StartTake();
    return;
  }
  engine::ScriptedInput script;
  script.Tap(0, ToScreen(spot));
  Play(script);
  step_ = Step::Deselect;
}

// A point clear of the controls and out of reach of every effector of the level.
bool SolutionPlacer::FreeSpot(Vector2& out) const {
  const Level& level = *Level::current;
  // The extra 0.1 keeps the tap from landing right on the rim of an effector's reach.
  auto farFromAll = [](Vector2 p, const std::vector<engine::Ref<Effector>>& effectors) {
    for (const engine::Ref<Effector>& e : effectors)
      if (e && Vector2::Distance(Position2D(*e), p) < Reach(*e) + 0.1f) return false;
    return true;
  };
  // Tries a fixed grid of world points half a unit apart, 17 rows of 33, from the top row down and
  // left to right, and takes the first that passes. ClearForPointer discards grid points the
  // camera doesn't show.
  for (float y = 4.5f; y >= -3.5f; y -= 0.5f)
    for (float x = -8.0f; x <= 8.0f; x += 0.5f) {
      const Vector2 p(x, y);
      if (ClearForPointer(p) && farFromAll(p, level.list_effectorsAdded) && farFromAll(p, level.effectorsDefault)) {
        out = p;
        return true;
      }
    }
  return false;
}

// In world units. Without a ring the second value is 0, so the effector's own radius decides; with
// radii 0.5 and 1.2 the reach is 1.2.
float SolutionPlacer::Reach(const Effector& effector) {
  return std::max(effector.radiusInner, effector.rotationHandle ? effector.rotationHandle->radiusOuter : 0.0f);
}

Vector2 SolutionPlacer::ButtonCentre(const ButtonEffector& button) {
  if (!button.rt) return Vector2(button.transform()->position());
  const auto corners = button.rt->GetWorldCorners();
  // Corners 0 and 2 are opposite, so their midpoint is the centre even if the rectangle is turned.
  return Vector2((corners[0] + corners[2]) * 0.5f);
}

// Looks the button up afresh, since a deselect stroke may have run since SelectionInTheWay did.
// The list size must be noted before the stroke plays: Update and FinishTake recognise the new
// effector by the list having grown past it.
void SolutionPlacer::StartTake() {
  const SolvedEffectorPosition& record = positions_[index_];
  ButtonEffector* button = ButtonFor(record);
  if (!button) {
    Fail(std::string("no button of the bar has a ") + Effector::TypeName(record.type) + " left to take");
    Next();
    return;
  }
  const Vector2 from = ButtonCentre(*button);
  addedBefore_ = Level::current->list_effectorsAdded.size();
  taken_ = false;
  engine::ScriptedInput script;
  // The start is already in pixels; only the record's position needs converting.
  script.Drag(0, from, ToScreen(record.position), kCarryFrames);
  Play(script);
  step_ = Step::Take;
}

// Checks in order: something of the right type was handed out, it survived the drop, it lies at
// the record's position, and its angle fits. The first failure is reported and ends the record. A
// wrong angle isn't a failure yet but leads to StartTurn.
void SolutionPlacer::FinishTake() {
  const SolvedEffectorPosition& record = positions_[index_];
  // Without a level an empty list stands in, and the reference keeps that temporary alive to the
  // end of the method.
  const std::vector<engine::Ref<Effector>>& added = Level::current ? Level::current->list_effectorsAdded
                                                                   : std::vector<engine::Ref<Effector>>{};
  Effector* effector = added.size() > addedBefore_ ? added.back().get() : nullptr;
  if (!taken_ || (effector && effector->type != record.type)) {
    Fail(std::string("pressing the bar button of the ") + Effector::TypeName(record.type) + " gave no effector");
    Next();
    return;
  }
  if (!effector) {
    Fail(ClearForPointer(record.position) ? "the drop there was refused"
                                          : "the drop there was refused: it is below the bar's edge or on a control");
    Next();
    return;
  }
  placed_ = effector;
  if (Vector2::Distance(Position2D(*effector), record.position) > kPositionTolerance) {
    Fail("the effector came to rest at " + Point(Position2D(*effector)));
    Next();
    return;
  }
  if (std::fabs(engine::Mathf::DeltaAngle(AngleOf(*effector), record.angle)) > kAngleTolerance) {
    StartTurn();
    return;
  }
  kept_[index_] = effector;
  Next();
}

// Runs straight after FinishTake has set placed_, so the effector is used without a null check.
void SolutionPlacer::StartTurn() {
  const SolvedEffectorPosition& record = positions_[index_];
  Effector* effector = placed_.get();
  const float turn = engine::Mathf::DeltaAngle(AngleOf(*effector), record.angle);
  float radius = 0, start = 0;
  if (!effector->rotationHandle) {
    Fail("the effector has no rotation ring to turn it with");
    Next();
    return;
  }
  if (!RingGrip(*effector, turn, radius, start)) {
    Fail("no spot of its rotation ring is on screen and clear of the controls");
    Next();
    return;
  }
  const Vector2 centre = Position2D(*effector);
  // Rounds up so that no step exceeds the limit: a turn of 25 degrees takes 3 steps of about 8.3,
  // not 2 of 12.5.
  const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(turn) / kTurnStepDegrees)));
  engine::ScriptedInput script;
  // The press is on frame 0, the moves on frames 1 to steps, and the release one frame later at
  // the final spot. A turn of 90 degrees has 9 moves and lets go on frame 10.
  script.PointerDown(0, ToScreen(OnRing(centre, radius, start)));
  for (int k = 1; k <= steps; ++k)
    script.PointerMove(k, ToScreen(OnRing(centre, radius, start + turn * static_cast<float>(k) / steps)));
  script.PointerUp(steps + 1, ToScreen(OnRing(centre, radius, start + turn)));
  Play(script);
  step_ = Step::Turn;
}

// The position is tested again because the ring stroke could have dragged the effector along. Only
// a record that passes every test enters kept_.
void SolutionPlacer::FinishTurn() {
  const SolvedEffectorPosition& record = positions_[index_];
  Effector* effector = placed_.get();
  if (!effector) Fail("the effector was gone after turning it");
  else if (std::fabs(engine::Mathf::DeltaAngle(AngleOf(*effector), record.angle)) > kAngleTolerance)
    Fail("the ring turned it to " + Number(AngleOf(*effector)) + " degrees");
  else if (Vector2::Distance(Position2D(*effector), record.position) > kPositionTolerance)
    Fail("turning it moved it to " + Point(Position2D(*effector)));
  else kept_[index_] = effector;
  Next();
}

void SolutionPlacer::Play(const engine::ScriptedInput& script) {
  engine::Input::SetScript(script);
  strokeLastFrame_ = script.lastFrame();
}

// The release frame's Update is where the effector drops (or the ring lets go), and this may run
// before it in that frame: one more frame and every component has seen the release.
bool SolutionPlacer::StrokeOver() const { return engine::Input::scriptFrame() >= strokeLastFrame_ + 2; }

// Only counts and logs; the placing steps must call Next themselves. index_ has to name a valid
// record, and level 0 in the message means no level was loaded.
void SolutionPlacer::Fail(const std::string& why) {
  ++failures_;
  const SolvedEffectorPosition& record = positions_[index_];
  const int level = Level::current ? Level::current->id : 0;
  engine::Log::Error("AutoPlay: level " + std::to_string(level) + ": " + listName_ + "[" + std::to_string(index_) +
                     "] (" + Effector::TypeName(record.type) + " at " + Point(record.position) + ", " +
                     Number(record.angle) + " degrees): " + why);
}

ButtonEffector* SolutionPlacer::ButtonFor(const SolvedEffectorPosition& record) const {
  if (!Menu::main) return nullptr;
  for (const engine::Ref<ButtonEffector>& button : Menu::main->effectorButtons)
    if (button && button->type == record.type && button->count > 0) return button.get();
  return nullptr;
}

// The grip lies between the ring's inner edge (and the effector's own pick-up radius, where a
// press would pick the effector up instead) and the ring's outer edge.
bool SolutionPlacer::RingGrip(const Effector& effector, float turn, float& radius, float& startAngle) const {
  // The caller must have made sure there is a ring. On failure startAngle is left untouched,
  // though radius may already be set.
  const RotationHandle& ring = *effector.rotationHandle;
  const float inner = std::max(ring.radiusInner, effector.radiusInner);
  if (inner >= ring.radiusOuter) return false;
  // Halfway across the usable band: edges at 0.8 and 1.2 give 1.0, as far as possible from both.
  radius = 0.5f * (inner + ring.radiusOuter);
  const Vector2 centre = Position2D(effector);
  // Tries eight spots, 45 degrees apart, starting at the top. Both the press and the release must
  // be clear; the points between them aren't tested.
  for (int k = 0; k < 8; ++k) {
    const float angle = 45.0f * static_cast<float>(k);
    if (ClearForPointer(OnRing(centre, radius, angle)) && ClearForPointer(OnRing(centre, radius, angle + turn))) {
      startAngle = angle;
      return true;
    }
  }
  return false;
}

// The same places a drop is refused: off screen, below the bar's edge, on a bar button or on a
// control of the game screen.
bool SolutionPlacer::ClearForPointer(Vector2 world) {
  const Vector2 s = ToScreen(world);
  if (s.x < 0 || s.y < 0 || s.x >= static_cast<float>(engine::Screen::width()) ||
      s.y >= static_cast<float>(engine::Screen::height()))
    return false;
  if (EffectorPointer::BelowBar(s)) return false;
  const std::vector<engine::RectTransform*> buttons = EffectorPointer::BarButtonRects();
  if (Sys::UIIntersects(buttons, s)) return false;
  return !Menu::main || !Sys::UIIntersects(Menu::main->rectTransformsGameScreen, s);
}

// Without a camera the world point comes back unchanged.
Vector2 SolutionPlacer::ToScreen(Vector2 world) {
  const engine::Camera* camera = engine::Camera::main();
  return camera ? Vector2(camera->WorldToScreenPoint(Vector3(world.x, world.y, 0))) : world;
}

// `angle` in degrees, counter-clockwise from +y (the way an effector's up turns with its angle).
Vector2 SolutionPlacer::OnRing(Vector2 centre, float radius, float angle) {
  // The minus on x makes the angle run counter-clockwise: 0 is straight above the centre, 90 is
  // directly to its left.
  const float a = angle * engine::Mathf::Deg2Rad;
  return {centre.x - radius * std::sin(a), centre.y + radius * std::cos(a)};
}

}  // namespace game
