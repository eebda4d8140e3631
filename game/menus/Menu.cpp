/*
 * Runs the game's screens: showing, hiding and switching them, the camera moves and fader between
 * them, the level tiles, the finish sequence, the in-game effector bar, colour schemes, saved
 * progress and settings. Long actions are coroutines, and stored handles let a newer request stop
 * an older one. The show, hide, fader and menu camera routines share escLocked, which keeps the
 * Escape key out while they run. Start loads progress before it fills the level tiles, since the
 * tiles read it.
 */
#include "game/menus/Menu.h"

#include <algorithm>
#include <string>

#include "engine/app/Application.h"
#include "engine/app/Device.h"
#include "engine/app/PlayerPrefs.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/reflect/Instantiate.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/MusicPlayer.h"
#include "game/audio/Sound.h"
#include "game/ball/Player.h"
#include "game/core/BestRunFile.h"
#include "game/core/Data.h"
#include "game/core/GameController.h"
#include "game/core/Globals.h"
#include "game/core/Level.h"
#include "game/core/ProgressFile.h"
#include "game/core/Star.h"
#include "game/effectors/Button_Solve.h"
#include "game/effectors/ButtonEffector.h"
#include "game/menus/EffectorBarLayout.h"
#include "game/menus/FinishStarList.h"
#include "game/menus/LevelButton.h"
#include "game/menus/TooltipLayout.h"
#include "game/toolkit/Ease.h"
#include "game/toolkit/Sys.h"
#include "game/widgets/LangStrings.h"
#include "game/widgets/MenuButton.h"
#include "game/widgets/UI_LabelEasing.h"

namespace game {

using engine::Mathf::Clamp01;
using engine::Vector2;
using engine::Vector3;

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
      .Field("scr_Settings", &Menu::scr_Settings)
      .Field("scr_Finish", &Menu::scr_Finish)
      .Field("scr_Exit", &Menu::scr_Exit)
      .Field("scr_GameComplete", &Menu::scr_GameComplete)
      .Field("instructions", &Menu::instructions)
      .Field("scrTransformsForAspectScale", &Menu::scrTransformsForAspectScale)
      .Field("mBtn_StartGame", &Menu::mBtn_StartGame)
      .Field("mBtn_BackToMenu", &Menu::mBtn_BackToMenu)
      .Field("mBtn_ClearTrail", &Menu::mBtn_ClearTrail)
      .Field("tapAnywhere", &Menu::tapAnywhere)
      .Field("mBtn_SettingsSound", &Menu::mBtn_SettingsSound)
      .Field("mBtn_SettingsMusic", &Menu::mBtn_SettingsMusic)
      .Field("mBtn_SettingsTooltips", &Menu::mBtn_SettingsTooltips)
      .Field("txt_LevelName", &Menu::txt_LevelName)
      .Field("levelButtons", &Menu::levelButtons)
      .Field("txt_BestRunHint", &Menu::txt_BestRunHint)
      .Field("img_Finish_TintBackground", &Menu::img_Finish_TintBackground)
      .Field("img_Finish_MainBackground", &Menu::img_Finish_MainBackground)
      .Field("rt_Finish_InfoContainer", &Menu::rt_Finish_InfoContainer)
      .Field("rt_Finish_StarsContainer", &Menu::rt_Finish_StarsContainer)
      .Field("rt_Finish_ButtonsContainer", &Menu::rt_Finish_ButtonsContainer)
      .Field("finish_Star1", &Menu::finish_Star1)
      .Field("finish_Star2", &Menu::finish_Star2)
      .Field("finish_Star3", &Menu::finish_Star3)
      .Field("txt_finish_StarsBigCount", &Menu::txt_finish_StarsBigCount)
      .Field("txt_finish_StarsNormalCount", &Menu::txt_finish_StarsNormalCount)
      .Field("txt_finish_StarsSecretCount", &Menu::txt_finish_StarsSecretCount)
      .Field("txt_Finish_LevelComplete", &Menu::txt_Finish_LevelComplete)
      .Field("mBtn_Finish_Next", &Menu::mBtn_Finish_Next)
      .Field("txt_Finish_LastLevel", &Menu::txt_Finish_LastLevel)
      .Field("txt_Finish_Time", &Menu::txt_Finish_Time)
      .Field("effectorButtons_Container", &Menu::effectorButtons_Container)
      .Field("rectTransformsGameScreen", &Menu::rectTransformsGameScreen)
      .Field("colorSchemes", &Menu::colorSchemes)
      .Field("colorSchemeMaterials", &Menu::colorSchemeMaterials);
  // One-argument forms for buttons: the delays take their defaults.
  t.Method("ShowScreen", static_cast<void (Menu::*)(engine::GameObject*)>(&Menu::ShowScreen))
      .Method("HideScreen", static_cast<void (Menu::*)(engine::GameObject*)>(&Menu::HideScreen))
      .Method("ShowLevelsScreen", &Menu::ShowLevelsScreen)
      .Method("ShowMainScreen", &Menu::ShowMainScreen)
      .Method("SwitchScreenWithFader", &Menu::SwitchScreenWithFader)
      .Method("ToMainMenu", &Menu::ToMainMenu)
      .Method("ResetGameButtons", &Menu::ResetGameButtons)
      .Method("OpenURL", &Menu::OpenURL)
      .Method("QuitGame", &Menu::QuitGame)
      .Method("UpdateLevelButtons", &Menu::UpdateLevelButtons)
      .Method("ChangeSettingsSound", &Menu::ChangeSettingsSound)
      .Method("ChangeSettingsMusic", &Menu::ChangeSettingsMusic)
      .Method("ChangeSettingsTooltips", &Menu::ChangeSettingsTooltips)
      .Method("SaveSettings", &Menu::SaveSettings)
      .Method("InitSettingsIcons", &Menu::InitSettingsIcons);
}

void Menu::ResetStatics() { main.Reset(); }

void Menu::Awake() {
  // The first menu to wake becomes the shared one; a later one leaves it alone, and OnDestroy
  // clears the reference only for the menu that holds it.
  if (!main) main = this;
}

void Menu::OnDestroy() {
  if (main.get() == this) main.Reset();
}

void Menu::Start() {
  LoadProgress();
  UpdateLevelButtons();
  ClearEffectorButtons();
  ApplyAspectScale();
}

void Menu::Update() {
  // This and the curve refresh return early while the canvas size and the bar container's version
  // are unchanged. The scale goes first because rescaling a screen can move the bar, and the curve
  // is then rebuilt in the same frame.
  ApplyAspectScale();
  RefreshEffectorCurve();
  EscapeKey();
}

// ---- small helpers ----

bool Menu::IsActive(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }

void Menu::SetObjectActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

void Menu::SetObjectActive(const engine::Ref<MenuButton>& button, bool active) {
  if (button) button->gameObject()->SetActive(active);
}

// Gives back the screen's group, adding one when it is missing; `screen` must not be null.
engine::CanvasGroup* Menu::GroupOf(engine::GameObject* screen) {
  if (auto* group = screen->GetComponent<engine::CanvasGroup>()) return group;
  // Without its group a screen could neither fade nor refuse presses while it moves.
  engine::Log::ErrorOnce("Menu.group." + screen->GetPath(),
                         "Menu: " + screen->GetPath() + ": a screen needs a CanvasGroup; one was added");
  return screen->AddComponent<engine::CanvasGroup>();
}

// ---- screens ----

void Menu::ShowScreen(engine::GameObject* screen, float delay) {
  if (!screen) return;
  // The routine's first step runs inside StartCoroutine, while cor_ShowScreen still holds the
  // show started before this one: that is the one a show over a moving screen stops.
  engine::RoutineHandle started = StartCoroutine(ShowScreen_Coroutine(engine::Ref<engine::GameObject>(screen), delay));
  cor_ShowScreen = started;
}

void Menu::HideScreen(engine::GameObject* screen, float delay) {
  if (!screen) return;
  engine::RoutineHandle started = StartCoroutine(HideScreen_Coroutine(engine::Ref<engine::GameObject>(screen), delay));
  cor_HideScreen = started;
}

// Fades a screen in over a quarter second while it shrinks from 1.5 times its scale to its own.
// The screen is active at once but stays at alpha 0 through the delay, when p is negative and
// clamps to 0. Halfway, at p = 0.5, alpha is 0.5 and the scale factor 1.25. Presses are accepted
// again only after the last step.
engine::Routine Menu::ShowScreen_Coroutine(engine::Ref<engine::GameObject> screen, float delay) {
  const float start = engine::Time::unscaledTime() + delay;
  engine::CanvasGroup* group = GroupOf(screen.get());
  // A group that refuses presses is taken as one still being animated, so the show in progress is
  // stopped before this one takes over.
  if (!group->interactable && !group->blocksRaycasts) StopCoroutine(cor_ShowScreen);
  group->alpha = 0;
  group->interactable = false;
  group->blocksRaycasts = false;
  screen->SetActive(true);
  const Vector3 s0 = screen->transform()->localScale();
  escLocked = true;
  for (;;) {
    if (!screen) co_return;
    // Set on each pass, because another animation that ends meanwhile clears the flag they share.
    escLocked = true;
    const float p = (engine::Time::unscaledTime() - start) * 4;
    const float a = Clamp01(p);
    group->alpha = a;
    screen->transform()->SetLocalScale(s0 * (1.5f - 0.5f * a));
    if (p > 1) break;
    co_await engine::NextFrame{};
  }
  screen->transform()->SetLocalScale(s0);
  group->interactable = true;
  group->blocksRaycasts = true;
  escLocked = false;
}

// Mirror of the show: alpha falls to 0 and the scale grows to 1.5 times over a quarter second,
// with presses refused from the first step. The screen stays active until the end, so IsActive
// still reports a screen that is on its way out.
engine::Routine Menu::HideScreen_Coroutine(engine::Ref<engine::GameObject> screen, float delay) {
  const float start = engine::Time::unscaledTime() + delay;
  engine::CanvasGroup* group = GroupOf(screen.get());
  if (!group->interactable && !group->blocksRaycasts) StopCoroutine(cor_HideScreen);
  group->interactable = false;
  group->blocksRaycasts = false;
  const Vector3 s0 = screen->transform()->localScale();
  escLocked = true;
  for (;;) {
    if (!screen) co_return;
    escLocked = true;
    const float p = (engine::Time::unscaledTime() - start) * 4;
    const float a = Clamp01(p);
    group->alpha = 1 - a;
    screen->transform()->SetLocalScale(s0 * (1 + 0.5f * a));
    if (p > 1) break;
    co_await engine::NextFrame{};
  }
  // Left ready to be shown again.
  group->alpha = 1;
  group->interactable = true;
  group->blocksRaycasts = true;
  screen->transform()->SetLocalScale(s0);
  screen->SetActive(false);
  escLocked = false;
}

// A new switch stops the one still waiting. Storing the handle after StartCoroutine returns is in
// time, because the routine waits half a second before it resets that handle.
void Menu::SwitchScreenWithFader(engine::GameObject* screen) {
  StopCoroutine(cor_SwitchScreen);
  cor_SwitchScreen = StartCoroutine(SwitchScreen_Coroutine(engine::Ref<engine::GameObject>(screen)));
}

// Covers the picture, swaps the screens while it is covered, then uncovers it. The fades run as
// routines of their own, so the wait here has to match the fade-in's half second. A null target
// leaves all four screens and the menu scene off.
engine::Routine Menu::SwitchScreen_Coroutine(engine::Ref<engine::GameObject> screen) {
  StartCoroutine(ScreenFadeIn_Coroutine(0.5f, 0));
  co_await engine::WaitForSecondsRealtime(0.5f);
  engine::GameObject* target = screen.get();
  for (const engine::Ref<engine::GameObject>* s : {&scr_Finish, &scr_Game, &scr_Levels, &scr_Main})
    SetObjectActive(*s, target && s->get() == target);
  SetObjectActive(menuScene, target && scr_Main.get() == target);
  StartCoroutine(ScreenFadeOut_Coroutine(0.5f, 0));
  cor_SwitchScreen.Reset();
}

void Menu::ShowLevelsScreen() {
  HideScreen(scr_Main.get(), 0);
  StartCoroutine(MenuCamera_Coroutine(kLevelsCameraPosition, scr_Levels));
}

void Menu::ShowMainScreen() {
  if (IsActive(scr_Levels)) HideScreen(scr_Levels.get(), 0);
  if (IsActive(scr_Settings)) HideScreen(scr_Settings.get(), 0);
  StartCoroutine(MenuCamera_Coroutine(kMainCameraPosition, scr_Main));
}

// Moves the camera over half a second and shows `half` once a quarter second has passed. A single
// long frame still shows the screen, because the test for it comes before the test that ends the
// loop.
engine::Routine Menu::MenuCamera_Coroutine(Vector3 target, engine::Ref<engine::GameObject> half) {
  engine::Camera* camera = engine::Camera::main();
  const float t0 = engine::Time::time();
  const Vector3 p0 = camera ? camera->transform()->position() : target;
  escLocked = true;
  bool halfShown = false;
  for (;;) {
    const float u = (engine::Time::time() - t0) * 2;
    const float e = Clamp01(Ease::InOutCubic(u));
    camera = engine::Camera::main();
    if (camera) camera->transform()->SetPosition(p0 + (target - p0) * e);
    if (!halfShown && u > 0.5f) {
      halfShown = true;
      ShowScreen(half.get(), 0);
    }
    if (u > 1) break;
    co_await engine::NextFrame{};
  }
  if (camera) camera->transform()->SetPosition(target);
  escLocked = false;
}

void Menu::SetCameraPosition(Vector3 position) { StartCoroutine(CameraMove_Coroutine(position)); }

// The same move without a screen to show, in a third of a second; it leaves escLocked alone, so it
// does not hold back the Escape key.
engine::Routine Menu::CameraMove_Coroutine(Vector3 target) {
  engine::Camera* camera = engine::Camera::main();
  const float t0 = engine::Time::time();
  const Vector3 p0 = camera ? camera->transform()->position() : target;
  for (;;) {
    const float u = (engine::Time::time() - t0) * 3;
    const float e = Clamp01(Ease::InOutCubic(u));
    camera = engine::Camera::main();
    if (camera) camera->transform()->SetPosition(p0 + (target - p0) * e);
    if (u > 1) break;
    co_await engine::NextFrame{};
  }
  if (camera) camera->transform()->SetPosition(target);
}

void Menu::ToMainMenu() {
  StopCoroutine(cor_ToMainMenu);
  StopCoroutine(cor_ShowStars);
  // A finish screen still running would show the game-complete screen over the menu.
  StopCoroutine(cor_ShowFinish);
  cor_ToMainMenu = StartCoroutine(ToMainMenu_Coroutine());
}

// Covers the picture, then takes the level down behind the fader and brings the menu back.
// Everything after the wait runs in one step, so no frame is drawn with half of it done.
engine::Routine Menu::ToMainMenu_Coroutine() {
  if (Button_Solve::main) Button_Solve::main->HideButton();
  if (MusicPlayer* music = MusicPlayer::main.get()) {
    music->mainVolume = 0.4f;
    music->SwitchClip(music->clip_Menu, 1);
  }
  StartCoroutine(ScreenFadeIn_Coroutine(0.5f, 0));
  co_await engine::WaitForSeconds(0.5f);

  if (Level* level = Level::current.get()) level->Destroy();
  Player::collection.clear();
  ClearEffectorButtons();
  if (GameController* gc = GameController::main.get()) gc->ClearTrail();
  // Only the first instruction's parent is switched off; this covers the others just when they
  // share that parent.
  if (!instructions.empty() && instructions[0])
    if (engine::Transform* overlay = instructions[0]->transform()->parent()) overlay->gameObject()->SetActive(false);
  engine::SceneManager& scenes = engine::Engine::Get().scenes();
  if (GameController* gc = GameController::main.get()) {
    // The main scene is made active before the unload, so that the level scene is not the active
    // one when it goes. The scene reference and the physics pointer are dropped right after, as
    // they would refer to a scene on its way out.
    if (gc->mainScene) scenes.SetActiveScene(gc->mainScene.get());
    if (engine::Scene* scene = gc->levelScene.get(); scene && scene->isLoaded()) scenes.UnloadSceneAsync(scene);
    gc->levelScene.Reset();
    gc->levelPhysicsScene = nullptr;
  }
  SetObjectActive(scr_Finish, false);
  SetObjectActive(scr_Game, false);
  SetObjectActive(scr_GameComplete, false);
  SetObjectActive(scr_Main, true);
  SetObjectActive(menuScene, true);
  StartCoroutine(ScreenFadeOut_Coroutine(0.5f, 0));
  cor_ToMainMenu.Reset();
  Globals::gameState = State::menu;
}

void Menu::ResetGameButtons() {
  SetObjectActive(scr_Finish, false);
  SetObjectActive(scr_Levels, false);
  SetObjectActive(scr_Game, true);
  SetObjectActive(mBtn_StartGame, true);
  SetObjectActive(tapAnywhere, false);
}

void Menu::OpenURL(std::string url) { engine::Device::OpenURL(url); }

void Menu::QuitGame() { engine::Application::Quit(0); }

// Escape steps back one screen: main and exit swap, levels goes to main, and the game or
// game-complete screen leads to the main menu.
void Menu::EscapeKey() {
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape) || escLocked) return;
  // An open popup takes the key (whichever of the two runs first this frame).
  if (UI_LabelEasing::IsAnyLabelShowed(true) || UI_LabelEasing::escPressed) return;
  // The else matters: ShowScreen activates its screen at once, so a separate test for the exit
  // screen would see the one just opened and reverse the move in the same key press.
  if (IsActive(scr_Main)) {
    HideScreen(scr_Main.get(), 0);
    ShowScreen(scr_Exit.get(), 0.05f);
  } else if (IsActive(scr_Exit)) {
    HideScreen(scr_Exit.get(), 0);
    ShowScreen(scr_Main.get(), 0.05f);
  }
  if (IsActive(scr_Levels)) {
    HideScreen(scr_Levels.get(), 0);
    ShowScreen(scr_Main.get(), 0.05f);
  }
  if (IsActive(scr_Game) || IsActive(scr_GameComplete)) ToMainMenu();
}

void Menu::ApplyAspectScale() {
  // Before the first frame, and again whenever the window changes the canvas's size (a window
  // resized or made fullscreen would otherwise keep the layout of the old size).
  engine::RectTransform* canvas = Globals::rt_Canvas.get();
  engine::CanvasScaler* scaler = Globals::canvasScaler.get();
  if (!canvas || !scaler) return;
  const engine::Rect r = canvas->rect();
  const float W = r.width, H = r.height, R = scaler->referenceResolution.x;
  // A canvas without a size cannot be fitted; leaving aspectAppliedFor_ untouched lets a later
  // call try again.
  if (W <= 0 || H <= 0 || R <= 0) return;
  if (aspectAppliedFor_ == Vector2(W, H)) return;
  aspectAppliedFor_ = {W, H};
  // Each screen keeps the reference layout at the reference size against the window's shorter
  // side: R x Ry units shown as large as fits. A window narrower than the reference gets the
  // designed shape, centred on the level's designed view, which the camera keeps whole there
  // (bars above and below); a wider one stretches the screen sideways to its edges at the
  // height's scale, so the controls never grow over the level however wide the window is.
  const float Ry = scaler->referenceResolution.y;
  // With a reference of 1000 x 500, a 500 x 500 canvas gives k = min(0.5, 1) = 0.5 and high =
  // min(1000, 500) = 500; a 2000 x 500 canvas gives k = 1 and the same high. A reference without a
  // height falls back to the width's scale alone.
  const float k = Ry > 0 ? std::min(W / R, H / Ry) : W / R;
  const float high = Ry > 0 ? std::min(H / k, Ry) : H / k;
  for (const auto& rt : scrTransformsForAspectScale) {
    if (!rt) continue;
    const Vector3 scale = rt->localScale();
    rt->SetLocalScale({k, k, scale.z});
    // For a rect anchored to the whole canvas the size delta is the difference from the canvas
    // size: a width of W / k, scaled by k, spans W again. In the 500 x 500 case that is 1000 - 500
    // = 500 extra width and no extra height.
    rt->SetSizeDelta({W / k - W, high - H});
  }
}

// ---- the fader ----

void Menu::SetFaderSlide(float slide) {
  if (img_Fader && img_Fader->material) img_Fader->material->SetFloat("_Slide", slide);
}

engine::Routine Menu::ScreenFadeIn_Coroutine(float duration, float delay) {
  engine::Ref<Menu> self(this);  // the routine may run on another component's runner
  if (delay > 0) co_await engine::WaitForSecondsRealtime(delay);
  // The menu may have been destroyed during the wait, so no member is touched before this check.
  if (!self) co_return;
  const float start = engine::Time::unscaledTime();
  if (img_Fader) {
    img_Fader->gameObject()->SetActive(true);
    if (img_Fader->material) img_Fader->material->SetFloat("_Slider", 0);
  }
  escLocked = true;
  for (;;) {
    // A duration of 0 or less counts as finished: the ratio is 2, so the slide goes straight to 1
    // and the loop ends in its first pass.
    const float ratio = duration > 0 ? (engine::Time::unscaledTime() - start) / duration : 2.0f;
    SetFaderSlide(Clamp01(ratio));
    if (ratio > 1) break;
    co_await engine::NextFrame{};
    if (!self) co_return;
  }
  escLocked = false;
}

// Uncovers the picture, then sets the slide back to 1 and switches the fader object off in the
// same step, so the covered state is not drawn again.
engine::Routine Menu::ScreenFadeOut_Coroutine(float duration, float delay) {
  engine::Ref<Menu> self(this);
  if (delay > 0) co_await engine::WaitForSecondsRealtime(delay);
  if (!self) co_return;
  const float start = engine::Time::unscaledTime();
  if (img_Fader) img_Fader->gameObject()->SetActive(true);
  SetFaderSlide(1);
  escLocked = true;
  for (;;) {
    const float ratio = duration > 0 ? (engine::Time::unscaledTime() - start) / duration : 2.0f;
    if (ratio > 1) break;
    SetFaderSlide(1 + Clamp01(ratio));
    co_await engine::NextFrame{};
    if (!self) co_return;
  }
  SetFaderSlide(1);
  if (img_Fader) img_Fader->gameObject()->SetActive(false);
  escLocked = false;
}

// ---- level select ----

void Menu::UpdateLevelButtons() {
  bool anyRun = false;
  for (size_t i = 0; i < levelButtons.size(); ++i) {
    LevelButton* button = levelButtons[i].get();
    if (!button) continue;
    const LevelScores* s = progressData.Scores(static_cast<int>(i));
    const LevelScores none;
    const LevelScores& scores = s ? *s : none;
    int earned = 0;
    const bool flags[3] = {scores.starBig, scores.starNormal, scores.starSecret};
    // Flags pair with the tile's stars by index, and the k < 3 bound keeps a tile with more stars
    // from reading past them.
    for (size_t k = 0; k < button->stars.size() && k < 3; ++k) earned += button->stars[k].SetState(flags[k]);
    button->starsNum = earned;
    // A tile opens when the level before it has a star; while some slots are still empty the
    // level before is the last one that exists, and a tile without a level stays locked.
    const int id = static_cast<int>(i);
    const int before = Data::PreviousExistingLevel(id);
    const LevelButton* previous = before >= 1 && static_cast<size_t>(before) < levelButtons.size()
                                      ? levelButtons[static_cast<size_t>(before)].get()
                                      : nullptr;
    // Slots 0 and 1 need only a template. If level 3 follows an empty slot 2, `before` is 1 and
    // the stars of tile 1 decide; a missing earlier tile does not lock this one.
    button->SetLock(!Data::LevelTemplate(id) || (id >= 2 && previous && previous->starsNum == 0));
    const bool hasRun = BestRunFile::All().contains(id);
    button->ShowBestRun(hasRun);
    anyRun = anyRun || (hasRun && !button->locked);
  }
  SetObjectActive(txt_BestRunHint, anyRun);
}

// ---- finish screen ----

void Menu::ShowFinishScreen() {
  SetObjectActive(scr_Finish, true);
  StopCoroutine(cor_ShowFinish);
  // The routine's first step runs inside StartCoroutine, so the panels are parked at their
  // starting places before the newly active screen is drawn.
  cor_ShowFinish = StartCoroutine(ShowFinishScreen_Coroutine(0.3f));
}

namespace {
// Also sets the colour to white, so it suits only pictures whose tint is not needed.
void SetAlpha(engine::Graphic* graphic, float alpha) {
  if (graphic) graphic->color = engine::Color(1, 1, 1, alpha);
}
void SetAnchoredY(engine::RectTransform* rt, float y) {
  if (rt) rt->SetAnchoredPosition({rt->anchoredPosition().x, y});
}
}  // namespace

// Plays the finish sequence: parks everything at its start, then hands each frame's time to
// FinishScreenFrame until 4.6 s, past the last movement, which ends at 4 s. The time starts
// negative by `delay`, and the clamps hold the starting positions meanwhile. After the highest
// slot the game-complete screen takes over.
engine::Routine Menu::ShowFinishScreen_Coroutine(float delay) {
  const Level* level = Level::current.get();
  finishLevelId_ = level ? level->id : 0;
  const LevelScores* s = progressData.Scores(finishLevelId_);
  finishStarredNormal_ = s && s->starNormal;
  finishStarredSecret_ = s && s->starSecret;
  finishStarsStarted_ = false;
  const float start = engine::Time::time() + delay;

  if (img_Finish_TintBackground) img_Finish_TintBackground->color.a = 0;
  SetAlpha(finish_Star1.get(), 0);
  // A star about to pop starts at alpha 0. One earned earlier but missed in this run has no pop
  // coming, so it has to be visible from the start.
  SetAlpha(finish_Star2.get(), FinishStarList::ShownAtOnce(finishStarredNormal_, Star::countNormal == Star::countNormalTaken) ? 1.0f : 0.0f);
  SetAlpha(finish_Star3.get(), FinishStarList::ShownAtOnce(finishStarredSecret_, Star::countSecret == Star::countSecretTaken) ? 1.0f : 0.0f);
  const float x = rt_Finish_InfoContainer ? rt_Finish_InfoContainer->anchoredPosition().x : 0.0f;
  if (img_Finish_MainBackground)
    if (engine::RectTransform* rt = img_Finish_MainBackground->rectTransform()) rt->SetAnchoredPosition({x, 0});
  if (rt_Finish_InfoContainer) rt_Finish_InfoContainer->SetAnchoredPosition({x, 690});
  if (rt_Finish_StarsContainer) rt_Finish_StarsContainer->SetAnchoredPosition({x, 620});
  if (rt_Finish_ButtonsContainer) rt_Finish_ButtonsContainer->SetAnchoredPosition({x, -620});
  ShowFinishNextOrLastLevel();

  for (;;) {
    const float t = engine::Time::time() - start;
    FinishScreenFrame(t);
    if (t >= 4.6f) break;
    co_await engine::NextFrame{};
  }
  const int slots = Data::SlotCount();
  if (finishLevelId_ == slots - 1) {
    HideScreen(scr_Finish.get(), 0);
    ShowScreen(scr_GameComplete.get(), 0.05f);
  }
  cor_ShowFinish.Reset();
}

void Menu::ShowFinishNextOrLastLevel() {
  // While later slots are still empty, the last level there is says so instead of offering a
  // "Next" that leads nowhere. The highest slot's finish says neither: the game-complete screen
  // follows it, and its button row stays parked low, where the line would still show.
  const bool more = Data::NextExistingLevel(finishLevelId_) != 0;
  const bool lastSlot = finishLevelId_ == Data::SlotCount() - 1;  // no +1: the id may be any int
  SetObjectActive(mBtn_Finish_Next, more);
  if (txt_Finish_LastLevel) txt_Finish_LastLevel->gameObject()->SetActive(!more && !lastSlot);
}

// Places the moving panels from t alone, so an uneven frame rate skips steps but not end
// positions. In seconds: tint until 0.2, panel opening until 0.5, stars dropping from 620 to 0
// until 1, info from 690 to 238 between 0.5 and 1, buttons from -620 to -300 between 3.5 and 4.
void Menu::FinishScreenFrame(float t) {
  if (img_Finish_TintBackground) img_Finish_TintBackground->color.a = 0.447f * Clamp01(5 * t);
  if (img_Finish_MainBackground) {
    engine::Transform* panel = img_Finish_MainBackground->transform();
    const Vector3 scale = panel->localScale();
    panel->SetLocalScale({scale.x, Clamp01(2 * t), scale.z});
  }
  SetAnchoredY(rt_Finish_StarsContainer.get(), 620 - 620 * Ease::OutBounce(Clamp01(t)));
  SetAnchoredY(rt_Finish_InfoContainer.get(), 690 - 452 * Ease::OutQuad(Clamp01((t - 0.5f) * 2)));
  // The flag keeps this to one start per showing; without it each later frame would stop and
  // restart the pops.
  if (!finishStarsStarted_ && t > 0.8f) {
    finishStarsStarted_ = true;
    StopCoroutine(cor_ShowStars);
    cor_ShowStars = StartCoroutine(AnimateStars_Coroutine(0));
  }
  const int slots = Data::SlotCount();
  if (finishLevelId_ < slots - 1)
    SetAnchoredY(rt_Finish_ButtonsContainer.get(), -620 + 320 * Clamp01(Ease::OutCubic((t - 3.5f) * 2)));
}

// Pops the stars one after another on its own clock. Each takes half a second at speed 2: the star
// with offset 0.7 has c = 0.5 at 0.95 s, plays its clip just after 0.9 s and reaches its final
// size at 1.2 s.
engine::Routine Menu::AnimateStars_Coroutine(float delay) {
  const float start = engine::Time::time() + delay;
  const std::vector<FinishStarList::Entry> list =
      FinishStarList::Sequence(Star::countNormal == Star::countNormalTaken, Star::countSecret == Star::countSecretTaken);
  const engine::Ref<engine::Graphic> stars[3] = {finish_Star1, finish_Star2, finish_Star3};
  std::vector<bool> played(list.size(), false);
  const ClipList* clips = Data::FindSound("FinishStar");
  for (;;) {
    const float T = engine::Time::time() - start;
    for (size_t i = 0; i < list.size(); ++i) {
      const FinishStarList::Entry& e = list[i];
      if (!(T > e.offset)) continue;
      const float c = Clamp01((T - e.offset) * FinishStarList::kSpeed);
      if (engine::Graphic* star = stars[e.star].get()) {
        const float p = FinishStarList::PopScale(c);
        const Vector3 scale = star->transform()->localScale();
        star->transform()->SetLocalScale({p, p, scale.z});
        SetAlpha(star, c);
      }
      if (!played[i] && T > e.offset + FinishStarList::kSoundDelay) {
        played[i] = true;
        // A group that is missing or too short costs only the note: the star still pops, and the
        // error is logged once.
        if (clips && e.clip < static_cast<int>(clips->size())) Sound::Play((*clips)[static_cast<size_t>(e.clip)], 3);
        else engine::Log::ErrorOnce("Menu.FinishStar", "Menu: the sound group \"FinishStar\" needs three clips");
      }
    }
    // Sequence puts the big star in the list unconditionally, so back() is valid, and its offsets
    // rise, so the last entry finishes last. The test follows the drawing, which means the final
    // pass has c at 1 for every star.
    if ((T - list.back().offset) * FinishStarList::kSpeed > 1) break;
    co_await engine::NextFrame{};
  }
  cor_ShowStars.Reset();
}

// ---- effector bar ----

void Menu::ClearEffectorButtons() {
  if (engine::Transform* bar = effectorButtons_Container.get())
    for (int i = bar->childCount() - 1; i >= 0; --i) engine::Object::Destroy(bar->GetChild(i)->gameObject());
  effectorButtons.clear();
  effectorButtons_Curve.Clear();
  barKeyOffsets_.clear();
  barContainerVersion_ = 0;
}

// Builds the bar for a level: one copy of the button template per effector, laid out by
// EffectorBarLayout, then lifted, given tooltip places and traced by the curve. The order matters,
// as the tooltips are arranged once the buttons have their final places and the curve is built
// from the lifted offsets.
void Menu::FillEffectorButtons(Level* level) {
  // A level loaded over a standing one would otherwise leave its buttons in the bar.
  ClearEffectorButtons();
  if (!level) return;
  const int n = static_cast<int>(level->effectors.size());
  engine::GameObject* prefab = Data::FindPrefab("Button_Effector");
  if (!effectorButtons_Container)
    engine::Log::Error("Menu: effectorButtons_Container is not set; the effector bar has nowhere to go");
  float w = 0;
  for (int i = 0; i < n && prefab && effectorButtons_Container; ++i) {
    const EffectorElement& entry = level->effectors[static_cast<size_t>(i)];
    const int kind = static_cast<int>(entry.effector);
    if (kind < 0 || kind >= Effector::kTypeCount)
      engine::Log::Error("Menu: " + level->gameObject()->name + ": effectors[" + std::to_string(i) +
                         "]: unknown effector kind " + std::to_string(kind) + "; its button hands out nothing");
    engine::GameObject* copy = engine::Instantiate(prefab, effectorButtons_Container.get());
    ButtonEffector* button = copy ? copy->GetComponent<ButtonEffector>() : nullptr;
    if (!button) {
      engine::Log::Error("Menu: the template \"Button_Effector\" has no ButtonEffector");
      if (copy) engine::Object::DestroyImmediate(copy);
      break;
    }
    effectorButtons.emplace_back(button);
    button->SetType(entry.effector);
    button->SetCount(entry.count);
    engine::RectTransform* rt = dynamic_cast<engine::RectTransform*>(button->transform());
    w = rt ? rt->rect().width : 0.0f;
    const float h = rt ? rt->rect().height : 0.0f;
    const Vector2 at = EffectorBarLayout::ButtonPosition(i, n, w);
    button->transform()->SetLocalPosition({at.x, at.y, button->transform()->localPosition().z});
    // The key sits a button's height above its position: at (320, -30) with a height of 100 it
    // becomes (320, 70).
    barKeyOffsets_.push_back({at.x, at.y + h});
    if (engine::Text* tooltip = button->txt_Tooltip.get()) {
      const Vector3 p = tooltip->transform()->localPosition();
      tooltip->transform()->SetLocalPosition({p.x, EffectorBarLayout::TooltipY(i, n), p.z});
      const std::string name = Effector::TypeName(entry.effector);
      const auto found = LangStrings::langStr.find("EffectorTooltip_" + name);
      if (found != LangStrings::langStr.end()) tooltip->text = found->second;
      else engine::Log::Error("LangStrings.langStr doesn't contains key: " + name);
    }
    button->RefreshLineTarget();
  }
  LiftBarIntoView();
  TooltipLayout::Arrange(effectorButtons, level);
  if (Globals::settings_Tooltips == 0) level->HideTooltips();
  // Uses the number of buttons really made and the width of the last one: 3 buttons 100 wide put
  // the closing key at 160 * 4 = 640. RebuildEffectorCurve takes that key's value from
  // barClosingValue_, not from the 0 given here.
  barKeyOffsets_.push_back({EffectorBarLayout::ClosingKeyX(static_cast<int>(effectorButtons.size()), w), 0});
  barClosingValue_ = -1;
  RebuildEffectorCurve();
}

// Lifts the buttons that would reach below the bottom of the game screen, keeping 6 units free,
// and moves their curve offsets by the same amount so the curve still follows them.
void Menu::LiftBarIntoView() {
  constexpr float kFloorMargin = 6;  // canvas units between the lowest count and the edge
  engine::Transform* container = effectorButtons_Container.get();
  auto* screen = scr_Game ? dynamic_cast<engine::RectTransform*>(scr_Game->transform()) : nullptr;
  if (!container || !screen) return;
  // Measured in the container's own space, so a screen in the middle of its show animation
  // gives the same answer as one at rest.
  const float floor = container->InverseTransformPoint(screen->GetWorldCorners()[0]).y + kFloorMargin;
  // Each button that would reach below the floor (with its count) is lifted onto it, no more;
  // the others, whose tooltips the level's rocks may crowd, keep their place.
  for (size_t i = 0; i < effectorButtons.size(); ++i) {
    ButtonEffector& button = *effectorButtons[i];
    // Starting at the floor makes `up` 0 for a button already clear of it and positive only for
    // one that reaches lower: a floor of -400 and a lowest corner of -430 give a lift of 30.
    float lowest = floor;
    for (engine::Transform* part : {button.transform(), button.txt_Count ? button.txt_Count->transform() : nullptr})
      if (auto* rt = dynamic_cast<engine::RectTransform*>(part))
        for (const Vector3& corner : rt->GetWorldCorners())
          lowest = std::min(lowest, container->InverseTransformPoint(corner).y);
    const float up = floor - lowest;
    if (up <= 0) continue;
    const Vector3 p = button.transform()->localPosition();
    button.transform()->SetLocalPosition({p.x, p.y + up, p.z});
    button.RefreshLineTarget();
    if (i < barKeyOffsets_.size()) barKeyOffsets_[i].y += up;
  }
}

void Menu::RebuildEffectorCurve() {
  effectorButtons_Curve.Clear();
  engine::Transform* container = effectorButtons_Container.get();
  if (!container || barKeyOffsets_.empty()) return;
  // The keys are screen pixels, the units the drop test compares the pointer in: the
  // container's placement on the canvas (its scale at this window size included) turns the
  // layout offsets into them.
  for (size_t k = 0; k < barKeyOffsets_.size(); ++k) {
    const Vector3 p = container->TransformPoint(Vector3(barKeyOffsets_[k].x, barKeyOffsets_[k].y, 0));
    const bool closing = k + 1 == barKeyOffsets_.size();
    effectorButtons_Curve.AddKey(p.x, closing ? barClosingValue_ : p.y);
  }
  SmoothCurveRuntime(effectorButtons_Curve);
  barContainerVersion_ = container->version();
}

// The keys are in screen pixels while the offsets are in the container's units, so a change of the
// container's placement makes the keys stale even though no button moved within the bar.
void Menu::RefreshEffectorCurve() {
  engine::Transform* container = effectorButtons_Container.get();
  if (!container || barKeyOffsets_.empty() || container->version() == barContainerVersion_) return;
  RebuildEffectorCurve();
  // The window moved the bar against the level: the tooltips find their clear places again.
  TooltipLayout::Arrange(effectorButtons, Level::current.get());
}

void Menu::SmoothCurveRuntime(engine::AnimationCurve& curve) { EffectorBarLayout::SmoothCurve(curve); }

// ---- colour schemes ----

ColorScheme Menu::SchemeOf(int id) const {
  // An id out of range gives a default scheme instead of an error.
  if (id < 0 || id >= static_cast<int>(colorSchemes.size())) return {};
  return colorSchemes[static_cast<size_t>(id)];
}

// Takes 0.1 off the saturation and 0.3 off the brightness, each held at 0 or above, and makes the
// result opaque. A colour with s 0.5 and v 0.9 becomes s 0.4 and v 0.6.
engine::Color Menu::Darken(const engine::Color& color) {
  float h = 0, s = 0, v = 0;
  engine::Color::RGBToHSV(color, h, s, v);
  engine::Color dark = engine::Color::HSVToRGB(h, Clamp01(s - 0.1f), Clamp01(v - 0.3f));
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
  // Two blends writing to the same materials would fight, so the earlier one is stopped; the new
  // one starts from the colours reached so far.
  StopCoroutine(cor_ColorScheme);
  cor_ColorScheme = StartCoroutine(SetColorScheme_Coroutine(scheme));
}

// Blends from the colours now on the first material to the scheme over one second of unscaled
// time. Without a first material to read, start and end are equal. The scheme is taken by value
// because the routine outlives the call that passed it.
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
    const float c = Clamp01(u);
    WriteScheme(engine::Color::LerpUnclamped(fromTop, scheme.gradientTop, c),
                engine::Color::LerpUnclamped(fromBottom, scheme.gradientBottom, c));
    if (u > 1) break;
    co_await engine::NextFrame{};
  }
  cor_ColorScheme.Reset();
}

// ---- progress and settings ----

std::optional<ProgressData> Menu::LoadScores() { return ProgressFile::Load(); }

bool Menu::SaveScores() { return ProgressFile::Save(progressData); }

void Menu::LoadProgress() {
  std::optional<ProgressData> loaded = LoadScores();
  const int slots = Data::SlotCount();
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

// The toggle's stateCounter has to hold the new state before this is called. The number itself
// becomes the volume, so a setting of 0 gives volume 0 and 1 gives 1.
void Menu::ChangeSettingsSound() {
  ReadToggle(mBtn_SettingsSound, Globals::settings_Sound);
  Sound::mainVolume = static_cast<float>(Globals::settings_Sound);
  SaveSettings();
}

void Menu::ChangeSettingsMusic() {
  ReadToggle(mBtn_SettingsMusic, Globals::settings_Music);
  // Mute takes the opposite sense of the setting, hence the negation: a setting of 0 mutes the
  // music.
  if (MusicPlayer::main) MusicPlayer::main->Mute(!Sys::IntToBool(Globals::settings_Music));
  SaveSettings();
}

// Only stores the choice; FillEffectorButtons reads it the next time a bar is filled, and a bar
// already standing is not touched here.
void Menu::ChangeSettingsTooltips() {
  ReadToggle(mBtn_SettingsTooltips, Globals::settings_Tooltips);
  SaveSettings();
}

void Menu::InitSettingsIcons() {
  ShowToggle(mBtn_SettingsSound, Globals::settings_Sound);
  ShowToggle(mBtn_SettingsMusic, Globals::settings_Music);
  ShowToggle(mBtn_SettingsTooltips, Globals::settings_Tooltips);
}

// The three are written together and then saved, so a change to one stores the current values of
// the others as well.
void Menu::SaveSettings() {
  engine::PlayerPrefs::SetInt("Settings_Sound", Globals::settings_Sound);
  engine::PlayerPrefs::SetInt("Settings_Music", Globals::settings_Music);
  engine::PlayerPrefs::SetInt("Settings_Tooltips", Globals::settings_Tooltips);
  engine::PlayerPrefs::Save();
}

}  // namespace game
