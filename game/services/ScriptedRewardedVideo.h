#pragma once
// ScriptedRewardedVideo: a rewarded-video service whose answers a test sets. Loads fill at the
// next Update unless failures are queued; a show stays open until the test ends it with
// FinishShow (reward or none), or ends at the next Update with `script.reward` when
// `script.finishShowsAtOnce` is set. Counters tell the test what the game asked for.

#include <string>

#include "game/services/RewardedVideoService.h"

namespace game {

class ScriptedRewardedVideo : public RewardedVideoService {
 public:
  struct Script {
    bool initSucceeds = true;
    /// The next this many loads fail.
    int failedLoads = 0;
    bool finishShowsAtOnce = false;
    bool reward = true;
  };

  explicit ScriptedRewardedVideo(Script script) : script(script) {}

  void ValidateIntegration() override {}
  void StartLoad(RewardedAd& ad) override;
  void StartShow(RewardedAd& ad) override;

  /// Ends the show in progress (false when none).
  bool FinishShow(bool rewarded);
  /// Raises the ad-information-changed report of every ad.
  void ChangeInfo();

  Script script;
  int loadsStarted = 0;
  int showsStarted = 0;
  std::string appKeyGiven;

 protected:
  bool Accepts(const std::string& appKey, AdError& error) override;
  std::string NetworkName() const override { return "scripted"; }
  void Advance() override;

 private:
  RewardedAd* loading_ = nullptr;
  RewardedAd* showing_ = nullptr;
  bool finishPending_ = false;
};

}  // namespace game
