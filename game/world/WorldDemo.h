#pragma once
// WorldDemo: the demo scenes of the world objects (`wobble --demo portals|hinge|grass|props`).
// Each is a small level under content/demos/, put into the last slot of Data.levels (in this
// process only) and loaded over the main scene as the level select would load it; the run is started at once with
// nothing placed, so the ball drops straight in, and started again a second after each attempt
// ends, so the demo keeps playing.

#include <string>

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace game {

class WorldDemo : public engine::Component {
 public:
  WOBBLE_COMPONENT(WorldDemo)

  /// The demo level's content path.
  std::string level;
  /// Shown where a level shows its number.
  std::string title;

  /// Registers the four demos with the engine's demo registry.
  static void RegisterDemos();

  void Start() override;
  void Update() override;

 private:
  float readySince_ = -1;
};

}  // namespace game
