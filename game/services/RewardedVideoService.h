#pragma once
// RewardedVideoService: the advertising service behind the rewarded videos, as the game sees it.
// It is initialised with an application key (success or failure reported once), makes rewarded
// ads per ad unit (owned by the service) and reports impressions. Every report is queued and
// delivered by Update, which the adapter calls once a frame on the main thread, so no callback
// ever runs inside a call the game made.
//
// Implementations say when a load or a show ends (StartLoad, StartShow) and report it through
// the Complete* helpers: DesktopRewardedVideo (an in-game overlay with a countdown) and
// ScriptedRewardedVideo (tests).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/services/RewardedAd.h"

namespace game {

class RewardedVideoService {
 public:
  struct ImpressionData {
    std::string adNetwork;
    std::string adFormat;
    double revenue = 0;
    std::string ToString() const;
  };

  virtual ~RewardedVideoService();

  /// A diagnostic of the service's set-up, written to the log.
  virtual void ValidateIntegration() = 0;
  /// The service's name and version, for the log.
  virtual std::string Version() const { return NetworkName() + " rewarded video 1"; }
  /// Starts the service; exactly one of the two handlers is called later.
  void Init(const std::string& appKey, std::function<void(const std::string& configuration)> onSuccess,
            std::function<void(const AdError&)> onFailure);
  bool initialized() const { return initialized_; }
  /// A new rewarded ad of `adUnitId`, owned by the service; null before initialisation.
  RewardedAd* CreateRewardedAd(const std::string& adUnitId);

  std::function<void(const ImpressionData&)> impressionDataReady;

  /// Advances the implementation and delivers the queued reports, in order.
  void Update();

  // ---- the ad's side (RewardedAd calls these) ----
  virtual void StartLoad(RewardedAd& ad) = 0;
  virtual void StartShow(RewardedAd& ad) = 0;
  void Post(std::function<void()> report);
  AdInfo InfoOf(const RewardedAd& ad) const;

 protected:
  /// Whether initialisation with `appKey` succeeds, and the failure when not.
  virtual bool Accepts(const std::string& appKey, AdError& error) = 0;
  virtual std::string NetworkName() const = 0;
  /// Moves loads and shows along (timers, overlay); before the queue is delivered.
  virtual void Advance() {}

  void CompleteLoad(RewardedAd& ad, bool filled, const AdError& error = {});
  /// The show began: displayed, then the impression.
  void ReportDisplayed(RewardedAd& ad);
  /// The show could not begin; the ad stays spent.
  void ReportDisplayFailed(RewardedAd& ad, const AdError& error);
  void ReportClicked(RewardedAd& ad);
  void ReportInfoChanged(RewardedAd& ad);
  /// The show ended: the reward (when earned), then the close.
  void CompleteShow(RewardedAd& ad, bool rewarded);
  const std::vector<std::unique_ptr<RewardedAd>>& ads() const { return ads_; }

 private:
  bool initialized_ = false;
  int fills_ = 0;
  std::vector<std::unique_ptr<RewardedAd>> ads_;
  std::vector<std::function<void()>> queue_;
  /// The reports being delivered; kept between frames so a quiet frame allocates nothing.
  std::vector<std::function<void()>> delivering_;
};

}  // namespace game
