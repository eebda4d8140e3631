// The `--demo water` scene from its real content: it loads without a content error, the ball
// falls in, splash particles fly and the ball comes up floating.

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/reflect/AssetDatabase.h"
#include "engine/reflect/ContentLoader.h"
#include "game/ball/Player.h"
#include "game/scenery/Particle.h"
#include "game/world/CameraController.h"
#include "tests/game/world/WorldFixture.h"

namespace worldtest {
namespace {

class WaterDemoTest : public WorldTest {};

TEST_F(WaterDemoTest, TheBallSplashesInAndFloatsWithoutAContentError) {
  engine::AssetDatabase::Get().SetContentRoot(WOBBLE_CONTENT_DIR);
  engine::LogCapture log;
  ASSERT_NE(engine::ContentLoader::LoadScene("scenes/demo_water.json", true), nullptr);
  bool splashed = false, sank = false;
  for (int frame = 0; frame < 240; ++frame) {
    Step();
    splashed = splashed || game::Particle::CountParticlesOfType(game::Particle::Type::WaterSplash) > 0;
    ASSERT_FALSE(game::Player::collection.empty());
    sank = sank || game::Player::collection.front()->barycenter.y < -1.0f;
  }
  for (const engine::LogLine& line : log.lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
  EXPECT_TRUE(splashed);
  EXPECT_TRUE(sank);
  const game::Player* ball = game::Player::collection.front().get();
  EXPECT_TRUE(ball->inWater);
  EXPECT_GT(ball->barycenter.y, -1.0f) << "floating near the surface at y = -0.5";
  EXPECT_EQ(game::CameraController::refractionUsers(), 1);
}

// The refraction texture covers only the water, at the density of a whole view (the authored
// 640 x 360 over the screen): every point of the water lands on the texel the water shader
// samples for it, at every window shape, the tall one included (where the main camera shows
// more above and below to keep its minimum width). With the water out of view it draws nothing.
TEST_F(WaterDemoTest, TheRefractionTextureShowsOnlyTheWaterWhereTheShaderReadsIt) {
  engine::AssetDatabase::Get().SetContentRoot(WOBBLE_CONTENT_DIR);
  ASSERT_NE(engine::ContentLoader::LoadScene("scenes/demo_water.json", true), nullptr);
  Step();
  game::CameraController* controller = game::CameraController::main.get();
  engine::Camera* view = engine::Camera::main();
  engine::GameObject* water = engine::GameObject::Find("Water");
  ASSERT_TRUE(controller && view && water && controller->refractionCamera);
  ASSERT_EQ(controller->refractionMaterials.size(), 1u);
  engine::Camera& refraction = *controller->refractionCamera;
  const engine::Material& material = *controller->refractionMaterials.front();
  view->minimumHalfWidth = 8.9f;  // as the game's own main camera
  const float fullWidth = 640, fullHeight = 360;

  struct Shape {
    int width, height;
  };
  for (const Shape shape : {Shape{1280, 720}, Shape{720, 1280}, Shape{1024, 768}, Shape{900, 900}}) {
    SCOPED_TRACE(std::to_string(shape.width) + " x " + std::to_string(shape.height));
    view->SetTargetSize(shape.width, shape.height);
    Step();
    ASSERT_TRUE(refraction.isActiveAndEnabled());
    const engine::RenderTexture& texture = *refraction.targetTexture;
    refraction.SetTargetSize(texture.width(), texture.height());  // as the renderer does before drawing
    EXPECT_LT(texture.width() * texture.height(), fullWidth * fullHeight * 0.6f) << "only the water's part of the view";
    const engine::Vector4 shown = material.GetVector("_RefractionRect");
    EXPECT_NEAR(shown.z * fullWidth, static_cast<float>(texture.width()), 1e-3f) << "texels as wide as a whole view's";
    EXPECT_NEAR(shown.w * fullHeight, static_cast<float>(texture.height()), 1e-3f);

    const engine::Bounds& bounds = water->GetComponent<game::Water>()->GetMesh()->bounds();
    const engine::Affine2D local = water->transform()->localToWorldMatrix();
    for (const Vector2 at : {Vector2(bounds.min().x, bounds.min().y), Vector2(bounds.max().x, bounds.max().y),
                             Vector2(bounds.min().x, bounds.max().y), Vector2(0.1f, 0.2f)}) {
      const Vector2 world = local.MultiplyPoint(at);
      const Vector2 screen = view->WorldToPixelMatrix().MultiplyPoint(world);
      const Vector2 drawn = refraction.WorldToPixelMatrix().MultiplyPoint(world);
      // What the shader samples there, in texels of the texture (the sway left out).
      const float u = (screen.x / shape.width - shown.x) / shown.z, v = (screen.y / shape.height - shown.y) / shown.w;
      EXPECT_NEAR(drawn.x, u * texture.width(), 0.01f);
      EXPECT_NEAR(drawn.y, v * texture.height(), 0.01f);
      EXPECT_GE(drawn.x, game::CameraController::kMarginTexels - 0.01f) << "the sway stays inside";
      EXPECT_LE(drawn.x, texture.width() - game::CameraController::kMarginTexels + 0.01f);
    }
  }

  view->transform()->SetPosition({100, 0, -10});
  Step();
  EXPECT_FALSE(refraction.isActiveAndEnabled()) << "no water in view";
  view->transform()->SetPosition({0, 0, -10});
  Step();
  EXPECT_TRUE(refraction.isActiveAndEnabled());
}

}  // namespace
}  // namespace worldtest
