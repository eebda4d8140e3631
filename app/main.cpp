// The wobble executable: parse the command line, build the Application, run it. Everything else
// lives in the libraries, so tests link exactly the code the game runs.

#include <cstdio>

#include "engine/app/Application.h"
#include "engine/app/CommandLine.h"
#include "engine/render/Texture.h"
#include "game/GameTypes.h"
#include "game/authoring/GradientChecker.h"
#include "game/core/AutoPlay.h"
#include "game/menus/MenuTour.h"
#include "game/scenery/AppIcon.h"
#include "game/world/WaterDemo.h"
#include "game/world/WorldDemo.h"

int main(int argc, char** argv) {
  engine::CommandLineResult parsed = engine::CommandLine::Parse(argc, argv);
  if (!parsed.ok()) {
    std::fprintf(stderr, "wobble: %s\n\n%s", parsed.error.c_str(), engine::CommandLine::Usage().c_str());
    return 2;
  }
  if (parsed.options.showHelp) {
    std::fputs(engine::CommandLine::Usage().c_str(), stdout);
    return 0;
  }
  if (parsed.options.showVersion) {
    std::puts("wobble " WOBBLE_VERSION);
    return 0;
  }
  game::MenuTour::RegisterDemos();  // before the Application looks up --demo
  game::GradientChecker::RegisterDemo();
  game::WaterDemo::RegisterDemos();
  game::WorldDemo::RegisterDemos();
  engine::Application app(parsed.options, &game::RegisterGameTypes);
  if (!app.Init()) return app.exitCode();
  if (app.window()) app.SetWindowIcon(*game::AppIcon::Draw(64));
  // --level and --autoplay drive the main scene the content has just built.
  game::AutoPlay::Attach(parsed.options);
  return app.Run();
}
