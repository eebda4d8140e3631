/*
 * Stars enter the shared collection in Awake, and a trigger contact during a run marks them taken,
 * starts the pop-out and plays a chime. The two ways of asking about progress differ: the counters
 * are a snapshot that changes only when CountStars runs, while the CheckStars methods read the
 * taken flags directly. pitchIndex is shared by all stars, which is what makes successive chimes
 * climb the scale. Secret stars also set their visibility every frame from the distance to the
 * nearest ball.
 */
#include "game/core/Star.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/VectorShape.h"
#include "game/audio/Sound.h"
#include "game/ball/Player.h"
#include "game/core/Data.h"
#include "game/core/Globals.h"
#include "game/core/PopOut.h"
#include "game/core/Level.h"
#include "game/scenery/GlowMesh.h"
#include "game/toolkit/ExtensionMethod.h"

namespace game {

using engine::Mathf::Clamp01;

std::vector<engine::Ref<Star>> Star::collection;
int Star::countBig = 0;
int Star::countNormal = 0;
int Star::countSecret = 0;
int Star::countBigTaken = 0;
int Star::countNormalTaken = 0;
int Star::countSecretTaken = 0;
int Star::pitchIndex = 0;

namespace {
// Physics layers whose bodies collect stars: the ball's nodes, and helper bodies that may.
constexpr int kBallLayer = 6;
constexpr int kCollectorLayer = 7;
constexpr float kCollectSpeed = 8.0f;  // the collect animation lasts 1/8 s
constexpr float kGlowAlpha = 0.4f;
}  // namespace

void Star::Reflect(engine::TypeBuilder<Star>& t) {
  t.Field("type", &Star::type)
      .Field("colorNormal", &Star::colorNormal)
      .Field("colorBig", &Star::colorBig)
      .Field("colorSecret", &Star::colorSecret)
      .Field("sprRen_Icon", &Star::sprRen_Icon)
      .Field("glowMesh", &Star::glowMesh)
      .Field("isSecret", &Star::isSecret)
      .Field("taken", &Star::taken)
      .Field("minorScalePitches", &Star::minorScalePitches).Limits(0.05, 4).MaxCount(64)
      .Field("majorScalePitches", &Star::majorScalePitches).Limits(0.05, 4).MaxCount(64);
}

void Star::ResetStatics() {
  collection.clear();
  countBig = countNormal = countSecret = 0;
  countBigTaken = countNormalTaken = countSecretTaken = 0;
  pitchIndex = 0;
}

// Starts from zero, so repeated calls don't add up. Stars taken later don't show until the next
// call. Three normal stars with one taken give countNormal 3 and countNormalTaken 1.
void Star::CountStars() {
  countBig = countNormal = countSecret = 0;
  countBigTaken = countNormalTaken = countSecretTaken = 0;
  for (const engine::Ref<Star>& ref : collection) {
    const Star* star = ref.get();
    if (!star) continue;
    int& count = star->type == Type::Big ? countBig : star->type == Type::Secret ? countSecret : countNormal;
    int& takenCount =
        star->type == Type::Big ? countBigTaken : star->type == Type::Secret ? countSecretTaken : countNormalTaken;
    ++count;
    if (star->taken) ++takenCount;
  }
}

// Null entries are ignored, so a star that no longer exists can't hold up the result.
bool Star::AllTaken(Type kind) {
  return std::none_of(collection.begin(), collection.end(), [kind](const engine::Ref<Star>& ref) {
    const Star* star = ref.get();
    return star && star->type == kind && !star->taken;
  });
}

bool Star::CheckStarsBig() { return AllTaken(Type::Big); }
bool Star::CheckStarsNormal() { return AllTaken(Type::Normal); }
bool Star::CheckStarsSecret() { return AllTaken(Type::Secret); }

float Star::CollectPitch(int index) const {
  const int step = index % 8;
  // Only the steps a short list lacks fall back to pitch 1: with 7 values, steps 0 to 6 still
  // sound as listed. The message appears once per star.
  if (step >= static_cast<int>(majorScalePitches.size())) {
    engine::Log::ErrorOnce("Star:scale:" + std::to_string(GetInstanceID()),
                           "Star '" + gameObject()->GetPath() + "': majorScalePitches needs 8 values, has " +
                               std::to_string(majorScalePitches.size()));
    return 1.0f;
  }
  // The factor multiplies the pitch rather than doubling it per octave: index 3 gives 1 x 1.335,
  // index 9 gives 2 x 1.122 = 2.244. For index 0 the ceiling is 0, and the lower limit of 1 keeps
  // the pitch from becoming 0.
  const float octave = std::clamp(std::ceil(static_cast<float>(index) / 8.0f), 1.0f, 10.0f);
  return octave * majorScalePitches[static_cast<size_t>(step)];
}

void Star::SetIconAlpha(float alpha) {
  if (sprRen_Icon) sprRen_Icon->color.a = alpha;
}

// Reads the icon's present colour, so it has to run after SetIconAlpha. An icon alpha of 0.5 gives
// the glow 0.2.
void Star::GlowFollowsIcon() {
  if (!sprRen_Icon || !glowMesh) return;
  engine::Color c = sprRen_Icon->color;
  c.a *= kGlowAlpha;
  glowMesh->color = c;
}

// Every kind registers, but only secret stars are hidden, here already so that they don't show
// before their first Update.
void Star::Awake() {
  collection.push_back(this);
  if (type != Type::Secret) return;
  SetIconAlpha(0);
  GlowFollowsIcon();
}

float Star::NearestBallDistance() const {
  float nearest = std::numeric_limits<float>::infinity();
  const Level* level = Level::current.get();
  if (!level) return nearest;
  const engine::Vector2 here = transform()->position();
  for (const engine::Ref<Player>& player : level->players)
    if (player) nearest = std::min(nearest, engine::Vector2::Distance(here, player->barycenter));
  return nearest;
}

void Star::Update() {
  if (type != Type::Secret) return;
  // Fades in linearly: alpha is 0 at 2 units or more, 0.5 at 1 unit and 1 at the centre. With no
  // ball the distance is infinite, which clamps to alpha 0.
  SetIconAlpha(1.0f - Clamp01(NearestBallDistance() * 0.5f));
  GlowFollowsIcon();
}

void Star::OnTriggerEnter2D(engine::Collider2D* other) {
  if (Globals::gameState != State::gameStarted || !other || taken) return;
  const int layer = other->gameObject()->layer;
  if (layer != kBallLayer && layer != kCollectorLayer) return;
  // Set at once, because the ball has several nodes and another one may touch the star next; the
  // check above then ignores it.
  taken = true;
  StopCoroutine(cor_Collect);
  cor_Collect = StartCoroutine(PopOut(*gameObject(), sprRen_Icon.get(), kCollectSpeed, 3.0f));
  PlayChime();
  // Raised after the chime, which reads it, so the first star sounds at index 0. It advances even
  // when no clip was found.
  ++pitchIndex;
}

void Star::PlayChime() {
  const std::vector<std::shared_ptr<engine::AudioClip>>* clips = Data::FindSound("Star");
  if (!clips) return;  // the registry has said what is missing
  Sound::Play(ExtensionMethod::GetRandom(*clips), 10, 0.0f)->SetPitch(CollectPitch(pitchIndex));
}


}  // namespace game
