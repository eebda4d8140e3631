/*
 * Draws the placements for the fairness trials and judges the counted runs. Each trial takes its
 * own generator, and Jittered or RandomPlacement spends numbers from it through Uniform to make
 * the records to place. The draws come from one running sequence, so adding, removing or moving
 * one changes every later number of that trial. RandomPlacement needs a level that is already
 * built, since it tests spots against its colliders and effectors.
 */
#include "tools/levelcheck/Fairness.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/core/Data.h"
#include "game/core/SolutionPlacer.h"
#include "game/effectors/Effector.h"

namespace levelcheck {

namespace {

// No runs give "0% (0/0)" instead of a division by zero; 38 of 40 gives "95% (38/40)".
std::string Percent(int part, int whole) {
  char text[64];
  const double share = whole ? 100.0 * part / whole : 0.0;
  std::snprintf(text, sizeof text, "%.0f%% (%d/%d)", share, part, whole);
  return text;
}

// Points around a dropped effector that must be clear of rock: its centre and its rim.
bool OnRock(const std::vector<engine::Collider2D*>& rocks, engine::Vector2 p) {
  // The rim points stand 45 degrees apart, 0.45 units from the centre: k = 0 lies to the right and
  // k = 2 straight above.
  constexpr float kRim = 0.45f;
  constexpr int kRimPoints = 8;
  for (const engine::Collider2D* rock : rocks) {
    if (rock->OverlapPoint(p)) return true;
    for (int k = 0; k < kRimPoints; ++k) {
      const float a = 6.2831853f * static_cast<float>(k) / kRimPoints;
      if (rock->OverlapPoint({p.x + kRim * std::cos(a), p.y + kRim * std::sin(a)})) return true;
    }
  }
  return false;
}

// A solid collider counts as rock unless it is on the ball's layer; triggers never do. The
// pointers belong to the level and must not outlive it.
std::vector<engine::Collider2D*> Rocks(const game::Level& level) {
  std::vector<engine::Collider2D*> rocks;
  for (engine::Collider2D* c : level.gameObject()->GetComponentsInChildren<engine::Collider2D>())
    if (!c->isTrigger() && c->gameObject()->layer != game::Effector::kBallLayer) rocks.push_back(c);
  return rocks;
}

}  // namespace

// Both bounds are inclusive: with the default options 20 of 40 kept and 2 of 20 finished still
// pass. Without any tolerance runs the tolerance is 0, which fails the default minimum.
bool FairnessFigures::passed(const FairnessOptions& options) const {
  return tolerance() >= options.minTolerance && triviality() <= options.maxTriviality;
}

std::string FairnessFigures::Text() const {
  return "tolerance " + Percent(toleranceKept, toleranceRuns) + ", triviality " +
         Percent(trivialityFinished, trivialityRuns);
}

// The seed sequence mixes all four values, so neighbouring trials get unrelated streams, and a
// trial can be replayed without running those before it.
std::mt19937 Fairness::Generator(uint32_t seed, int slot, Figure figure, int trial) {
  std::seed_seq seq{seed, static_cast<uint32_t>(slot), static_cast<uint32_t>(figure), static_cast<uint32_t>(trial)};
  return std::mt19937(seq);
}

float Fairness::Uniform(std::mt19937& rng, float lo, float hi) {
  // A float holds 24 bits exactly, so the narrowing cast below cannot round the fraction up to 1.
  // A raw draw of 2147483648 becomes 8388608 / 16777216 = 0.5, the middle of the range.
  const double unit = static_cast<double>(rng() >> 8) / 16777216.0;  // 24 bits: [0, 1)
  return lo + static_cast<float>(unit) * (hi - lo);
}

// A kind without a prefab, or whose effector has no rotation handle, counts as not turnable, and
// its angle is then left alone.
bool Fairness::Turnable(game::Effector::Type type) {
  const engine::GameObject* prefab = game::Data::FindPrefab(std::string("Effector_") + game::Effector::TypeName(type));
  const game::Effector* effector = prefab ? prefab->GetComponentInChildren<game::Effector>(true) : nullptr;
  return effector && effector->rotationHandle;
}

std::vector<game::SolvedEffectorPosition> Fairness::Jittered(const std::vector<game::SolvedEffectorPosition>& solution,
                                                             const FairnessOptions& options, std::mt19937& rng) {
  std::vector<game::SolvedEffectorPosition> out = solution;
  // The square root evens out the area: a draw of 0.25 gives half of maxShift, so a quarter of the
  // draws land in the inner quarter of the disc.
  for (game::SolvedEffectorPosition& p : out) {
    // Uniform over the disc of radius maxShift.
    const float r = options.maxShift * std::sqrt(Uniform(rng, 0, 1));
    const float a = Uniform(rng, 0, 6.2831853f);
    p.position.x += r * std::cos(a);
    p.position.y += r * std::sin(a);
    // Drawn even for kinds that cannot turn, so the numbers the next records get do not depend on
    // this one's kind.
    const float turn = Uniform(rng, -options.maxTurn, options.maxTurn);
    if (Turnable(p.type)) p.angle += turn;
  }
  return out;
}

std::vector<game::SolvedEffectorPosition> Fairness::RandomPlacement(const game::Level& level, std::mt19937& rng) {
  // The reach of a placed effector's ring, plus a margin: a press for the next one never lands on it.
  constexpr float kApart = 1.5f;
  constexpr int kDraws = 200;
  const std::vector<engine::Collider2D*> rocks = Rocks(level);
  // Starts with the effectors the level already holds and grows with each accepted spot, so new
  // ones keep their distance from both.
  std::vector<engine::Vector2> taken;
  for (const engine::Ref<game::Effector>& e : level.effectorsDefault)
    if (e) taken.emplace_back(e->transform()->position().x, e->transform()->position().y);
  auto freeSpot = [&](engine::Vector2 p) {
    if (!game::SolutionPlacer::ClearForPointer(p) || OnRock(rocks, p)) return false;
    for (const engine::Vector2& q : taken)
      if (engine::Vector2::Distance(p, q) < kApart) return false;
    return true;
  };
  std::vector<game::SolvedEffectorPosition> out;
  for (const game::EffectorElement& element : level.effectors)
    for (int n = 0; n < element.count; ++n) {
      game::SolvedEffectorPosition p;
      p.name = element.name;
      p.type = element.effector;
      // Drawn for every kind, as in Jittered, so that turnability does not shift the later draws.
      const float angle = Uniform(rng, -180, 180);
      p.angle = Turnable(p.type) ? angle : 0.0f;
      // A record joins the result only when a spot is accepted, so after 200 refusals the list is
      // shorter than the sum of the bar's counts.
      for (int draw = 0; draw < kDraws; ++draw) {
        const engine::Vector2 spot(Uniform(rng, -8.6f, 8.6f), Uniform(rng, -4.8f, 4.8f));
        if (!freeSpot(spot)) continue;
        p.position = spot;
        taken.push_back(spot);
        out.push_back(p);
        break;
      }
    }
  return out;
}

}  // namespace levelcheck
