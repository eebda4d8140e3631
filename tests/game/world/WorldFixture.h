#pragma once
// The fixture of the world-object tests: the ball tests' fresh engine with a level-like scene
// whose real Box2D world steps every physics tick, and builders for walls and ground
// (layer 8), water bodies and loose bodies. A frame is one physics tick of 1/60 s.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/MeshFilter.h"
#include "game/world/Water.h"
#include "tests/game/ball/BallFixture.h"
#include "tests/game/support/HeadlessGame.h"

namespace worldtest {

using engine::Vector2;
using engine::Vector3;

class WorldTest : public balltest::BallTest {
 protected:
  static int StepUntil(const std::function<bool()>& done, int limit) { return gamesupport::StepFramesUntil(done, limit); }

  /// A static box on layer 8 from `min` to `max` (walls and ground).
  static engine::BoxCollider2D* Wall(Vector2 min, Vector2 max, int layer = game::Water::kWallLayer) {
    engine::GameObject* go = engine::GameObject::Create("Wall");
    go->layer = layer;
    go->transform()->SetPosition({(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, 0});
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->SetSize({max.x - min.x, max.y - min.y});
    return box;
  }

  /// A water box centred at `at` with world size `size`, on layer 4 with its trigger outline and
  /// mesh holder, fitted and built (its Start ran) when `build` is set.
  static game::Water* MakeWater(Vector2 at, Vector2 size, bool build = true, float spacing = 0.1f) {
    engine::GameObject* go = engine::GameObject::Create("Water");
    go->layer = 4;
    go->transform()->SetPosition({at.x, at.y, 0});
    go->transform()->SetLocalScale({size.x, size.y, 1});
    auto* polygon = go->AddComponent<engine::PolygonCollider2D>();
    polygon->SetPoints({{-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}});
    polygon->SetIsTrigger(true);
    go->AddComponent<engine::MeshFilter>();
    auto* water = go->AddComponent<game::Water>();
    water->spacing = spacing;
    if (build) Step();
    return water;
  }

  /// The trigger's top point `j` (local space), from the strip that holds it.
  static Vector2 TriggerTop(const game::Water& water, int j) {
    const auto* trigger = water.GetComponent<engine::PolygonCollider2D>();
    const int k = game::Water::kOutlineStripColumns;
    const int s = std::min(j / k, trigger->pathCount() - 1);
    return trigger->GetPath(s)[static_cast<size_t>(j - s * k)];
  }

  /// A dynamic box body of mass 1, `size` wide, at `at` moving at `velocity`.
  static engine::Rigidbody2D* Body(Vector2 at, Vector2 velocity, float size = 0.2f) {
    engine::GameObject* go = engine::GameObject::Create("Body");
    go->transform()->SetPosition({at.x, at.y, 0});
    auto* body = go->AddComponent<engine::Rigidbody2D>();
    body->SetMass(1.0f);
    go->AddComponent<engine::BoxCollider2D>()->SetSize({size, size});
    body->SetVelocity(velocity);
    return body;
  }

  /// Walls rising from x = `left` leftwards and x = `right` rightwards, and ground whose top is
  /// at y = `groundY`, as a level's rocks.
  static void Basin(float left, float right, float groundY) {
    Wall({left - 1.0f, groundY - 1.0f}, {left, 4.0f});
    Wall({right, groundY - 1.0f}, {right + 1.0f, 4.0f});
    Wall({left - 1.0f, groundY - 1.0f}, {right + 1.0f, groundY});
  }
};

}  // namespace worldtest
