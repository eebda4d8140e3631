#pragma once
// The fixture of the skin tests: the ball fixture's level scene, with balls that carry what the
// ball prefab gives them: a skin object (mesh holder and renderer) and a glow (mesh, renderer,
// GlowMesh) under the ball.

#include <memory>
#include <string>
#include <vector>

#include "BallFixture.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/ball/PlayerSkin.h"
#include "game/scenery/GlowMesh.h"

namespace skintest {

using engine::Color;
using engine::Vector2;
using engine::Vector3;
using game::Player;
using game::PlayerSkin;

class SkinTest : public balltest::BallTest {
 protected:
  static constexpr Color kBallColor{0.2f, 0.6f, 1.0f, 1.0f};

  /// A ball with a skin and a glow at `at`, built, and through its first skin pass.
  Player* SkinnedBall(Vector2 at = {0, 0}, int details = 10, const std::string& name = "Player") {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetPosition({at.x, at.y, 0});
    engine::GameObject* skin = engine::GameObject::Create("Skin", go->transform());
    skin->AddComponent<engine::MeshFilter>();
    skin->AddComponent<engine::MeshRenderer>();
    engine::GameObject* glow = engine::GameObject::Create("Glow", go->transform());
    auto disc = std::make_shared<engine::Mesh>("Disc");
    disc->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    disc->SetTriangles({0, 1, 2});
    glow->AddComponent<engine::MeshFilter>()->SetSharedMesh(disc);
    glow->AddComponent<engine::MeshRenderer>();
    auto* glowMesh = glow->AddComponent<game::GlowMesh>();

    auto* player = go->AddComponent<Player>();
    player->details = details;
    player->color = kBallColor;
    player->playerSkin = skin;
    player->glowMesh = glowMesh;
    Step();
    return player;
  }

  static const engine::Mesh& SkinMesh(Player* p) { return *p->playerSkin->GetComponent<engine::MeshFilter>()->drawMesh(); }

  /// Where the skin pass takes the ring's outline from: every node's outer edge point, in the
  /// skin object's frame.
  static std::vector<Vector2> NodeOutline(Player* p) {
    std::vector<Vector2> out;
    for (auto& node : p->list_FrameElements) {
      const Vector3 edge = node->transform->position() + node->transform->up() * 0.1f;
      out.push_back(Vector2(p->playerSkin->transform()->InverseTransformPoint(edge)));
    }
    return out;
  }
};

}  // namespace skintest
