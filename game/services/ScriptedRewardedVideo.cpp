/*
 * Answers loads and shows from the test's script. StartLoad and StartShow remember the ad, and
 * Advance completes them at the next Update, a pending show before the load.
 */
#include "game/services/ScriptedRewardedVideo.h"

namespace game {

bool ScriptedRewardedVideo::Accepts(const std::string& appKey, AdError& error) {
  appKeyGiven = appKey;
  if (!script.initSucceeds) error = {10, "initialisation refused by the script"};
  return script.initSucceeds;
}

void ScriptedRewardedVideo::StartLoad(RewardedAd& ad) {
  ++loadsStarted;
  loading_ = &ad;
}

void ScriptedRewardedVideo::StartShow(RewardedAd& ad) {
  ++showsStarted;
  showing_ = &ad;
  ReportDisplayed(ad);
  finishPending_ = script.finishShowsAtOnce;
}

bool ScriptedRewardedVideo::FinishShow(bool rewarded) {
  if (!showing_) return false;
  RewardedAd& ad = *showing_;
  // Forgotten before completion, so a second call returns false instead of closing the show twice.
  showing_ = nullptr;
  finishPending_ = false;
  CompleteShow(ad, rewarded);
  return true;
}

void ScriptedRewardedVideo::ChangeInfo() {
  for (const auto& ad : ads()) ReportInfoChanged(*ad);
}

void ScriptedRewardedVideo::Advance() {
  if (finishPending_) FinishShow(script.reward);
  if (!loading_) return;
  RewardedAd& ad = *loading_;
  loading_ = nullptr;
  const bool fail = script.failedLoads > 0;
  // With failedLoads at 2, the next two loads fail and the third fills.
  if (fail) --script.failedLoads;
  CompleteLoad(ad, !fail, fail ? AdError{20, "no fill (scripted)"} : AdError{});
}

}  // namespace game
