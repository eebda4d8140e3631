/*
 * Stands in for an advertising network by timing loads and showing videos on the in-game overlay.
 * StartLoad queues a due time, Advance completes the loads that have reached it, and StartShow
 * turns the overlay's callbacks into service reports.
 */
#include "game/services/DesktopRewardedVideo.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/services/RewardedVideoOverlay.h"

namespace game {

DesktopRewardedVideo::DesktopRewardedVideo(engine::Ref<RewardedVideoOverlay> overlay) : overlay_(std::move(overlay)) {}

DesktopRewardedVideo::~DesktopRewardedVideo() {
  if (RewardedVideoOverlay* overlay = overlay_.get()) overlay->Abort();
}

void DesktopRewardedVideo::ValidateIntegration() {
  engine::Log::Info(std::string("Rewarded video: desktop service, overlay ") +
                    (overlay_ ? "present" : "missing (videos cannot be shown)"));
}

bool DesktopRewardedVideo::Accepts(const std::string& appKey, AdError& error) {
  if (!appKey.empty()) return true;
  error = {2, "no application key"};
  return false;
}

void DesktopRewardedVideo::StartLoad(RewardedAd& ad) {
  // Unscaled time keeps running when the game's time scale is zero. A load requested at 10.0 s is
  // due at 11.5 s.
  loads_.push_back({&ad, engine::Time::unscaledTimeAsDouble() + kLoadDelay});
}

void DesktopRewardedVideo::Advance() {
  const double now = engine::Time::unscaledTimeAsDouble();
  std::erase_if(loads_, [this, now](const PendingLoad& load) {
    if (now + engine::Time::kScheduleSlack < load.readyAt) return false;
    CompleteLoad(*load.ad, true);
    return true;
  });
}

void DesktopRewardedVideo::StartShow(RewardedAd& ad) {
  RewardedVideoOverlay* overlay = overlay_.get();
  // The overlay can show one video at a time, so a second request is reported as failed and leaves
  // the running one alone.
  if (!overlay || overlay->showing()) {
    ReportDisplayFailed(ad, {3, overlay ? "a video is showing already" : "no overlay to show the video on"});
    return;
  }
  // Reported before Open, so the displayed report precedes any click or completion.
  ReportDisplayed(ad);
  overlay->Open([this, &ad](bool watched) { CompleteShow(ad, watched); }, [this, &ad] { ReportClicked(ad); });
}

}  // namespace game
