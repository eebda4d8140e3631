#pragma once
// LayerContactFilter: Box2D's contact filter for a world. Box2D's own filter has 16 category
// bits; the project's 32 x 32 layer matrix and the ignored collider pairs are checked here
// instead, when Box2D considers a new pair (and again after a Refilter).

#include <box2d/box2d.h>

namespace engine {

class LayerContactFilter final : public b2ContactFilter {
 public:
  bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
};

}  // namespace engine
