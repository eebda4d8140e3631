// How a level looks: the ball prefab resting on a rock prefab in front of the level backdrop,
// drawn headless through the real renderer and the game's materials, written to
// "scenery-look.png" in the test's working folder for a person to look at. The checks are the
// look's promises: a glossy ball (a highlight on its lit side), a soft glow around it, and rocks
// with a darker rim band around a lighter fill.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/app/EngineTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/AssetDatabase.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/reflect/CoreTypes.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UITypes.h"
#include "game/GameTypes.h"
#include "game/ball/Player.h"
#include "game/core/GameController.h"
#include "game/core/Globals.h"
#include "game/core/State.h"

namespace {

using engine::Color32;
using engine::Vector2;
using engine::Vector3;

class SceneryLookTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 1280, kHeight = 720;

  void SetUp() override {
    engine::Engine::Reset();
    engine::Log::SetQuiet(true);
    engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    engine::RegisterEngineTypes(registry);
    game::RegisterGameTypes(registry);
    engine::AssetDatabase::Get().SetContentRoot(WOBBLE_CONTENT_DIR);
    engine::Scene* scene = engine::Engine::Get().scenes().CreateScene("LevelScene_Look");
    scene->autoSimulation = true;
    engine::Engine::Get().scenes().SetActiveScene(scene);
    renderer = engine::Renderer::CreateHeadless(kWidth, kHeight);
    ASSERT_NE(renderer, nullptr);
  }
  void TearDown() override {
    renderer.reset();
    engine::Engine::Reset();
    engine::Log::SetQuiet(false);
  }

  /// The main scene's camera and level backdrop, as the game's main scene describes them.
  void Camera() {
    const nlohmann::json doc = nlohmann::json::parse(R"({
      "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
      "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": "#1B2436"}],
      "children": [{"name": "Background", "position": [0, 0, 20], "components": [
        {"type": "VectorShape", "shape": "RoundedBox", "size": [17.8, 10], "cornerRadius": 0,
         "sortingOrder": -100, "material": "materials/Background.json"}]}]})");
    engine::ContentLoader::BuildPrefab(doc, "look camera");
  }
  engine::GameObject* FromPrefab(const char* path, Vector3 at) {
    engine::LogCapture log;
    engine::GameObject* prefab = engine::ContentLoader::LoadPrefab(path);
    for (const auto& line : log.lines()) ADD_FAILURE() << path << ": " << line.text;
    return prefab ? engine::Instantiate(prefab, at, 0.0f) : nullptr;
  }
  Color32 At(Vector2 world) const {
    const Vector3 s = engine::Camera::main()->WorldToScreenPoint(Vector3(world));
    const int x = std::clamp(static_cast<int>(s.x), 0, kWidth - 1);
    const int y = std::clamp(kHeight - 1 - static_cast<int>(s.y), 0, kHeight - 1);
    return pixels[static_cast<size_t>(y) * kWidth + x];
  }
  static int Brightness(Color32 c) { return c.r + c.g + c.b; }

  std::unique_ptr<engine::Renderer> renderer;
  std::vector<Color32> pixels;
};

TEST_F(SceneryLookTest, BallRestsGlossyAndGlowingOnARockWithADarkRim) {
  Camera();
  engine::GameObject* controller = engine::GameObject::Create("GameController");
  engine::GameObject* trails = engine::GameObject::Create("TrailContainer", controller->transform());
  controller->AddComponent<game::GameController>()->trailContainer = trails->transform();
  engine::GameObject* rock = FromPrefab("prefabs/Rock.json", {0, -2, 0});
  engine::GameObject* ledge = FromPrefab("prefabs/Rock.json", {5.5f, 1.2f, 0});
  engine::GameObject* ball = FromPrefab("prefabs/Player.json", {-0.6f, 1.0f, 0});
  ASSERT_TRUE(rock && ledge && ball);
  ledge->transform()->SetLocalScale({0.6f, 0.8f, 1});
  auto* player = ball->GetComponent<game::Player>();
  engine::Engine::Get().Step(10);
  game::Globals::gameState = game::State::gameStarted;
  player->Activate();
  player->StartDrawTrail();
  player->Teleport({-3.0f, 2.6f});  // a sideways throw, so the trail shows an arc
  for (auto& node : player->list_FrameElements) node->rigidBody2D->SetVelocity({1.2f, 2.0f});
  engine::Engine::Get().Step(240);  // flies, bounces, settles on the rock's top at y = -1.5
  player->StopDrawTrail();
  ASSERT_EQ(trails->transform()->childCount(), 1);
  const engine::Mesh* trail = trails->transform()->GetChild(0)->gameObject()->GetComponent<engine::MeshFilter>()->drawMesh();
  ASSERT_GT(trail->vertexCount(), 40);

  renderer->RenderFrame();
  int w = 0, h = 0;
  ASSERT_TRUE(renderer->ReadPixels(pixels, w, h));
  renderer->SaveScreenshot("scenery-look.png");

  const Vector2 c(player->barycenter);
  ASSERT_NEAR(c.y, -1.5f + 0.4f, 0.1f) << "the ball rests on the rock";
  // Gloss: the upper-left of the ball is lit and carries the highlight; the lower right is shaded.
  const Color32 lit = At(c + Vector2(-0.11f, 0.16f)), shaded = At(c + Vector2(0.2f, -0.2f));
  EXPECT_GT(Brightness(lit), Brightness(shaded) + 120);
  // Glow: just outside the skin the backdrop is warmed by the ball's orange.
  const Color32 glow = At(c + Vector2(-0.55f, 0.25f)), plain = At({-7.5f, c.y + 0.25f});
  EXPECT_GT(glow.r - glow.b, plain.r - plain.b + 20);
  // Rock: the rim band along the top edge is darker than the fill below it.
  const Color32 rim = At({1.6f, -1.53f}), fill = At({1.6f, -2.0f});
  EXPECT_LT(Brightness(rim) + 40, Brightness(fill));
  // Trail: a dot of the flight stands out from the backdrop around it.
  const Vector2 dot = (Vector2(trail->vertices()[16]) + Vector2(trail->vertices()[18])) * 0.5f;
  EXPECT_GT(At(dot).r, At(dot + Vector2(0, 0.12f)).r + 30);
}

}  // namespace
