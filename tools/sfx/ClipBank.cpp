/*
 * Lists the recipes for the game's clips and turns one recipe into a levelled signal. All() only
 * pairs content paths with functions from the four sound classes; the synthesis itself runs when
 * Render() invokes a recipe's make. Render() also settles the final loudness, so the gains inside
 * the sound classes mainly set the balance between layers.
 */
#include "tools/sfx/ClipBank.h"

#include <string>

#include "tools/sfx/EffectorSounds.h"
#include "tools/sfx/GameSounds.h"
#include "tools/sfx/MusicLoops.h"
#include "tools/sfx/WorldSounds.h"

namespace sfx {

namespace {
std::string Numbered(const std::string& group, int index) {
  return "audio/" + group + "_" + std::to_string(index) + ".wav";
}
}  // namespace

std::vector<ClipRecipe> ClipBank::All() {
  std::vector<ClipRecipe> all;
  auto add = [&all](std::string path, std::function<Signal()> make, float peak = 0.8f) {
    all.push_back({std::move(path), std::move(make), peak, false});
  };
  auto variants = [&add](const std::string& group, int count, Signal (*make)(int), float peak = 0.8f) {
    // make and i are captured by value because the recipe outlives this loop. With count 3, "Star"
    // gives audio/Star_0.wav to audio/Star_2.wav, rendered by Star(0) to Star(2).
    for (int i = 0; i < count; ++i) add(Numbered(group, i), [make, i] { return make(i); }, peak);
  };
  // Stars chime often and in runs: a little quieter than the one-off effects.
  variants("Star", 3, &GameSounds::Star, 0.6f);
  add(Numbered("Finish", 0), &GameSounds::Finish);
  variants("FinishStar", 3, &GameSounds::FinishStar, 0.7f);
  add(Numbered("AccessDenied", 0), &GameSounds::AccessDenied, 0.6f);
  variants("Player_Squish", 2, &GameSounds::PlayerSquish, 0.7f);
  variants("WaterSplash", 2, &GameSounds::WaterSplash, 0.7f);

  variants("Effector_Deafult", 2, &EffectorSounds::Default, 0.5f);
  add(Numbered("Effector_Baloon", 0), &EffectorSounds::Balloon);
  variants("Effector_BigSize", 2, &EffectorSounds::BigSize);
  add(Numbered("Effector_Drowning", 0), &EffectorSounds::Drowning);
  variants("Effector_Softness", 2, &EffectorSounds::Softness);
  add(Numbered("Effector_Rotation", 0), &EffectorSounds::Rotation);
  add(Numbered("Effector_Impulse", 0), &EffectorSounds::Impulse);
  add(Numbered("Effector_CancelAllEffects", 0), &EffectorSounds::CancelAllEffects);
  add(Numbered("Effector_Cannon", 0), &EffectorSounds::Cannon, 0.85f);
  add(Numbered("Effector_Weightless", 0), &EffectorSounds::Weightless, 0.7f);
  add(Numbered("Effector_InverseGravity", 0), &EffectorSounds::InverseGravity);
  add(Numbered("Effector_Portal", 0), &EffectorSounds::Portal, 0.7f);

  variants("Impact", 3, &WorldSounds::Impact, 0.85f);
  variants("ImpactBarrel", 3, &WorldSounds::ImpactBarrel, 0.85f);
  variants("ImpactStone", 3, &WorldSounds::ImpactStone, 0.8f);
  // Loops are pushed directly because add() fixes the loop flag to false.
  all.push_back({"audio/Scrape_0.wav", &WorldSounds::Scrape, 0.6f, true});
  all.push_back({"audio/WaterFlow_0.wav", &WorldSounds::WaterFlow, 0.5f, true});
  all.push_back({"audio/Music_Menu.wav", &MusicLoops::Menu, 0.7f, true});
  all.push_back({"audio/Music_Game.wav", &MusicLoops::Game, 0.7f, true});
  return all;
}

Signal ClipBank::Render(const ClipRecipe& recipe) {
  Signal s = recipe.make();
  // DC goes first: shifting the waveform later would move the peak that Normalize sets. Loops skip
  // this step as well as the fades. A recipe with an empty make has already thrown
  // std::bad_function_call above.
  if (!recipe.loop) s.RemoveDc();
  s.Normalize(recipe.peak);
  if (!recipe.loop) s.FadeEdges(0.002f, 0.03f);
  return s;
}

}  // namespace sfx
