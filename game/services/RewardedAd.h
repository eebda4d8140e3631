#pragma once
// RewardedAd: one rewarded-video ad of an advertising service, for one ad unit. The game asks it
// to load, asks whether it is ready and shows it; the service reports back through the callbacks,
// always from its Update on the main thread, never from inside Load or ShowAd.
//
// After a show the ad is spent: it is not ready again until a new Load has completed.

#include <functional>
#include <string>

namespace game {

class RewardedVideoService;

/// What the service says about an ad (its unit, the network that filled it, which fill it is).
struct AdInfo {
  std::string adUnitId;
  std::string adNetwork;
  int revision = 0;
  /// "network, revision N"; the unit id is left out (it is configuration, never logged whole).
  std::string ToString() const;
};

struct AdError {
  int code = 0;
  std::string description;
  std::string ToString() const;
};

struct AdReward {
  std::string name;
  int amount = 0;
  std::string ToString() const;
};

class RewardedAd {
 public:
  struct Callbacks {
    std::function<void(const AdInfo&)> loaded;
    std::function<void(const AdError&)> loadFailed;
    std::function<void(const AdInfo&)> displayed;
    std::function<void(const AdError&, const AdInfo&)> displayFailed;
    std::function<void(const AdInfo&, const AdReward&)> rewarded;
    std::function<void(const AdInfo&)> clicked;
    std::function<void(const AdInfo&)> closed;
    std::function<void(const AdInfo&)> infoChanged;
  };

  RewardedAd(RewardedVideoService& service, std::string adUnitId);

  /// Asks for a fill; harmless while one is pending or the ad is ready.
  void Load();
  bool IsAdReady() const { return ready_; }
  /// Shows the ready ad; reports a display failure when it is not ready.
  void ShowAd();

  const std::string& adUnitId() const { return adUnitId_; }
  bool loading() const { return loading_; }
  bool showing() const { return showing_; }
  int loadRequests() const { return loadRequests_; }

  Callbacks callbacks;

 private:
  friend class RewardedVideoService;
  RewardedVideoService& service_;
  std::string adUnitId_;
  bool ready_ = false;
  bool loading_ = false;
  bool showing_ = false;
  int loadRequests_ = 0;
};

}  // namespace game
