/*
 * Keeps the loading, ready and showing flags that decide whether a request reaches the service,
 * which updates them again as loads and shows end.
 */
#include "game/services/RewardedAd.h"

#include <utility>

#include "game/services/RewardedVideoService.h"

namespace game {

std::string AdInfo::ToString() const { return adNetwork + ", revision " + std::to_string(revision); }

std::string AdError::ToString() const { return "code " + std::to_string(code) + ": " + description; }

std::string AdReward::ToString() const { return std::to_string(amount) + " " + name; }

RewardedAd::RewardedAd(RewardedVideoService& service, std::string adUnitId)
    : service_(service), adUnitId_(std::move(adUnitId)) {}

void RewardedAd::Load() {
  ++loadRequests_;
  if (loading_ || ready_ || showing_) return;
  loading_ = true;
  service_.StartLoad(*this);
}

void RewardedAd::ShowAd() {
  if (!ready_ || showing_) {
    service_.Post([this] {
      if (callbacks.displayFailed) callbacks.displayFailed({1, "no ad is ready"}, service_.InfoOf(*this));
    });
    return;
  }
  // Both flags change before StartShow, because the service may report a failure from inside it
  // and clear showing_ again.
  ready_ = false;
  showing_ = true;
  service_.StartShow(*this);
}

}  // namespace game
