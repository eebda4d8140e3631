/*
 * Carries a level from loading to its finish, and replays recorded best runs over the same path.
 * Each attempt is a copy of a level template in a scene of its own: CreateAttempt builds it,
 * FixedUpdate steps its physics, and RestartLevel or DiscardLevelScene takes it away.
 * Globals::gameState is the shared switch: gameLoaded while effectors are placed, gameStarted
 * during a run, finish afterwards. A replay is marked by watch_ and moved on by watchStage_, and
 * its start is aligned by attemptTicks_. The solution reveal fills solved positions from the bar
 * first, then from effectors already placed.
 */
#include "game/core/GameController.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/PlayerPrefs.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/reflect/Instantiate.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/MusicPlayer.h"
#include "game/ball/Player.h"
#include "game/core/Data.h"
#include "game/core/FastForward.h"
#include "game/core/Globals.h"
#include "game/core/Level.h"
#include "game/core/RingTutorial.h"
#include "game/core/Star.h"
#include "game/effectors/ButtonEffector.h"
#include "game/effectors/Bullet.h"
#include "game/effectors/Button_Solve.h"
#include "game/effectors/Effector.h"
#include "game/menus/FinishTime.h"
#include "game/menus/LevelButton.h"
#include "game/menus/Menu.h"
#include "game/scenery/Background.h"
#include "game/services/AdsInitializer.h"
#include "game/services/Anal.h"
#include "game/toolkit/ExtensionMethod.h"
#include "game/widgets/LangStrings.h"
#include "game/widgets/MenuButton.h"
#include "game/world/HingeStone.h"

namespace game {

// The first instance to wake takes this; OnDestroy clears it only for the instance that holds it.
engine::Ref<GameController> GameController::main;

namespace {

engine::SceneManager& Scenes() { return engine::Engine::Get().scenes(); }

// An empty reference is skipped, so callers can pass optional menu objects without a check of
// their own.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

void SetActive(const engine::Ref<MenuButton>& button, bool active) {
  if (button) button->gameObject()->SetActive(active);
}

// The effector bar takes no input during a run.
void SetBarInput(bool on) {
  if (!Menu::main) return;
  for (const engine::Ref<ButtonEffector>& button : Menu::main->effectorButtons)
    if (button && button->mBtn) button->mBtn->SetEnabled(on);
}

// "LevelScene_1.6": the clock time in its shortest decimal form.
std::string SceneNameAt(float time) {
  // The longest float in %g form takes 12 characters, which with the 11 of the prefix and the
  // terminator fits in 32. %g keeps six significant digits, so 1234.567 gives
  // "LevelScene_1234.57".
  char text[32];
  std::snprintf(text, sizeof text, "LevelScene_%g", static_cast<double>(time));
  return text;
}

}  // namespace

// LoadSolve has two overloads, so its address needs the cast to pick the one without arguments;
// the plain name would be ambiguous.
void GameController::Reflect(engine::TypeBuilder<GameController>& t) {
  t.Field("trailContainer", &GameController::trailContainer)
      .Method("QuickPlay", &GameController::QuickPlay)
      .Method("LoadLevelID", &GameController::LoadLevelID)
      .Method("LoadLevelWithLevelButton", &GameController::LoadLevelWithLevelButton)
      .Method("NextLevel", &GameController::NextLevel)
      .Method("StartGame", &GameController::StartGame)
      .Method("StopGame", &GameController::StopGame)
      .Method("RestartLevel", &GameController::RestartLevel)
      .Method("ClearTrail", &GameController::ClearTrail)
      .Method("StopDrawTrail", &GameController::StopDrawTrail)
      .Method("LoadSolve", static_cast<void (GameController::*)()>(&GameController::LoadSolve))
      .Method("LoadSolve_Old", &GameController::LoadSolve_Old)
      .Method("WatchBestRun", &GameController::WatchBestRun)
      .Method("LeaveWatching", &GameController::LeaveWatching);
}

void GameController::ResetStatics() { main.Reset(); }

void GameController::Awake() {
  if (!main) main = this;
  // Remembered because DiscardLevelScene makes this scene active again whenever a level's scene
  // goes.
  mainScene = Scenes().GetActiveScene();
}

void GameController::OnDestroy() {
  // A replay may have changed the time scale and held the fixed ticks. Both belong to the engine
  // and would outlast this object.
  ClearWatching();
  if (main.get() == this) main.Reset();
}

// ---- level ids ----

int GameController::QuickPlayLevelId() {
  // Progress below the last level leads to the level after it: 4 gives 5, and a negative value
  // counts as 0 and gives 1. With all levels done, the level after the last finished one is taken,
  // and finishing the last level offers that same level again.
  int id = Globals::levelProgress <= kLastLevel - 1
               ? std::max(Globals::levelProgress, 0) + 1
               : engine::Mathf::Clamp(Globals::lastFinishedLevel + 1, 1, kLastLevel);
  // Slots may still be empty while the game grows: the first level there is after it, else 1.
  if (!Data::LevelTemplate(id)) id = Data::NextExistingLevel(id - 1);
  if (!Data::LevelTemplate(id)) id = 1;
  // Level 1 itself is not checked here; BeginLoad refuses an id without a template.
  return id;
}

// After the last level the clamp keeps the id at kLastLevel, so that level comes round again. If
// level 5 was finished and slot 6 is empty, the search goes on from 5. The result may still have
// no template, which NextLevel checks.
int GameController::NextLevelId() {
  const int id = engine::Mathf::Clamp(Globals::lastFinishedLevel + 1, 0, kLastLevel);
  if (Data::LevelTemplate(id)) return id;
  return Data::NextExistingLevel(id - 1);
}

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int GameController::RoundSeconds(float seconds) { return static_cast<int>(engine::Mathf::RoundToEven(seconds)); }

// Finishing level 1 raises levelProgress to 1, so a later visit to level 1 is no longer a
// tutorial.
bool GameController::TutorialActive() {
  return Level::current && Level::current->id <= 1 && Globals::levelProgress <= 0;
}

// ---- loading ----

void GameController::QuickPlay() {
  // A replay is dropped before any other load; otherwise WatchUpdate would go on steering with its
  // record.
  ClearWatching();
  const int id = QuickPlayLevelId();
  // The colours change only once the load has been accepted, so a refused id leaves the menu's
  // look as it was.
  if (BeginLoad(id) && Menu::main) Menu::main->SetColorScheme(Menu::main->SchemeOf(id));
}

void GameController::LoadLevelID(int id) {
  ClearWatching();
  if (BeginLoad(id) && Menu::main) Menu::main->SetColorScheme(Menu::main->SchemeOf(id));
}

void GameController::LoadLevelWithLevelButton(LevelButton* button) {
  if (!button) {
    engine::Log::Error("GameController: LoadLevelWithLevelButton was given no level button");
    return;
  }
  ClearWatching();
  BeginLoad(button->id);
}

bool GameController::BeginLoad(int levelID) {
  if (!Data::LevelTemplate(levelID)) {
    // Going ahead would leave the player behind the cover for good.
    engine::Log::Error("GameController: level " + std::to_string(levelID) + " has no template; staying where we are");
    // A cover that is already up is lifted here, since no load will follow to lift it.
    if (Menu::main && Menu::main->img_Fader && Menu::main->img_Fader->gameObject()->activeSelf())
      StartCoroutine(Menu::main->ScreenFadeOut_Coroutine(kFadeTime, 0));
    return false;
  }
  // cor_Load is shared with NextLevel: stopping it first keeps two loads from building levels side
  // by side.
  StopCoroutine(cor_Load);
  cor_Load = StartCoroutine(LoadLevel_Coroutine(levelID));
  return true;
}

engine::Routine GameController::LoadLevel_Coroutine(int levelID) {
  // With no current level, FixedUpdate steps nothing during the fade, and the loop below can tell
  // when the new level has registered itself. The old scene stays until LoadLevel discards it
  // under the cover.
  Level::current.Reset();
  if (Menu::main) Menu::main->StopAllCoroutines();
  if (MusicPlayer::main) MusicPlayer::main->SwitchClip(MusicPlayer::main->clip_Game, 1);
  // The fade is started on this controller, not on the menu, so the StopAllCoroutines above does
  // not concern it.
  if (Menu::main) StartCoroutine(Menu::main->ScreenFadeIn_Coroutine(kFadeTime, 0));
  // The extra tenth of a second lets the fade end before the level is swapped.
  co_await engine::WaitForSeconds(kFadeTime + 0.1f);
  LoadLevel(levelID);
  // Waits at least one frame even when the level is already there, so the cover never lifts in the
  // frame that built it.
  do co_await engine::NextFrame{};
  while (!Level::current);
  if (Menu::main) StartCoroutine(Menu::main->ScreenFadeOut_Coroutine(kFadeTime, 0));
  Globals::gameState = State::gameLoaded;
}

void GameController::NextLevel() {
  // The next level follows the last one finished, not the one standing now.
  const int id = NextLevelId();
  if (!Data::LevelTemplate(id)) {
    engine::Log::Error("GameController: no level follows level " + std::to_string(Globals::lastFinishedLevel) +
                       "; staying where we are");
    return;
  }
  StopCoroutine(cor_Load);
  cor_Load = StartCoroutine(NextLevel_Coroutine(id));
  if (Menu::main) {
    // These two belong to the finish screen being left; stopping them at once keeps them from
    // running on during the fade.
    Menu::main->StopCoroutine(Menu::main->cor_ShowStars);
    Menu::main->StopCoroutine(Menu::main->cor_ShowFinish);
    Menu::main->SetColorScheme(Menu::main->SchemeOf(id));
  }
  if (MusicPlayer::main) MusicPlayer::main->FadeVolume(0.4f, 1);
}

engine::Routine GameController::NextLevel_Coroutine(int levelID) {
  if (Menu::main) {
    Menu::main->StopAllCoroutines();
    StartCoroutine(Menu::main->ScreenFadeIn_Coroutine(kFadeTime, 0));
  }
  co_await engine::WaitForSeconds(kFadeTime + 0.1f);
  // The old level stays in view until the cover is up and is taken down only then.
  if (Level::current) Level::current->Destroy();
  DiscardLevelScene();
  // LoadLevel fills the bar for the new level, so the old buttons go first; the old level's trail
  // goes with them.
  if (Menu::main) Menu::main->ClearEffectorButtons();
  ClearTrail();
  LoadLevel(levelID);
  do co_await engine::NextFrame{};
  while (!Level::current);
  if (Menu::main) StartCoroutine(Menu::main->ScreenFadeOut_Coroutine(kFadeTime, 0));
  Globals::gameState = State::gameLoaded;
}

void GameController::LoadLevel(int levelID) {
  // A level still standing (a load asked for over a running level) goes first, so no scene is
  // left behind.
  if (Level::current) Level::current->Destroy();
  DiscardLevelScene();
  // By now the earlier level is gone, so a failure here leaves no level standing. BeginLoad and
  // NextLevel check the template before they start the coroutine for that reason.
  if (!CreateAttempt(levelID)) return;
  const float now = engine::Time::time();
  // Finish subtracts this from its own time for the analytics event. RestartLevel does not set it
  // again, so the reported seconds cover all attempts since the load.
  levelStartTime = now;
  if (Menu::main) {
    // The bar is filled from Level::current, so this has to come after CreateAttempt.
    Menu::main->FillEffectorButtons(Level::current.get());
    Menu::main->ResetGameButtons();
    SetActive(Menu::main->menuScene, false);
  }
  // The copy is made at the origin, so the camera goes back in front of it, wherever the last
  // level left it.
  if (engine::Camera* camera = engine::Camera::main()) camera->transform()->SetPosition({0, 0, -10});
  // The wait for the solve offer runs from the load. RestartLevel touches neither this timer nor
  // solveUsed_, so stopping a run does not begin the wait again.
  solveButtonTimer = now;
  solveButtonShowed = false;
  ++levelVisit_;
  solveUsed_ = false;
  ShowTutorialAtLoad(levelID);
}

// The copy is made straight in the new scene (rather than made in the main scene and moved):
// its bodies then enter the level's world once, and nothing of it ever meets the main world.
bool GameController::CreateAttempt(int levelID) {
  Level* original = Data::LevelTemplate(levelID);
  if (!original) {
    engine::Log::Error("GameController: level " + std::to_string(levelID) + " has no template");
    return false;
  }
  engine::Scene* scene = Scenes().CreateScene(SceneNameAt(engine::Time::time()));
  levelScene = scene;
  levelPhysicsScene = engine::PhysicsWorld2D::Of(scene);
  // Counts the physics steps of this copy alone. A replay uses it to press Start on the recorded
  // step, so it has to begin at zero with each new scene.
  attemptTicks_ = 0;
  // The new scene must be active before Instantiate, because that is where the copy is made.
  Scenes().SetActiveScene(scene);
  engine::Instantiate(original->gameObject(), engine::Vector3::zero(), 0.0f);
  // The copy is expected to set Level::current while it is instantiated. True is returned either
  // way, so RestartLevel looks at Level::current again itself.
  if (!Level::current) engine::Log::Error("GameController: the copy of level " + std::to_string(levelID) + " made no Level");
  return true;
}

void GameController::DiscardLevelScene() {
  // A second call finds levelScene empty and unloads nothing, so LoadLevel can repeat what
  // NextLevel_Coroutine has already done.
  if (engine::Scene* scene = levelScene.get(); scene && scene->isLoaded()) Scenes().UnloadSceneAsync(scene);
  levelScene.Reset();
  // This is a plain pointer into the scene's physics world, so it is cleared together with the
  // scene and cannot outlive it.
  levelPhysicsScene = nullptr;
  if (mainScene) Scenes().SetActiveScene(mainScene.get());
}

void GameController::ShowTutorialAtLoad(int levelID) const {
  // Narrower than TutorialActive, which also accepts ids below 1 and negative progress.
  const bool firstTime = levelID == 1 && Globals::levelProgress == 0;
  RingTutorial::AtLoad();
  const bool ring = RingTutorial::Active();  // levels 2 and 3 teach the ring
  // Set on every load, so an overlay left open by an earlier level closes when this one teaches
  // nothing.
  SetInstructionsOverlay(firstTime || ring);
  if (!(TutorialActive() || ring) || !Menu::main) return;
  const std::vector<engine::Ref<engine::GameObject>>& hints = Menu::main->instructions;
  // Only hint 0 can show, and only on the first visit to level 1; on a ring level all of these are
  // hidden.
  for (size_t i = 0; i < hints.size(); ++i) SetActive(hints[i], i == 0 && firstTime);
  // Hint 1 points at the first bar button and hint 3 at the Start button: each is placed on its
  // button, then kept there under the overlay.
  const std::vector<engine::Ref<ButtonEffector>>& bar = Menu::main->effectorButtons;
  if (hints.size() > 1 && hints[1] && !bar.empty() && bar[0] && bar[0]->rt) {
    engine::Transform* hint = hints[1]->transform();
    engine::Transform* overlay = hint->parent();
    // Parenting to the button and zeroing the local position puts the hint exactly on it. The
    // second SetParent keeps the world position, so the hint stays there but is shown and hidden
    // with the overlay again.
    hint->SetParent(bar[0]->rt.get(), true);
    hint->SetLocalPosition(engine::Vector3::zero());
    hint->SetParent(overlay, true);
  }
  if (hints.size() > 3 && hints[3] && Menu::main->mBtn_StartGame) {
    engine::Transform* hint = hints[3]->transform();
    engine::Transform* overlay = hint->parent();
    MenuButton& start = *Menu::main->mBtn_StartGame;
    // The cast gives both branches of the choice one type, since rt refers to a derived transform.
    hint->SetParent(start.rt ? static_cast<engine::Transform*>(start.rt.get()) : start.transform(), true);
    hint->SetLocalPosition(engine::Vector3::zero());
    hint->SetParent(overlay, true);
  }
}

// The overlay has no reference of its own: it is the parent of hint 0. Without that hint nothing
// happens.
void GameController::SetInstructionsOverlay(bool visible) const {
  if (!Menu::main || Menu::main->instructions.empty() || !Menu::main->instructions[0]) return;
  if (engine::Transform* overlay = Menu::main->instructions[0]->transform()->parent())
    overlay->gameObject()->SetActive(visible);
}

// ---- the run ----

void GameController::FixedUpdate() {
  if (!Level::current) return;
  // Counted before Simulate, so code that reads the ticks during the step, such as a finish, sees
  // that step included. runTicks_ grows only during a run, attemptTicks_ for as long as the
  // level's scene stands.
  if (Globals::gameState == State::gameStarted) ++runTicks_;
  if (engine::Scene* scene = levelScene.get(); scene && scene->isLoaded()) {
    ++attemptTicks_;
    scene->Simulate(engine::Time::fixedDeltaTime());
  }
}

void GameController::Update() {
  StopTap();
  SolveButtonTimer();
  KeepRunWordsClearOfSign();
  // Runs last: when StopTap has just ended a replay, the stage is already Leaving by the time
  // WatchUpdate looks at it.
  WatchUpdate();
}

void GameController::SolveButtonTimer() {
  // The offer is made once per wait: the flag holds until LoadLevel or LoadSolve clears it and
  // starts the timer again.
  if (solveButtonShowed || engine::Time::time() <= solveButtonTimer + kSolveButtonWait) return;
  if (Globals::gameState != State::gameStarted && Globals::gameState != State::gameLoaded) return;
  // Checked every frame after the wait, so the button appears as soon as a video is ready.
  if (!AdsInitializer::RewardedVideoReady() || !Button_Solve::main) return;
  // Once every position of the solution shows, a video would place nothing: no offer.
  if (!Level::current || std::none_of(Level::current->solvedEffectorPositions.begin(),
                                      Level::current->solvedEffectorPositions.end(),
                                      [](const auto& p) { return !p.isSolved; }))
    return;
  Button_Solve::main->ShowButton();
  solveButtonShowed = true;
}

// "Click anywhere to stop" stands at the top centre, where the solve sign hangs: the words make
// way while the sign shows.
void GameController::KeepRunWordsClearOfSign() const {
  engine::Text* words = Menu::main && Menu::main->tapAnywhere ? Menu::main->tapAnywhere->GetComponent<engine::Text>() : nullptr;
  if (!words) return;
  // Without a solve button there is nothing to make way for, and the words stay on.
  const bool shown = !Button_Solve::main || !Button_Solve::main->inSight();
  // Only the text component is switched. Whether its object is active is decided by the run's own
  // code, and the two do not disturb each other.
  if (words->enabled() != shown) words->SetEnabled(shown);
}

void GameController::StopTap() {
  if (!engine::Input::GetMouseButtonDown(0) || Globals::gameState != State::gameStarted) return;
  if (engine::Time::frameCount() == startFrame_) return;  // the press that pressed Start
  const engine::Vector3 at = engine::Input::mousePosition();
  if (FastForward::main && FastForward::main->Covers({at.x, at.y})) return;  // the speed button's own press
  StopByPlayer();
}

void GameController::StopByPlayer() {
  // A replay is not set up for another try, as a player's run is; it goes back to the menu.
  if (watch_) {
    LeaveWatching();
    return;
  }
  StopGame();
  if (Menu::main) {
    SetActive(Menu::main->tapAnywhere, false);
    SetActive(Menu::main->mBtn_StartGame, true);
  }
}

void GameController::StartGame() {
  for (const engine::Ref<Player>& player : Player::collection) {
    if (!player) continue;
    player->Activate();
    player->StartDrawTrail();
  }
  // Emptied so that StopDrawTrail later reaches only the bullets of this run.
  Bullet::collection = {};
  Effector::DeselectAll();
  if (Level* level = Level::current.get()) {
    for (const engine::Ref<Effector>& effector : level->list_effectorsAdded) {
      if (!effector || effector->type != Effector::Type::Platform) continue;
      const engine::GameObject* solid = effector->gameObject()->FindChild("Collider");
      if (!solid) continue;
      const engine::Transform* at = effector->transform();
      // The solid copy hangs under the level, not under the effector. RestartLevel keeps the
      // effector but destroys the level, so the copy vanishes with the run and none pile up over
      // several starts.
      engine::GameObject* copy = engine::Instantiate(solid, at->position(), at->eulerAngles().z, level->transform());
      copy->SetActive(true);
    }
    for (const engine::Ref<HingeStone>& stone : level->hingeStones)
      if (stone) stone->StartMotor();
  }
  ClearTrail();
  SetBarInput(false);
  runTicks_ = 0;
  // If Start comes after 120 steps of this attempt, 120 is kept, and a replay waits for its own
  // attempt to reach 120 before it starts.
  runStartTick_ = attemptTicks_;
  runPlacement_.clear();
  // The exact positions and angles are taken at the start, because they are what a replay has to
  // restore if this run becomes the best.
  if (Level* level = Level::current.get())
    for (const engine::Ref<Effector>& effector : level->list_effectorsAdded) {
      if (!effector) continue;
      SolvedEffectorPosition at;
      at.type = effector->type;
      at.position = engine::Vector2(effector->transform()->position());
      at.angle = effector->transform()->eulerAngles().z;
      runPlacement_.push_back(at);
    }
  Globals::gameState = State::gameStarted;
  // StopTap compares against this, since the press on Start still counts as down in the same
  // frame.
  startFrame_ = engine::Time::frameCount();
  if (TutorialActive() || RingTutorial::Active()) SetInstructionsOverlay(false);
}

void GameController::StopDrawTrail() {
  for (const engine::Ref<Player>& player : Player::collection)
    if (player) player->StopDrawTrail();
  for (const engine::Ref<Bullet>& bullet : Bullet::collection)
    if (bullet) bullet->StopDrawTrail();
}

void GameController::StopGame() {
  StopDrawTrail();
  SetBarInput(true);
  if (Menu::main) {
    // Off and then on gives the button a fresh activation even if it was active already.
    SetActive(Menu::main->mBtn_BackToMenu, false);
    SetActive(Menu::main->mBtn_BackToMenu, true);
    SetActive(Menu::main->mBtn_StartGame, true);
  }
  RestartLevel();
  // StartGame hid the overlay; the lesson goes on now that effectors can be placed again.
  if (TutorialActive() || RingTutorial::Active()) SetInstructionsOverlay(true);
}

void GameController::RestartLevel() {
  if (Menu::main) {
    Menu::main->ResetGameButtons();
    Menu::main->StopCoroutine(Menu::main->cor_ShowStars);
    Menu::main->StopCoroutine(Menu::main->cor_ShowFinish);
    // The trail is not cleared by a restart, so its button shows as long as there is something to
    // clear.
    SetActive(Menu::main->mBtn_ClearTrail, trailContainer && trailContainer->childCount() > 0);
  }
  if (MusicPlayer::main) MusicPlayer::main->FadeVolume(0.4f, 1);
  Level* old = Level::current.get();
  if (!old) {
    engine::Log::Error("GameController: no level to restart");
    return;
  }
  const int id = old->id;
  // Both lists are copied because the level that owns them is destroyed below.
  const std::vector<engine::Ref<Effector>> kept = old->list_effectorsAdded;
  const std::vector<SolvedEffectorPosition> solved = old->solvedEffectorPositions;
  for (const engine::Ref<Effector>& effector : kept) {
    if (!effector) continue;
    effector->ResetToDefault();
    // Taken out of the level's hierarchy; otherwise destroying the old level would take the
    // player's effectors along.
    effector->transform()->SetParent(nullptr);
  }
  old->Destroy();
  // The old scene is discarded only once the kept effectors have left it: discarding destroys
  // whatever it still holds.
  engine::Scene* oldScene = levelScene.get();
  // CreateAttempt points levelScene at the new scene, which is why the old one was put in a local
  // first.
  if (!CreateAttempt(id)) return;
  Level* level = Level::current.get();
  if (level) {
    // The new copy knows nothing of the player's work. Carrying both lists over keeps the placed
    // effectors and the isSolved marks, so a revealed position is not revealed twice.
    level->list_effectorsAdded = kept;
    level->solvedEffectorPositions = solved;
    for (const engine::Ref<Effector>& effector : kept) {
      if (!effector) continue;
      // Parenting to the container brings the effector into the new scene. Without a container it
      // is moved there as a root object, so that it does not stay in the scene unloaded below.
      if (level->effectorsContainer) effector->transform()->SetParent(level->effectorsContainer.get());
      else Scenes().MoveGameObjectToScene(effector->gameObject(), levelScene.get());
    }
  }
  if (oldScene && oldScene->isLoaded()) Scenes().UnloadSceneAsync(oldScene);
  // Effectors can be placed again. During a running replay, WatchUpdate reads this same state as a
  // run that failed to finish.
  Globals::gameState = State::gameLoaded;
}

void GameController::ClearTrail() {
  // Walks from the last child to the first, so removing one cannot shift the index of those still
  // to come.
  if (trailContainer)
    for (int i = trailContainer->childCount() - 1; i >= 0; --i)
      engine::Object::Destroy(trailContainer->GetChild(i)->gameObject());
  if (Menu::main) SetActive(Menu::main->mBtn_ClearTrail, false);
}

// ---- the finish ----

void GameController::Finish() {
  Level* level = Level::current.get();
  if (!level) {
    engine::Log::Error("GameController: Finish without a current level");
    return;
  }
  const int id = level->id;
  if (watch_) return FinishWatched();  // a replay: neither progress nor record changes
  // The id indexes the saved progress; one outside the slots (a content error, reported at
  // load) must neither crash here nor grow the file.
  const int slots = Data::SlotCount();
  // A level under test in the editor sits in a shipped level's slot: its finish is not that level's.
  const bool saved = id >= 1 && id < slots && !Globals::testingLevel;
  if (!saved && !Globals::testingLevel)
    engine::Log::Error("GameController: level id " + std::to_string(id) + " is outside 1.." +
                       std::to_string(slots - 1) + "; its finish is not saved");
  if (((id == 1 && Globals::levelProgress == 0) || RingTutorial::Active()) && Menu::main)
    for (const auto& hint : Menu::main->instructions) SetActive(hint, false);
  if (saved) {
    // Progress only rises. Finishing level 3 with progress 7 leaves 7, but lastFinishedLevel
    // becomes 3, so NextLevel goes to 4.
    Globals::lastFinishedLevel = id;
    if (Globals::levelProgress < id) Globals::levelProgress = id;
  }
  if (!Globals::testingLevel) {
    Anal::SendFinishLevelEvent(id, RoundSeconds(engine::Time::time() - levelStartTime));
    engine::PlayerPrefs::SetInt("LastFinishedLevel", Globals::lastFinishedLevel);
    engine::PlayerPrefs::Save();
  }
  if (MusicPlayer::main) MusicPlayer::main->FadeVolume(0, 0.8f);
  if (Background::main) Background::main->FadeColors(true);  // the finish screen's buttons fade it back
  // The star counts are read by OfferBestRun and the score flags below, so they are settled first.
  Star::CountStars();
  // Offered before Find is called on the next line, so a run that has just become the best is
  // compared with itself rather than with the record it replaced.
  if (saved) OfferBestRun(id);
  ShowRunTime(saved ? BestRunFile::Find(id) : std::nullopt);
  if (Menu::main) Menu::main->ShowFinishScreen();  // reads the flags before the lines below change them
  if (Menu::main && saved) {
    // Scores are indexed by level id, so level 5 needs six entries; this comes before the result
    // of Scores is dereferenced.
    Menu::main->progressData.ExtendTo(id + 1);
    LevelScores& s = *Menu::main->progressData.Scores(id);
    s.starBig = true;
    // A flag once earned stays, even after a poorer run. A level without any normal stars gets it
    // at once, as 0 equals 0; the secret stars follow the same rule.
    if (!s.starNormal) s.starNormal = Star::countNormalTaken == Star::countNormal;
    if (!s.starSecret) s.starSecret = Star::countSecretTaken == Star::countSecret;
    UpdateFinishCounters();
  }
  if (Button_Solve::main) Button_Solve::main->HideButton();
  if (Menu::main) {
    if (saved) Menu::main->SaveScores();
    Menu::main->UpdateLevelButtons();
    SetActive(Menu::main->scr_Game, false);
  }
  Globals::gameState = State::finish;
}

// ---- the best run ----

void GameController::ShowRunTime(const std::optional<BestRun>& best) const {
  if (!Menu::main || !Menu::main->txt_Finish_Time) return;
  // Works in physics ticks, not seconds. Without a record the second argument is empty.
  Menu::main->txt_Finish_Time->text = FinishTime::Line(runTicks_, best ? std::optional<int>(best->ticks) : std::nullopt);
}

void GameController::OfferBestRun(int id) const {
  BestRun run;
  run.level = id;
  run.bigTaken = Star::countBigTaken;
  run.normalTaken = Star::countNormalTaken;
  run.secretTaken = Star::countSecretTaken;
  // A finish before any counted step is still recorded as one tick.
  run.ticks = std::max(runTicks_, 1);
  run.startTick = runStartTick_;
  run.placement = runPlacement_;
  BestRunFile::Offer(run);
}

void GameController::WatchBestRun(int id) {
  std::optional<BestRun> run = BestRunFile::Find(id);
  if (!run) {
    engine::Log::Error("GameController: level " + std::to_string(id) + " has no best run to watch");
    return;
  }
  // Has to precede the assignment of watch_ below, which it would otherwise wipe.
  ClearWatching();
  if (!BeginLoad(id)) return;
  if (Menu::main) Menu::main->SetColorScheme(Menu::main->SchemeOf(id));
  // Set only after BeginLoad has accepted the level, so a refused load leaves no replay behind.
  watch_ = std::move(run);
  watchStage_ = WatchStage::Loading;
}

void GameController::WatchUpdate() {
  if (!watch_) return;
  switch (watchStage_) {
    case WatchStage::Loading:
      // The state may still be gameLoaded from the previous level, so the level's id and the end
      // of the load coroutine are checked as well.
      if (Globals::gameState == State::gameLoaded && Level::current && Level::current->id == watch_->level &&
          !cor_Load.running())
        PlaceWatched();
      break;
    case WatchStage::Waiting:
      // Left for the menu, or a tap, before the replay's Start.
      if (Globals::gameState != State::gameLoaded || engine::Input::GetMouseButtonDown(0)) {
        LeaveWatching();
      } else if (attemptTicks_ >= *watch_->startTick) {
        // The hold stopped the ticks at the recorded step; without the release the run would start
        // frozen.
        engine::Time::ReleaseFixedTicks();
        StartWatched();
      }
      break;
    case WatchStage::Running:
      // The run was stopped (the ball left the view, the level rebuilt) or left for the menu.
      if (Globals::gameState == State::gameLoaded || Globals::gameState == State::menu) {
        // Only gameLoaded means that the run ended by itself short of the finish. The menu state
        // means it was left, which is no error.
        if (Globals::gameState == State::gameLoaded)
          engine::Log::Error("GameController: the best run of level " + std::to_string(watch_->level) +
                             " did not reach the finish when replayed");
        LeaveWatching();
      }
      break;
    case WatchStage::Leaving:
      // Waits for the menu's own transition to end before the level select is opened over it.
      // watch_ is cleared first, so this happens once.
      if (Globals::gameState == State::menu && !(Menu::main && Menu::main->cor_ToMainMenu.running())) {
        ClearWatching();
        if (Menu::main) Menu::main->ShowLevelsScreen();
      }
      break;
  }
}

// Placed straight from the bar at the kept floats, as the reveal places effectors: a drop with
// the pointer lands only to within a pixel, and a replay must start from the very same placement.
void GameController::PlaceWatched() {
  // An attempt already past the run's start tick is built again, to be met from its first tick.
  if (watch_->startTick && attemptTicks_ > *watch_->startTick) RestartLevel();
  // Looked up only here, because a RestartLevel on the line above replaces the level: with start
  // tick 120, an attempt already at 150 is rebuilt and counts from 0.
  if (!Level::current) return LeaveWatching();
  Level& level = *Level::current;
  int missing = 0;
  // Each position takes an effector from the first bar button of its type that still has one;
  // taking it straight from the bar is what lets the next position find the remaining stock.
  for (const SolvedEffectorPosition& at : watch_->placement) {
    ButtonEffector* button = nullptr;
    if (Menu::main)
      for (const engine::Ref<ButtonEffector>& b : Menu::main->effectorButtons)
        if (b && b->type == at.type && b->count > 0) {
          button = b.get();
          break;
        }
    Effector* effector = button ? button->TakeEffectorForSolve() : nullptr;
    if (!effector) {
      ++missing;
      continue;
    }
    // Unlike PlaceAt, this uses the held depth and leaves isSolve alone, so a replayed effector
    // does not count as part of a revealed solution.
    effector->transform()->SetPosition({at.position.x, at.position.y, Effector::kHeldZ});
    effector->transform()->SetEulerAngles({0, 0, at.angle});
  }
  if (missing > 0)
    engine::Log::Error("GameController: the best run of level " + std::to_string(level.id) + " places " +
                       std::to_string(missing) + " effector(s) the bar does not hand out; replaying without them");
  if (Menu::main) {
    SetActive(Menu::main->mBtn_StartGame, false);
    SetActive(Menu::main->tapAnywhere, true);
    if (Menu::main->txt_LevelName)
      // The level select's badge mark, not words: a worded label runs into the run's words in Russian.
      Menu::main->txt_LevelName->text = "\u25B6 " + LangStrings::GetStr("Level") + " " + std::to_string(watch_->level);
  }
  // Without a recorded tick there is nothing to align with, so the run starts at once.
  if (!watch_->startTick) return StartWatched();  // a record from before start ticks were kept
  SetBarInput(false);
  watchStage_ = WatchStage::Waiting;
  // The hold is set before the clock is sped up, or the faster ticks could run past the recorded
  // start within one frame.
  HoldForWatchedStart();
  // Hurries through the wait for the start tick; StartWatched, LeaveWatching and ClearWatching
  // return to normal speed.
  engine::Time::SetTimeScale(engine::Time::kMaxTimeScale);
}

// The level's props (a barrel settling, a stone swinging) move from the attempt's build on: the
// replay presses Start on the recorded run's tick, so the ticks stop there until the next Update.
void GameController::HoldForWatchedStart() const {
  // Turns the attempt's count into the engine's. With start tick 120, the attempt at 5 and the
  // engine at 1000, 115 ticks remain and the hold is set at 1115. A negative difference is held at
  // 0. Needs startTick to be set.
  const int64_t ahead = *watch_->startTick - attemptTicks_;
  engine::Time::HoldFixedTicksAfter(engine::Time::fixedTickCount() + std::max<int64_t>(ahead, 0));
}

void GameController::StartWatched() {
  // A differing tick is only reported; the replay still runs, though its props may stand elsewhere
  // than in the recorded run.
  if (watch_->startTick && attemptTicks_ != *watch_->startTick)
    engine::Log::Error("GameController: the best run of level " + std::to_string(watch_->level) + " started on tick " +
                       std::to_string(*watch_->startTick) + " and its replay on tick " + std::to_string(attemptTicks_));
  engine::Time::SetTimeScale(1);
  StartGame();
  watchStage_ = WatchStage::Running;
}

// The finished replay stays a moment with its trail laid, then goes back to the level select.
void GameController::FinishWatched() {
  StopDrawTrail();
  Globals::gameState = State::finish;
  if (Menu::main) SetActive(Menu::main->tapAnywhere, false);
  if (MusicPlayer::main) MusicPlayer::main->FadeVolume(0.4f, 1);
  // watch_ stays set while leaving, because WatchUpdate needs it to open the level select once the
  // menu is reached.
  watchStage_ = WatchStage::Leaving;
  StopCoroutine(cor_LeaveWatching);
  cor_LeaveWatching = StartCoroutine(LeaveWatching_Coroutine(kWatchedFinishHold));
}

void GameController::LeaveWatching() {
  if (!watch_) return;
  // Without this, leaving during the wait would keep the fixed ticks held for the menu and the
  // next level.
  engine::Time::ReleaseFixedTicks();
  // Only the waiting stage raised the time scale here, so in other stages it is left as it is.
  if (watchStage_ == WatchStage::Waiting) engine::Time::SetTimeScale(1);
  StopDrawTrail();
  watchStage_ = WatchStage::Leaving;
  StopCoroutine(cor_LeaveWatching);
  cor_LeaveWatching = StartCoroutine(LeaveWatching_Coroutine(0));
}

engine::Routine GameController::LeaveWatching_Coroutine(float delay) {
  if (delay > 0) co_await engine::WaitForSeconds(delay);
  // Checked after the delay: a player who has reached the menu meanwhile is not sent there again.
  if (Menu::main && Globals::gameState != State::menu) Menu::main->ToMainMenu();
}

void GameController::ClearWatching() {
  if (waitingForWatchedStart()) engine::Time::SetTimeScale(1);
  // Done while watch_ still tells that a replay was on. The stage keeps its old value after the
  // reset, so watchStage_ means something only while watch_ is set.
  if (watch_) engine::Time::ReleaseFixedTicks();
  watch_.reset();
  StopCoroutine(cor_LeaveWatching);
}

// ---- the solution reveal ----

namespace {

// One candidate for a solved position: a bar button (one slot per effector it still holds) or
// an effector the player placed.
struct SolveCandidate {
  // At most one of the two is set. Both null marks a slot that is used up or only pads the pool.
  ButtonEffector* button = nullptr;
  Effector* effector = nullptr;
  bool empty() const { return !button && !effector; }
  // Not to be called on an empty candidate, as it would go through a null effector.
  Effector::Type type() const { return button ? button->type : effector->type; }
};

// Bar stock comes before placed effectors, so the search from the front moves a placed one only
// when the bar has none of that type. Three open positions with two candidates leave one empty
// slot at the end; with five candidates the last two are cut.
std::vector<SolveCandidate> SolveCandidates(const Level& level, size_t slots) {
  std::vector<SolveCandidate> pool;
  if (Menu::main)
    for (const engine::Ref<ButtonEffector>& button : Menu::main->effectorButtons)
      if (button)
        for (int i = 0; i < button->count; ++i) pool.push_back({button.get(), nullptr});
  for (const engine::Ref<Effector>& effector : level.list_effectorsAdded)
    if (effector && !effector->isSolve) pool.push_back({nullptr, effector.get()});
  // The pool has one slot per open position; a level whose solution lists fewer positions than
  // it hands out leaves the extra candidates out.
  pool.resize(slots);
  return pool;
}

void PlaceAt(Effector& effector, const SolvedEffectorPosition& at) {
  effector.transform()->SetPosition({at.position.x, at.position.y, 0});
  effector.transform()->SetEulerAngles({0, 0, at.angle});
  // Keeps this effector out of later candidate pools, so the next reveal does not move it away
  // from its solved place.
  effector.isSolve = true;
}

}  // namespace

// One reveal covers up to two positions.
void GameController::LoadSolve() { LoadSolve(2); }

void GameController::LoadSolve(int count) {
  Level* level = Level::current.get();
  if (!level) {
    engine::Log::Error("GameController: LoadSolve without a current level");
    return;
  }
  std::vector<int> open;
  for (size_t i = 0; i < level->solvedEffectorPositions.size(); ++i)
    if (!level->solvedEffectorPositions[i].isSolved) open.push_back(static_cast<int>(i));
  std::vector<SolveCandidate> pool = SolveCandidates(*level, open.size());
  // Shuffled so that the positions revealed are a random choice; open holds indices, so the
  // level's own list keeps its order.
  ExtensionMethod::Shuffle(open);
  int n = std::min(count, static_cast<int>(open.size()));
  // n falls on every pass, including one where no candidate has the right type.
  for (size_t k = 0; k < open.size() && n > 0; ++k, --n) {
    SolvedEffectorPosition& at = level->solvedEffectorPositions[static_cast<size_t>(open[k])];
    const auto slot = std::find_if(pool.begin(), pool.end(),
                                   [&](const SolveCandidate& c) { return !c.empty() && c.type() == at.type; });
    if (slot == pool.end()) continue;
    // The slot is emptied on the next line whether or not an effector came out, so one candidate
    // never serves two positions.
    Effector* effector = slot->button ? slot->button->TakeEffectorForSolve() : slot->effector;
    *slot = {};
    if (!effector) continue;
    PlaceAt(*effector, at);
    effector->solvedEffectorPosition = open[k];
    // The mark is set in the level's own list, which RestartLevel carries into the next attempt.
    at.isSolved = true;
    solveUsed_ = true;
  }
  Effector::DeselectAll();
  // The wait for the next offer starts again from this reveal.
  solveButtonTimer = engine::Time::time();
  solveButtonShowed = false;
  if (TutorialActive() && Menu::main) {
    const std::vector<engine::Ref<engine::GameObject>>& hints = Menu::main->instructions;
    // Of the first three hints only the third stays; a fourth, on the Start button, is left as it
    // is.
    for (size_t i = 0; i < hints.size() && i < 3; ++i) SetActive(hints[i], i == 2);
  }
  RingTutorial::OnSolve();
}

void GameController::LoadSolve_Old() {
  Level* level = Level::current.get();
  if (!level) {
    engine::Log::Error("GameController: LoadSolve_Old without a current level");
    return;
  }
  // Goes through every position in list order, whatever its isSolved mark, and leaves both that
  // mark and the offer timer unchanged. The bar is tried first, then a placed effector that is not
  // yet part of the solution.
  for (const SolvedEffectorPosition& at : level->solvedEffectorPositions) {
    Effector* effector = nullptr;
    if (Menu::main)
      for (const engine::Ref<ButtonEffector>& button : Menu::main->effectorButtons)
        if (button && button->type == at.type && button->count >= 1) {
          effector = button->TakeEffectorForSolve();
          break;
        }
    if (!effector)
      for (const engine::Ref<Effector>& placed : level->list_effectorsAdded)
        if (placed && placed->type == at.type && !placed->isSolve) {
          effector = placed.get();
          break;
        }
    if (effector) PlaceAt(*effector, at);
  }
}

// Expects a menu, a current level and a score entry for it; Finish calls this only after making
// sure of them.
void GameController::UpdateFinishCounters() const {
  Menu& menu = *Menu::main;
  const LevelScores& s = *menu.progressData.Scores(Level::current->id);
  auto count = [](int taken, int total) { return std::to_string(taken) + "/" + std::to_string(total); };
  // Big stars show this run's count, while the two below show a full count once their flag is
  // earned: with all three secret stars taken earlier, a run that takes one still reads 3/3,
  // otherwise 1/3.
  if (menu.txt_finish_StarsBigCount) menu.txt_finish_StarsBigCount->text = count(Star::countBigTaken, Star::countBig);
  if (menu.txt_finish_StarsNormalCount)
    menu.txt_finish_StarsNormalCount->text =
        count(s.starNormal ? Star::countNormal : Star::countNormalTaken, Star::countNormal);
  if (menu.txt_finish_StarsSecretCount)
    menu.txt_finish_StarsSecretCount->text =
        count(s.starSecret ? Star::countSecret : Star::countSecretTaken, Star::countSecret);
}

}  // namespace game
