/*
 * Takes a rewarded video from service start-up to the reward. Start makes the service and, once
 * the configuration has passed its checks, initialises it; the completion report leads to
 * EnableAds, which creates the ad, connects its callbacks to the event methods and starts the
 * first load. ShowRewarded notes the current level visit, and the reward handler compares it
 * before asking GameController to place the solution. The callbacks hold a plain pointer to this
 * component, which owns the service through service_.
 */
#include "game/services/AdsInitializer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/core/Log.h"
#include "engine/reflect/AssetDatabase.h"
#include "game/core/GameController.h"
#include "game/core/Globals.h"
#include "game/core/Level.h"
#include "game/core/State.h"
#include "game/services/DesktopRewardedVideo.h"
#include "game/services/RewardedVideoOverlay.h"

namespace game {

engine::Ref<AdsInitializer> AdsInitializer::main;
AdsInitializer::ServiceFactory AdsInitializer::serviceFactory;

namespace {

void Info(const std::string& line) { engine::Log::Info("AdsInitializer: " + line); }

// Both character tests passed in accept capitals too, so these are refused here: nine hexadecimal
// digits with one 'A' among them fail. The casts matter because the <cctype> functions are
// undefined for a negative char.
bool AllOf(std::string_view text, size_t length, int (*allowed)(int)) {
  return text.size() == length && std::all_of(text.begin(), text.end(), [allowed](char c) {
           return allowed(static_cast<unsigned char>(c)) && !std::isupper(static_cast<unsigned char>(c));
         });
}

// Reads one configuration string; the value is never repeated in the message.
bool ReadValue(const nlohmann::json& doc, const std::string& file, const char* field, bool (*valid)(std::string_view),
               const char* expected, std::string& out) {
  const auto it = doc.find(field);
  if (it == doc.end() || !it->is_string()) {
    engine::Log::Error(file + ": " + field + ": missing or not a string; rewarded videos are off");
    return false;
  }
  const std::string value = it->get<std::string>();
  if (!valid(value)) {
    // Only the length is reported, which is enough to spot a truncated or padded value without
    // putting it in the log.
    engine::Log::Error(file + ": " + field + ": expected " + expected + ", got " + std::to_string(value.size()) +
                       " characters that do not fit; rewarded videos are off");
    return false;
  }
  out = value;
  return true;
}

}  // namespace

void AdsInitializer::Reflect(engine::TypeBuilder<AdsInitializer>& t) {
  t.Field("configFile", &AdsInitializer::configFile)
      .Field("overlay", &AdsInitializer::overlay)
      .Method("ShowRewarded", &AdsInitializer::ShowRewarded);
}

// Dropping the factory along with main means the next Start falls back to the desktop service.
void AdsInitializer::ResetStatics() {
  main.Reset();
  serviceFactory = nullptr;
}

bool AdsInitializer::IsValidAppKey(std::string_view key) { return AllOf(key, 9, [](int c) { return std::isxdigit(c); }); }

bool AdsInitializer::IsValidAdUnitId(std::string_view id) { return AllOf(id, 16, [](int c) { return std::isalnum(c); }); }

// substr clamps its count, so a short or empty value does not throw; an empty one gives "... (0
// characters)", and a 16-character id starting with "abc" gives "abc... (16 characters)".
std::string AdsInitializer::Masked(std::string_view value) {
  return std::string(value.substr(0, 3)) + "... (" + std::to_string(value.size()) + " characters)";
}

// Fills a local Config and moves it to out only when both fields pass, so out is unchanged on
// failure. The || below stops at the first bad field, which keeps a failure to one log line.
bool AdsInitializer::ReadConfig(const std::string& file, Config& out) {
  std::string error;
  const nlohmann::json* doc = engine::AssetDatabase::Get().ReadJson(file, error);
  if (!doc) {
    engine::Log::Error(file + ": " + error + "; rewarded videos are off");
    return false;
  }
  if (!doc->is_object()) {
    engine::Log::Error(file + ": expected an object with \"appKey\" and \"rewardedVideoAdUnitId\"; rewarded videos are off");
    return false;
  }
  Config config;
  if (!ReadValue(*doc, file, "appKey", &IsValidAppKey, "9 lowercase hexadecimal characters", config.appKey) ||
      !ReadValue(*doc, file, "rewardedVideoAdUnitId", &IsValidAdUnitId, "16 lowercase letters and digits",
                 config.rewardedVideoAdUnitId))
    return false;
  out = std::move(config);
  return true;
}

// ---- moments ----

void AdsInitializer::Awake() {
  // The first component to wake keeps the static reference; a later one does not replace it, and
  // OnDestroy clears it only if it still points to the component being destroyed.
  if (!main) main = this;
}

void AdsInitializer::OnDestroy() {
  // The ad pointer was obtained from the service and is not owned here, so it is cleared before
  // the service goes; ShowRewarded and Reload then find null instead of a stale pointer.
  rewardedVideoAd = nullptr;
  service_.reset();
  if (main.get() == this) main.Reset();
}

void AdsInitializer::Start() {
  service_ = serviceFactory ? serviceFactory(*this) : std::make_unique<DesktopRewardedVideo>(overlay);
  // An installed factory may return null. The component then stays idle, since Update and
  // EnableAds both test service_.
  if (!service_) return;
  Info("validating the integration");
  service_->ValidateIntegration();
  Info("service " + service_->Version());
  // The service is kept even when the configuration is unusable, so Update goes on calling it, but
  // Init is never reached and no completion report creates an ad. config_ has to be filled before
  // Init because EnableAds reads the unit id from it.
  if (!ReadConfig(configFile, config_)) return;
  Info("registering the initialisation handlers");
  Info("initialising with application key " + Masked(config_.appKey));
  service_->Init(
      config_.appKey, [this](const std::string& configuration) { SdkInitializationCompletedEvent(configuration); },
      [this](const AdError& error) { SdkInitializationFailedEvent(error); });
}

void AdsInitializer::Update() {
  if (service_) service_->Update();
}

// ---- the ad ----

void AdsInitializer::EnableAds() {
  // A repeated completion report ends here, so the ad is not created twice and its callbacks are
  // not replaced.
  if (!service_ || rewardedVideoAd) return;
  service_->impressionDataReady = [this](const RewardedVideoService::ImpressionData& data) {
    ImpressionDataReadyEvent(data);
  };
  rewardedVideoAd = service_->CreateRewardedAd(config_.rewardedVideoAdUnitId);
  if (!rewardedVideoAd) return;
  // All callbacks are connected before Load is called at the end, so even a report made during
  // that call finds its handler.
  RewardedAd::Callbacks& on = rewardedVideoAd->callbacks;
  on.loaded = [this](const AdInfo& info) { RewardedVideoOnLoadedEvent(info); };
  on.loadFailed = [this](const AdError& error) { RewardedVideoOnAdLoadFailedEvent(error); };
  on.displayed = [this](const AdInfo& info) { RewardedVideoOnAdDisplayedEvent(info); };
  on.displayFailed = [this](const AdError& error, const AdInfo& info) { RewardedVideoOnAdDisplayedFailedEvent(error, info); };
  on.rewarded = [this](const AdInfo& info, const AdReward& reward) { RewardedVideoOnAdRewardedEvent(info, reward); };
  on.clicked = [this](const AdInfo& info) { RewardedVideoOnAdClickedEvent(info); };
  on.closed = [this](const AdInfo& info) { RewardedVideoOnAdClosedEvent(info); };
  on.infoChanged = [this](const AdInfo& info) { RewardedVideoOnAdInfoChangedEvent(info); };
  Info("rewarded ad created for unit " + Masked(config_.rewardedVideoAdUnitId));
  rewardedVideoAd->Load();
}

void AdsInitializer::Reload() {
  if (rewardedVideoAd) rewardedVideoAd->Load();
}

// Static, so callers need no instance: it goes through main and is false while there is no
// component, no ad or no loaded video.
bool AdsInitializer::RewardedVideoReady() {
  return main && main->rewardedVideoAd && main->rewardedVideoAd->IsAdReady();
}

void AdsInitializer::ShowRewarded() {
  if (!rewardedVideoAd || !rewardedVideoAd->IsAdReady()) return;
  // Recorded before ShowAd, so the visit is already known to any report that the call triggers.
  // Without a controller it is -1.
  shownForVisit_ = GameController::main ? GameController::main->levelVisit() : -1;
  rewardedVideoAd->ShowAd();
}

// The reward can arrive well after the request. If the video was asked for in visit 4 and
// levelVisit() is 5 by then, the result is false. The same visit is still not enough: a current
// level must exist and the game must be in gameLoaded or gameStarted.
bool AdsInitializer::SameLevelVisit() const {
  const auto state = Globals::gameState;
  return GameController::main && Level::current && GameController::main->levelVisit() == shownForVisit_ &&
         (state == State::gameLoaded || state == State::gameStarted);
}

// ---- service reports ----

void AdsInitializer::SdkInitializationCompletedEvent(const std::string& configuration) {
  Info("initialised: " + configuration);
  EnableAds();
}

void AdsInitializer::SdkInitializationFailedEvent(const AdError& error) {
  Info("initialisation failed: " + error.ToString());
}

void AdsInitializer::RewardedVideoOnLoadedEvent(const AdInfo& adInfo) { Info("rewarded video loaded: " + adInfo.ToString()); }

void AdsInitializer::RewardedVideoOnAdLoadFailedEvent(const AdError& error) {
  Info("rewarded video load failed: " + error.ToString() + "; loading again");
  // Without this request the ad would stay empty after a failure, as the first load is started
  // only once, in EnableAds.
  Reload();
}

void AdsInitializer::RewardedVideoOnAdDisplayedEvent(const AdInfo& adInfo) {
  Info("rewarded video displayed: " + adInfo.ToString());
}

void AdsInitializer::RewardedVideoOnAdDisplayedFailedEvent(const AdError& error, const AdInfo& adInfo) {
  Info("rewarded video display failed: " + error.ToString() + " (" + adInfo.ToString() + ")");
}

// SameLevelVisit has already tested GameController::main for null, which is why LoadSolve is
// called on it without another check.
void AdsInitializer::RewardedVideoOnAdRewardedEvent(const AdInfo& adInfo, const AdReward& reward) {
  Info("rewarded video reward: " + reward.ToString() + " (" + adInfo.ToString() + ")");
  // A reward for a level already left belongs to nothing on the screen now.
  if (SameLevelVisit()) GameController::main->LoadSolve();
  else Info("the level the video was shown for is gone; nothing is placed");
  // The next video is requested whether or not the reward could be used.
  Reload();
}

void AdsInitializer::RewardedVideoOnAdClickedEvent(const AdInfo& adInfo) {
  Info("rewarded video clicked: " + adInfo.ToString());
}

void AdsInitializer::RewardedVideoOnAdClosedEvent(const AdInfo& adInfo) {
  Info("rewarded video closed: " + adInfo.ToString());
  // A video closed early brings no reward report, so the next load must be requested here as well.
  // When both reports arrive for one video, Load is called for each.
  Reload();
}

void AdsInitializer::RewardedVideoOnAdInfoChangedEvent(const AdInfo& adInfo) {
  Info("rewarded video information changed: " + adInfo.ToString());
}

void AdsInitializer::ImpressionDataReadyEvent(const RewardedVideoService::ImpressionData& impressionData) {
  Info("impression data ready");
  Info("impression: " + impressionData.ToString());
}

}  // namespace game
