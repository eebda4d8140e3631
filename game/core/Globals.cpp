/*
 * Sets up the shared statics in two phases, because the stored settings act on other components
 * while the canvas lookup needs only the scene. Within Start the order matters: ApplySettings
 * works from the statics, so LoadStoredValues must have filled them first. Neither phase touches
 * levelProgress or testingLevel, which keep their defaults here until other code sets them.
 */
#include "game/core/Globals.h"

#include "engine/app/PlayerPrefs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/MusicPlayer.h"
#include "game/audio/Sound.h"
#include "game/menus/Menu.h"
#include "game/toolkit/Sys.h"

namespace game {

engine::Ref<engine::Canvas> Globals::canvas;
engine::Ref<engine::RectTransform> Globals::rt_Canvas;
engine::Ref<engine::CanvasScaler> Globals::canvasScaler;
int Globals::lastFinishedLevel = 0;
bool Globals::testingLevel = false;
int Globals::levelProgress = 0;
int Globals::gameState = State::menu;
int Globals::settings_Sound = 1;
int Globals::settings_Music = 1;
int Globals::settings_Tooltips = 1;

void Globals::Reflect(engine::TypeBuilder<Globals>& t) {}

// Repeats the initial values of the definitions above by hand, so a new static or a changed
// default has to be edited in both places.
void Globals::ResetStatics() {
  canvas.Reset();
  rt_Canvas.Reset();
  canvasScaler.Reset();
  lastFinishedLevel = 0;
  testingLevel = false;
  levelProgress = 0;
  gameState = State::menu;
  settings_Sound = 1;
  settings_Music = 1;
  settings_Tooltips = 1;
}

// The application already paces every frame at 60 per second, so there is no frame rate to set.
void Globals::Awake() {
  FindCanvas();
  gameState = State::menu;
}

// Without the object the three references keep whatever they held before.
void Globals::FindCanvas() {
  engine::GameObject* object = engine::GameObject::Find("Canvas");
  if (!object) {
    engine::Log::Error("Globals: no object named \"Canvas\" in the scene");
    return;
  }
  canvas = object->GetComponent<engine::Canvas>();
  rt_Canvas = object->GetComponent<engine::RectTransform>();
  canvasScaler = object->GetComponent<engine::CanvasScaler>();
  if (!canvas) engine::Log::Error("Globals: the object \"Canvas\" has no Canvas");
}

void Globals::Start() {
  LoadStoredValues();
  ApplySettings();
}

// The second argument is the value for a key not stored yet: a first run starts at level 0 with
// sound, music and tooltips on.
void Globals::LoadStoredValues() {
  lastFinishedLevel = engine::PlayerPrefs::GetInt("LastFinishedLevel", 0);
  settings_Sound = engine::PlayerPrefs::GetInt("Settings_Sound", 1);
  settings_Music = engine::PlayerPrefs::GetInt("Settings_Music", 1);
  settings_Tooltips = engine::PlayerPrefs::GetInt("Settings_Tooltips", 1);
}

void Globals::ApplySettings() {
  if (Menu::main) {
    Menu::main->SetColorSchemeImmediately(Menu::main->SchemeOf(lastFinishedLevel));
    Menu::main->InitSettingsIcons();
  }
  // The stored integer serves directly as the volume: 1 gives 1.0, 0 gives silence.
  Sound::mainVolume = static_cast<float>(settings_Sound);
  if (MusicPlayer::main) MusicPlayer::main->Mute(!Sys::IntToBool(settings_Music));
}

}  // namespace game
