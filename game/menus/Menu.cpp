#include "game/menus/Menu.h"

#include <string>

#include "engine/app/PlayerPrefs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Data.h"
#include "game/core/Globals.h"
#include "game/core/Level.h"
#include "game/audio/MusicPlayer.h"
#include "game/audio/Sound.h"
#include "game/core/ProgressFile.h"
#include "game/toolkit/Sys.h"
#include "game/widgets/MenuButton.h"

namespace game {

engine::Ref<Menu> Menu::main;

void ColorScheme::Reflect(engine::TypeBuilder<ColorScheme>& t) {
  t.Field("gradientTop", &ColorScheme::gradientTop)
      .Field("gradientBottom", &ColorScheme::gradientBottom)
      .Field("levelShape", &ColorScheme::levelShape);
}

void Menu::Reflect(engine::TypeBuilder<Menu>& t) {
  t.Field("img_Fader", &Menu::img_Fader)
      .Field("menuScene", &Menu::menuScene)
      .Field("scr_Main", &Menu::scr_Main)
      .Field("scr_Game", &Menu::scr_Game)
      .Field("scr_Levels", &Menu::scr_Levels)
      .Field("scr_Finish", &Menu::scr_Finish)
      .Field("instructions", &Menu::instructions)
      .Field("mBtn_StartGame", &Menu::mBtn_StartGame)
      .Field("mBtn_BackToMenu", &Menu::mBtn_BackToMenu)
      .Field("mBtn_ClearTrail", &Menu::mBtn_ClearTrail)
      .Field("mBtn_SettingsSound", &Menu::mBtn_SettingsSound)
      .Field("mBtn_SettingsMusic", &Menu::mBtn_SettingsMusic)
      .Field("mBtn_SettingsTooltips", &Menu::mBtn_SettingsTooltips)
      .Field("tapAnywhere", &Menu::tapAnywhere)
      .Field("txt_LevelName", &Menu::txt_LevelName)
      .Field("txt_finish_StarsBigCount", &Menu::txt_finish_StarsBigCount)
      .Field("txt_finish_StarsNormalCount", &Menu::txt_finish_StarsNormalCount)
      .Field("txt_finish_StarsSecretCount", &Menu::txt_finish_StarsSecretCount)
      .Field("effectorButtons_Container", &Menu::effectorButtons_Container)
      .Field("colorSchemes", &Menu::colorSchemes)
      .Field("colorSchemeMaterials", &Menu::colorSchemeMaterials)
      .Method("ResetGameButtons", &Menu::ResetGameButtons)
      .Method("ChangeSettingsSound", &Menu::ChangeSettingsSound)
      .Method("ChangeSettingsMusic", &Menu::ChangeSettingsMusic)
      .Method("ChangeSettingsTooltips", &Menu::ChangeSettingsTooltips)
      .Method("SaveSettings", &Menu::SaveSettings);
}

void Menu::ResetStatics() { main.Reset(); }

void Menu::Awake() {
  if (!main) main = this;
}

void Menu::OnDestroy() {
  if (main.get() == this) main.Reset();
}

void Menu::Start() {
  LoadProgress();
  UpdateLevelButtons();
}

void Menu::SetObjectActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

void Menu::SetObjectActive(const engine::Ref<MenuButton>& button, bool active) {
  if (button) button->gameObject()->SetActive(active);
}

// ---- the level lifecycle ----

void Menu::FillEffectorButtons(Level* level) {
  // The bar's buttons come with the effector bar; a level's effectors are not offered yet.
}

void Menu::ResetGameButtons() {
  SetObjectActive(scr_Finish, false);
  SetObjectActive(scr_Levels, false);
  SetObjectActive(scr_Game, true);
  SetObjectActive(mBtn_StartGame, true);
  SetObjectActive(tapAnywhere, false);
}

void Menu::SetFaderSlide(float slide) {
  if (img_Fader && img_Fader->material) img_Fader->material->SetFloat("_Slide", slide);
}

engine::Routine Menu::ScreenFadeIn_Coroutine(float duration, float delay) {
  engine::Ref<Menu> self(this);  // the routine may run on another component's runner
  if (delay > 0) co_await engine::WaitForSecondsRealtime(delay);
  if (!self) co_return;
  const float start = engine::Time::unscaledTime();
  if (img_Fader) {
    img_Fader->gameObject()->SetActive(true);
    if (img_Fader->material) img_Fader->material->SetFloat("_Slider", 0);
  }
  for (;;) {
    const float ratio = duration > 0 ? (engine::Time::unscaledTime() - start) / duration : 2.0f;
    SetFaderSlide(engine::Mathf::Clamp01(ratio));
    if (ratio > 1) break;
    co_await engine::NextFrame{};
    if (!self) co_return;
  }
}

engine::Routine Menu::ScreenFadeOut_Coroutine(float duration, float delay) {
  engine::Ref<Menu> self(this);
  if (delay > 0) co_await engine::WaitForSecondsRealtime(delay);
  if (!self) co_return;
  const float start = engine::Time::unscaledTime();
  if (img_Fader) img_Fader->gameObject()->SetActive(true);
  SetFaderSlide(1);
  for (;;) {
    const float ratio = duration > 0 ? (engine::Time::unscaledTime() - start) / duration : 2.0f;
    if (ratio > 1) break;
    SetFaderSlide(1 + engine::Mathf::Clamp01(ratio));
    co_await engine::NextFrame{};
    if (!self) co_return;
  }
  SetFaderSlide(1);
  if (img_Fader) img_Fader->gameObject()->SetActive(false);
}

// ---- colour schemes ----

ColorScheme Menu::SchemeOf(int id) const {
  if (id < 0 || id >= static_cast<int>(colorSchemes.size())) return {};
  return colorSchemes[static_cast<size_t>(id)];
}

engine::Color Menu::Darken(const engine::Color& color) {
  float h = 0, s = 0, v = 0;
  engine::Color::RGBToHSV(color, h, s, v);
  engine::Color dark = engine::Color::HSVToRGB(h, engine::Mathf::Clamp01(s - 0.1f), engine::Mathf::Clamp01(v - 0.3f));
  dark.a = 1;
  return dark;
}

void Menu::WriteScheme(const engine::Color& top, const engine::Color& bottom) {
  const engine::Color darkTop = Darken(top), darkBottom = Darken(bottom);
  for (const auto& material : colorSchemeMaterials) {
    if (!material) continue;
    material->SetColor("_Color1", top);
    material->SetColor("_Color2", bottom);
    material->SetColor("_ColorDark1", darkTop);
    material->SetColor("_ColorDark2", darkBottom);
  }
}

void Menu::SetColorSchemeImmediately(const ColorScheme& scheme) { WriteScheme(scheme.gradientTop, scheme.gradientBottom); }

void Menu::SetColorScheme(const ColorScheme& scheme) {
  StopCoroutine(cor_ColorScheme);
  cor_ColorScheme = StartCoroutine(SetColorScheme_Coroutine(scheme));
}

engine::Routine Menu::SetColorScheme_Coroutine(ColorScheme scheme) {
  const float start = engine::Time::unscaledTime();
  constexpr float duration = 1.0f;
  engine::Color fromTop = scheme.gradientTop, fromBottom = scheme.gradientBottom;
  if (!colorSchemeMaterials.empty() && colorSchemeMaterials.front()) {
    fromTop = colorSchemeMaterials.front()->GetColor("_Color1");
    fromBottom = colorSchemeMaterials.front()->GetColor("_Color2");
  }
  for (;;) {
    const float u = (engine::Time::unscaledTime() - start) / duration;
    const float c = engine::Mathf::Clamp01(u);
    WriteScheme(engine::Color::LerpUnclamped(fromTop, scheme.gradientTop, c),
                engine::Color::LerpUnclamped(fromBottom, scheme.gradientBottom, c));
    if (u > 1) break;
    co_await engine::NextFrame{};
  }
  cor_ColorScheme.Reset();
}

// ---- finish ----

void Menu::ShowFinishScreen() { SetObjectActive(scr_Finish, true); }

void Menu::UpdateLevelButtons() {
  // The level-select screen and its buttons come with the menus; there is nothing to refresh.
}

// ---- progress and settings ----

std::optional<ProgressData> Menu::LoadScores() { return ProgressFile::Load(); }

bool Menu::SaveScores() { return ProgressFile::Save(progressData); }

void Menu::LoadProgress() {
  std::optional<ProgressData> loaded = LoadScores();
  const int slots = Data::main ? static_cast<int>(Data::main->levels.size()) : Data::kLevelSlots;
  progressData = loaded ? std::move(*loaded) : ProgressData::Empty(slots);
  // A short list would leave finished levels without a place for their flags.
  progressData.ExtendTo(slots);
  Globals::levelProgress = progressData.LevelProgress();
}

namespace {
// A toggle that is missing leaves its setting as it was.
void ReadToggle(const engine::Ref<MenuButton>& button, int& setting) {
  if (button) setting = button->stateCounter;
}
void ShowToggle(const engine::Ref<MenuButton>& button, int setting) {
  if (button) button->SetState(setting);
}
}  // namespace

void Menu::ChangeSettingsSound() {
  ReadToggle(mBtn_SettingsSound, Globals::settings_Sound);
  Sound::mainVolume = static_cast<float>(Globals::settings_Sound);
  SaveSettings();
}

void Menu::ChangeSettingsMusic() {
  ReadToggle(mBtn_SettingsMusic, Globals::settings_Music);
  if (MusicPlayer::main) MusicPlayer::main->Mute(!Sys::IntToBool(Globals::settings_Music));
  SaveSettings();
}

void Menu::ChangeSettingsTooltips() {
  ReadToggle(mBtn_SettingsTooltips, Globals::settings_Tooltips);
  SaveSettings();
}

void Menu::InitSettingsIcons() {
  ShowToggle(mBtn_SettingsSound, Globals::settings_Sound);
  ShowToggle(mBtn_SettingsMusic, Globals::settings_Music);
  ShowToggle(mBtn_SettingsTooltips, Globals::settings_Tooltips);
}

void Menu::SaveSettings() {
  engine::PlayerPrefs::SetInt("Settings_Sound", Globals::settings_Sound);
  engine::PlayerPrefs::SetInt("Settings_Music", Globals::settings_Music);
  engine::PlayerPrefs::SetInt("Settings_Tooltips", Globals::settings_Tooltips);
  engine::PlayerPrefs::Save();
}

}  // namespace game
