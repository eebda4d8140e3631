#include "game/world/WorldDemo.h"

#include "engine/app/DemoRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/ContentLoader.h"
#include "game/core/Data.h"
#include "game/core/GameController.h"
#include "game/core/Globals.h"
#include "game/core/Level.h"
#include "game/core/State.h"
#include "game/menus/Menu.h"
#include "engine/ui/Text.h"
#include "game/widgets/MenuButton.h"

namespace game {

namespace {
constexpr float kPauseBeforeRun = 1.0f;  // seconds the level is shown before the ball drops

void Build(const char* level, const char* title) {
  if (!engine::ContentLoader::LoadScene("scenes/main.json", true)) return;
  auto* demo = engine::GameObject::Create("WorldDemo")->AddComponent<WorldDemo>();
  demo->level = level;
  demo->title = title;
}
}  // namespace

void WorldDemo::Reflect(engine::TypeBuilder<WorldDemo>& t) { t.Field("level", &WorldDemo::level).Field("title", &WorldDemo::title); }

void WorldDemo::RegisterDemos() {
  engine::DemoRegistry::Register("grass", [] { Build("demos/Grass.json", "Grass"); });
  engine::DemoRegistry::Register("hinge", [] { Build("demos/Hinge.json", "Hinged stones"); });
  engine::DemoRegistry::Register("portals", [] { Build("demos/Portals.json", "Portals"); });
  engine::DemoRegistry::Register("props", [] { Build("demos/Props.json", "Props"); });
}

void WorldDemo::Start() {
  engine::GameObject* root = engine::ContentLoader::LoadPrefab(level);
  Level* demo = root ? root->GetComponent<Level>() : nullptr;
  if (!demo || !Data::main || !GameController::main || Data::main->levels.size() < 2) {
    engine::Log::Error("WorldDemo: " + level + " is no level, or the main scene has no registry and controller");
    return;
  }
  // The last slot: level 1 and below would bring the tutorial's hints along.
  const int slot = static_cast<int>(Data::main->levels.size()) - 1;
  demo->id = slot;
  Data::main->levels[static_cast<size_t>(slot)] = demo;
  GameController::main->LoadLevelID(slot);
  if (Menu::main && Menu::main->scr_Main) Menu::main->scr_Main->SetActive(false);  // as the Play button does
}

void WorldDemo::Update() {
  // Every attempt's copy labels itself with its slot; a demo is no numbered level.
  if (Menu::main && Menu::main->txt_LevelName) Menu::main->txt_LevelName->text = title;
  if (Globals::gameState != State::gameLoaded || !Level::current) {
    readySince_ = -1;
    return;
  }
  const float now = engine::Time::time();
  if (readySince_ < 0) readySince_ = now;
  if (now - readySince_ < kPauseBeforeRun) return;
  readySince_ = -1;
  // As the Start button does: its listeners start the run and swap it for the tap hint.
  if (Menu::main && Menu::main->mBtn_StartGame) Menu::main->mBtn_StartGame->OnClick.Invoke();
  else if (GameController::main) GameController::main->StartGame();
}

}  // namespace game
