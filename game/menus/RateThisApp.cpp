#include "game/menus/RateThisApp.h"

#include "engine/app/Device.h"
#include "engine/app/PlayerPrefs.h"
#include "engine/core/GameObject.h"
#include "game/widgets/UI_LabelEasing.h"

namespace game {

engine::Ref<RateThisApp> RateThisApp::main;

void RateThisApp::Reflect(engine::TypeBuilder<RateThisApp>& t) {
  t.Field("labelEasing_RateThis", &RateThisApp::labelEasing_RateThis)
      .Field("labelEasing_ThankYou", &RateThisApp::labelEasing_ThankYou)
      .Field("go_stars", &RateThisApp::go_stars)
      .Field("url", &RateThisApp::url)
      .Method("Rate", &RateThisApp::Rate)
      .Method("Later", &RateThisApp::Later)
      .Method("Never", &RateThisApp::Never);
}

void RateThisApp::ResetStatics() { main.Reset(); }

void RateThisApp::Awake() {
  if (!main) main = this;
}

void RateThisApp::OnDestroy() {
  if (main.get() == this) main.Reset();
}

void RateThisApp::Start() {
  if (skipThisLaunch) {
    gameObject()->SetActive(false);
    return;
  }
  if (!engine::PlayerPrefs::HasKey(kCounterKey)) {
    Store(1);
    return;
  }
  rateCounter = engine::PlayerPrefs::GetInt(kCounterKey);
  if (rateCounter >= 0) {
    ++rateCounter;
    if (rateCounter >= 4) {
      rateCounter = 1;
      isShowed = true;
      if (labelEasing_RateThis) labelEasing_RateThis->Show();
      Store(rateCounter);
      return;
    }
  }
  gameObject()->SetActive(false);
  Store(rateCounter);
}

int RateThisApp::LitStars() const {
  int lit = 0;
  for (const engine::Ref<engine::GameObject>& star : go_stars) lit += star && star->activeSelf();
  return lit;
}

void RateThisApp::Rate() {
  rateCounter = -1;
  Store(-1);
  const int stars = LitStars();
  if (labelEasing_RateThis) labelEasing_RateThis->HideForced();
  // The link opener refuses anything but an http or https link, whatever the content says.
  if (stars > kStarsForStore) engine::Device::OpenURL(url);
  if (!labelEasing_ThankYou) return;
  labelEasing_ThankYou->Show();
  StopCoroutine(cor_Thanks);
  cor_Thanks = StartCoroutine(HideThanks_Coroutine());
}

// The thanks say what they have to say and make way by themselves; a click closes them sooner.
engine::Routine RateThisApp::HideThanks_Coroutine() {
  co_await engine::WaitForSecondsRealtime(labelEasing_ThankYou->showDuration + kThanksSeconds);
  if (labelEasing_ThankYou && !labelEasing_ThankYou->isHided) labelEasing_ThankYou->Hide();
}

void RateThisApp::Later() {
  rateCounter = 1;
  Store(1);
}

void RateThisApp::Never() {
  rateCounter = -1;
  Store(-1);
}

// Saved at once: the count must survive a run that ends without a clean quit.
void RateThisApp::Store(int value) {
  engine::PlayerPrefs::SetInt(kCounterKey, value);
  engine::PlayerPrefs::Save();
}

}  // namespace game
