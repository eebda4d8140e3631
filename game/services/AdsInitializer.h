#pragma once
// AdsInitializer: the game's side of the rewarded videos that pay for the solution reveal. It
// starts the advertising service before the first frame with the application key, keeps one
// rewarded ad loaded (again after every failed load, reward and close), tells the game whether a
// video is ready, shows it on request (the solve sign's OnClick) and, on the reward, asks
// GameController for two more solution positions. Every service report is one log line.
//
// Configuration (content, `configFile`): {"appKey": 9 lowercase hex characters,
// "rewardedVideoAdUnitId": 16 lowercase letters and digits}. A value that is missing or
// malformed is one log line; the service then stays uninitialised and no video is ever ready.
// Neither value is ever logged whole.
//
// The service is the desktop one (DesktopRewardedVideo over `overlay`) unless a test installs a
// factory.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"
#include "game/services/RewardedAd.h"
#include "game/services/RewardedVideoService.h"

namespace game {

class RewardedVideoOverlay;

class AdsInitializer : public engine::Component {
 public:
  WOBBLE_COMPONENT(AdsInitializer)

  struct Config {
    std::string appKey;
    std::string rewardedVideoAdUnitId;
  };
  using ServiceFactory = std::function<std::unique_ptr<RewardedVideoService>(AdsInitializer&)>;

  static engine::Ref<AdsInitializer> main;
  /// Makes the service in place of the desktop one (tests); cleared by Engine::Reset.
  static ServiceFactory serviceFactory;

  /// Content path of the configuration.
  std::string configFile = "config/ads.json";
  /// Where the desktop service shows its videos.
  engine::Ref<RewardedVideoOverlay> overlay;
  /// The one rewarded ad; null until the service is initialised.
  RewardedAd* rewardedVideoAd = nullptr;

  /// Shows the ready video; nothing when none is ready.
  void ShowRewarded();
  /// Creates and loads the rewarded ad.
  void EnableAds();
  /// True when a rewarded video can be shown now (false before the service is ready).
  static bool RewardedVideoReady();

  // ---- service reports ----
  void SdkInitializationCompletedEvent(const std::string& configuration);
  void SdkInitializationFailedEvent(const AdError& error);
  void RewardedVideoOnLoadedEvent(const AdInfo& adInfo);
  void RewardedVideoOnAdLoadFailedEvent(const AdError& error);
  void RewardedVideoOnAdDisplayedEvent(const AdInfo& adInfo);
  void RewardedVideoOnAdDisplayedFailedEvent(const AdError& error, const AdInfo& adInfo);
  void RewardedVideoOnAdRewardedEvent(const AdInfo& adInfo, const AdReward& reward);
  void RewardedVideoOnAdClickedEvent(const AdInfo& adInfo);
  void RewardedVideoOnAdClosedEvent(const AdInfo& adInfo);
  void RewardedVideoOnAdInfoChangedEvent(const AdInfo& adInfo);
  void ImpressionDataReadyEvent(const RewardedVideoService::ImpressionData& impressionData);

  /// Reads and checks the configuration; false (with the one log line) when it is unusable.
  static bool ReadConfig(const std::string& file, Config& out);
  static bool IsValidAppKey(std::string_view key);
  static bool IsValidAdUnitId(std::string_view id);
  /// The first three characters and the length: enough to tell two values apart in a log.
  static std::string Masked(std::string_view value);

  RewardedVideoService* service() const { return service_.get(); }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  static void ResetStatics();

 private:
  void Reload();
  bool SameLevelVisit() const;

  std::unique_ptr<RewardedVideoService> service_;
  Config config_;
  /// The level visit a shown video was asked for in; its reward places nothing elsewhere.
  int shownForVisit_ = -1;
};

}  // namespace game
