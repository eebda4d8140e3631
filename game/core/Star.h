#pragma once
// Star: a collectable of the level, of three kinds. Touched by the ball during a run it is taken:
// it chimes a step higher than the star before it, grows and fades out. Secret stars stay
// invisible until a ball comes within 2 units. The process-wide counters are what the finish
// records and the finish screen shows; the finish opens only once every big star is taken.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class Collider2D;
class VectorShape;
}  // namespace engine

namespace game {

class GlowMesh;

class Star : public engine::Component {
 public:
  WOBBLE_COMPONENT(Star)

  enum class Type : int32_t { Normal = 0, Big = 1, Secret = 2 };

  /// Every star registered since the current level copy was made (the copy empties it first).
  static std::vector<engine::Ref<Star>> collection;
  /// Stars of each kind in `collection` at the last CountStars, and how many of them were taken.
  static int countBig, countNormal, countSecret;
  static int countBigTaken, countNormalTaken, countSecretTaken;
  /// Stars collected since the level copy was made; picks the next chime's pitch.
  static int pitchIndex;

  Type type = Type::Normal;
  engine::Color colorNormal{1.0f, 0.85f, 0.3f, 1.0f};
  engine::Color colorBig{1.0f, 0.68f, 0.16f, 1.0f};
  engine::Color colorSecret{0.55f, 0.9f, 1.0f, 1.0f};
  /// The star's picture (a vector shape: the art is procedural).
  engine::Ref<engine::VectorShape> sprRen_Icon;
  /// The halo around the star; a secret star keeps it at the icon's colour with alpha x 0.4.
  engine::Ref<GlowMesh> glowMesh;
  bool isSecret = false;
  /// Collected in this copy of the level.
  bool taken = false;
  std::vector<float> minorScalePitches{1.0f, 1.122f, 1.189f, 1.335f, 1.498f, 1.587f, 1.782f, 2.0f};
  /// The steps of a major scale as playback-rate factors.
  std::vector<float> majorScalePitches{1.0f, 1.122f, 1.26f, 1.335f, 1.498f, 1.682f, 1.888f, 2.0f};

  /// Sets the six counters from `collection`.
  static void CountStars();
  /// True when no star of that kind in `collection` is untaken (also when there is none).
  static bool CheckStarsBig();
  static bool CheckStarsNormal();
  static bool CheckStarsSecret();

  /// The chime's pitch for the star collected as number `index` (0 first): the major scale, one
  /// octave factor higher for every eight stars after the first eight, up to ten times.
  float CollectPitch(int index) const;

  void Awake() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

  /// Empties the list and zeroes the counters (Engine::Reset).
  static void ResetStatics();

 private:
  static bool AllTaken(Type kind);
  void PlayChime();
  /// Distance in the plane to the nearest ball of the current level (infinite when none).
  float NearestBallDistance() const;
  void SetIconAlpha(float alpha);
  /// The glow at the icon's colour with alpha x 0.4.
  void GlowFollowsIcon();

  engine::RoutineHandle cor_Collect;
};

}  // namespace game
