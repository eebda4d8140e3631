// wobble_schemesheet: a contact sheet of the colour schemes, to judge them side by side with
// everything a player sees on top (the ball, rocks, stars, the bar's effectors and two placed
// ones). Each tile is a real headless frame of the main scene: scheme 0 over the main menu,
// scheme n over level n, or over one of the levels the content has (in turn) where level n has
// no template yet. Tiles run left to right, then top to bottom, from scheme `first`.
//
//   wobble_schemesheet OUT.png [--first N] [--count N] [--columns N] [--tile WIDTH]
//
// Defaults: schemes 0 to 35 (the game's), six columns, tiles 480 pixels wide at 16:9.
//
// Exit codes: 0 written, 1 the scene or the file failed, 2 a bad command line.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/CommandLine.h"
#include "engine/app/DataFolder.h"
#include "engine/app/EngineTypes.h"
#include "engine/app/PlayerPrefs.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/reflect/AssetDatabase.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "game/GameTypes.h"
#include "game/core/Data.h"
#include "game/core/GameController.h"
#include "game/core/Globals.h"
#include "game/effectors/ButtonEffector.h"
#include "game/effectors/Effector.h"
#include "game/menus/Menu.h"

namespace {

using engine::Color32;

constexpr int kGap = 6;

struct Options {
  std::string out;
  int first = 0, count = 36, columns = 6, tile = 480;
};

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    int* number = a == "--first" ? &o.first : a == "--count" ? &o.count : a == "--columns" ? &o.columns
                : a == "--tile"  ? &o.tile : nullptr;
    if (number) {
      if (i + 1 >= argc) return false;
      *number = std::atoi(argv[++i]);
    } else if (o.out.empty() && a.rfind("--", 0) != 0) {
      o.out = a;
    } else {
      return false;
    }
  }
  return !o.out.empty() && o.first >= 0 && o.count > 0 && o.columns > 0 && o.tile >= 64 && o.tile <= 1920;
}

void Step(int frames) { engine::Engine::Get().Step(frames); }

bool Boot(engine::Renderer& renderer, int width, int height) {
  engine::TypeRegistry& registry = engine::TypeRegistry::Get();
  engine::RegisterEngineTypes(registry);
  game::RegisterGameTypes(registry);
  engine::Log::SetQuiet(true);
  engine::AssetDatabase::Get().SetContentRoot(engine::CommandLine::DefaultContentDir());
  engine::DataFolder::UseMemory();
  engine::PlayerPrefs::Load();
  engine::AudioSystem::Init(true);
  engine::Screen::SetSize(width, height);
  engine::Canvas::AttachTo(renderer);
  engine::Engine::Get().hooks.readInput = &engine::Input::BeginFrame;
  engine::Engine::Get().hooks.render = [&renderer] { renderer.RenderFrame(); };
  engine::Scene* main = engine::Engine::Get().scenes().CreateScene("Main");
  main->autoSimulation = true;
  engine::Engine::Get().scenes().SetActiveScene(main);
  if (!engine::ContentLoader::LoadScene("scenes/main.json", true)) return false;
  Step(1);
  return game::Menu::main && game::GameController::main;
}

// The level shown under scheme `id`: its own, or one the content has.
int LevelFor(int id) {
  if (id == 0) return 0;
  if (id < game::Data::kLevelSlots && game::Data::LevelTemplate(id)) return id;
  std::vector<int> have;
  for (int l = 1; l < game::Data::kLevelSlots; ++l)
    if (game::Data::LevelTemplate(l)) have.push_back(l);
  return have.empty() ? 0 : have[static_cast<size_t>(id - 1) % have.size()];
}

void ShowLevel(int level) {
  if (level == 0) return;
  // As the Play button leaves the main menu.
  if (game::Menu::main->scr_Main) game::Menu::main->scr_Main->SetActive(false);
  game::GameController::main->LoadLevelID(level);
  for (int i = 0; i < 180 && game::Globals::gameState != game::State::gameLoaded; ++i) Step(1);
  Step(40);  // the cover slides away
  // Two effectors from the bar in the upper half, where they show against the sky.
  const float x[] = {-3.0f, 3.0f};
  int placed = 0;
  for (const auto& button : game::Menu::main->effectorButtons) {
    if (placed == 2) break;
    while (placed < 2 && button && button->count > 0) {
      game::Effector* e = button->TakeEffectorForSolve();
      if (!e) break;
      e->transform()->SetPosition({x[placed], 1.6f, 0});
      ++placed;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, o)) {
    std::fputs("usage: wobble_schemesheet OUT.png [--first N] [--count N] [--columns N] [--tile WIDTH]\n", stderr);
    return 2;
  }
  const int tileWidth = o.tile, tileHeight = o.tile * 9 / 16;
  const int rows = (o.count + o.columns - 1) / o.columns;
  const int width = o.columns * tileWidth + (o.columns + 1) * kGap, height = rows * tileHeight + (rows + 1) * kGap;
  std::vector<Color32> sheet(static_cast<size_t>(width) * height, Color32{24, 28, 36, 255});
  for (int k = 0; k < o.count; ++k) {
    const int id = o.first + k;
    // A fresh game for every tile, so each shows its level as a player first meets it.
    engine::Engine::Reset();
    auto renderer = engine::Renderer::CreateHeadless(tileWidth, tileHeight);
    if (!renderer || !Boot(*renderer, tileWidth, tileHeight)) {
      std::fprintf(stderr, "wobble_schemesheet: the main scene did not start\n");
      return 1;
    }
    ShowLevel(LevelFor(id));
    Step(70);  // past the one-second blend to the level's own scheme
    game::Menu::main->SetColorSchemeImmediately(game::Menu::main->SchemeOf(id));
    Step(1);
    std::vector<Color32> pixels;
    int w = 0, h = 0;
    if (!renderer->ReadPixels(pixels, w, h) || w != tileWidth || h != tileHeight) {
      std::fprintf(stderr, "wobble_schemesheet: cannot read the frame of scheme %d\n", id);
      return 1;
    }
    const int x0 = kGap + (k % o.columns) * (tileWidth + kGap), y0 = kGap + (k / o.columns) * (tileHeight + kGap);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        sheet[static_cast<size_t>(y0 + y) * width + x0 + x] = pixels[static_cast<size_t>(y) * w + x];
    engine::Engine::Get().hooks.render = nullptr;
    engine::Engine::Get().hooks.readInput = nullptr;
  }
  engine::Engine::Reset();
  engine::Texture out(width, height, "SchemeSheet");
  out.SetPixels(std::move(sheet));
  if (!out.SavePng(o.out)) {
    std::fprintf(stderr, "wobble_schemesheet: cannot write %s\n", o.out.c_str());
    return 1;
  }
  std::printf("%s: schemes %d to %d\n", o.out.c_str(), o.first, o.first + o.count - 1);
  return 0;
}
