/*
 * Turns what an implementation says about loads and shows into queued calls of the ads' callbacks.
 * The helpers change an ad's flags at once and post the callback with the ad information of that
 * moment. Update advances the implementation before it runs the queue, so a load completed in
 * Advance is reported in the same frame. The list of ads only grows, which keeps the references
 * held by queued reports valid.
 */
#include "game/services/RewardedVideoService.h"

#include <utility>

namespace game {

RewardedVideoService::~RewardedVideoService() = default;

std::string RewardedVideoService::ImpressionData::ToString() const {
  return "network " + adNetwork + ", format " + adFormat + ", revenue " + std::to_string(revenue);
}

// The outcome is decided now, but initialized_ changes when the queued report runs, so
// CreateRewardedAd returns null until an Update has delivered it.
void RewardedVideoService::Init(const std::string& appKey,
                                std::function<void(const std::string& configuration)> onSuccess,
                                std::function<void(const AdError&)> onFailure) {
  AdError error;
  const bool ok = Accepts(appKey, error);
  Post([this, ok, error, onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)] {
    // Set before the handlers, so onSuccess can already create ads.
    initialized_ = ok;
    if (ok) {
      if (onSuccess) onSuccess("network " + NetworkName() + ", rewarded video");
    } else if (onFailure) {
      onFailure(error);
    }
  });
}

RewardedAd* RewardedVideoService::CreateRewardedAd(const std::string& adUnitId) {
  if (!initialized_) return nullptr;
  // Each ad has its own allocation, so pointers handed out earlier survive growth of the vector.
  ads_.push_back(std::make_unique<RewardedAd>(*this, adUnitId));
  return ads_.back().get();
}

void RewardedVideoService::Update() {
  Advance();
  if (queue_.empty()) return;
  // Reports posted while delivering (a reload asked for in a callback) wait for the next frame.
  delivering_.swap(queue_);
  for (std::function<void()>& report : delivering_) report();
  delivering_.clear();
}

void RewardedVideoService::Post(std::function<void()> report) { queue_.push_back(std::move(report)); }

AdInfo RewardedVideoService::InfoOf(const RewardedAd& ad) const { return {ad.adUnitId(), NetworkName(), fills_}; }

void RewardedVideoService::CompleteLoad(RewardedAd& ad, bool filled, const AdError& error) {
  ad.loading_ = false;
  ad.ready_ = filled;
  // One counter serves all ads, so a revision numbers the service's fills, not the ad's; a failed
  // load leaves it unchanged.
  if (filled) ++fills_;
  const AdInfo info = InfoOf(ad);
  Post([&ad, filled, error, info] {
    if (filled && ad.callbacks.loaded) ad.callbacks.loaded(info);
    if (!filled && ad.callbacks.loadFailed) ad.callbacks.loadFailed(error);
  });
}

void RewardedVideoService::ReportDisplayed(RewardedAd& ad) {
  const AdInfo info = InfoOf(ad);
  const ImpressionData impression{NetworkName(), "rewarded video", 0};
  Post([this, &ad, info, impression] {
    if (ad.callbacks.displayed) ad.callbacks.displayed(info);
    if (impressionDataReady) impressionDataReady(impression);
  });
}

void RewardedVideoService::ReportDisplayFailed(RewardedAd& ad, const AdError& error) {
  ad.showing_ = false;
  const AdInfo info = InfoOf(ad);
  Post([&ad, error, info] {
    if (ad.callbacks.displayFailed) ad.callbacks.displayFailed(error, info);
  });
}

void RewardedVideoService::ReportClicked(RewardedAd& ad) {
  const AdInfo info = InfoOf(ad);
  Post([&ad, info] {
    if (ad.callbacks.clicked) ad.callbacks.clicked(info);
  });
}

void RewardedVideoService::ReportInfoChanged(RewardedAd& ad) {
  const AdInfo info = InfoOf(ad);
  Post([&ad, info] {
    if (ad.callbacks.infoChanged) ad.callbacks.infoChanged(info);
  });
}

void RewardedVideoService::CompleteShow(RewardedAd& ad, bool rewarded) {
  // Dropped before the report is delivered, so the closed callback can call Load and have it
  // accepted.
  ad.showing_ = false;
  const AdInfo info = InfoOf(ad);
  Post([&ad, rewarded, info] {
    if (rewarded && ad.callbacks.rewarded) ad.callbacks.rewarded(info, {"solution", 2});
    if (ad.callbacks.closed) ad.callbacks.closed(info);
  });
}

}  // namespace game
