#pragma once
// DesktopRewardedVideo: the rewarded-video service of a desktop, where no advertising network
// exists. A load fills after a short delay of real time; a show covers the game with the
// in-game overlay (RewardedVideoOverlay), whose countdown of real time earns the reward when it
// runs out; closing it earlier earns none. Without an overlay a show fails.

#include "engine/core/Object.h"
#include "game/services/RewardedVideoService.h"

namespace game {

class RewardedVideoOverlay;

class DesktopRewardedVideo : public RewardedVideoService {
 public:
  /// Seconds of real time from a load request to the fill.
  static constexpr double kLoadDelay = 1.5;

  explicit DesktopRewardedVideo(engine::Ref<RewardedVideoOverlay> overlay);
  /// A video still showing is taken down without a reward or a report.
  ~DesktopRewardedVideo() override;

  void ValidateIntegration() override;
  void StartLoad(RewardedAd& ad) override;
  void StartShow(RewardedAd& ad) override;

 protected:
  bool Accepts(const std::string& appKey, AdError& error) override;
  std::string NetworkName() const override { return "desktop"; }
  void Advance() override;

 private:
  struct PendingLoad {
    RewardedAd* ad;
    double readyAt;
  };
  engine::Ref<RewardedVideoOverlay> overlay_;
  std::vector<PendingLoad> loads_;
};

}  // namespace game
