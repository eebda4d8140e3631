// The living backdrop and the glow pass. Background on the real main scene: the noise step at
// whole seconds (where the noise is exactly 0.5), fades in a row, a paused clock, ResetColors,
// and the finish raising the grain and the finish screen's Next lowering it again. The glow on
// a bare scene drawn by the software renderer with scratch images on: a white box on black
// keeps its flat areas and gains a halo at its edge, the noise lays a faint grain over the
// halo, and the material is made again after a loss; the main scene gives the backdrop and the
// glow the same noise texture.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/VectorShape.h"
#include "game/core/GameController.h"
#include "game/scenery/Background.h"
#include "game/scenery/PostEffectGlow.h"
#include "game/widgets/MenuButton.h"
#include "tests/game/support/HeadlessGame.h"

namespace {

using engine::Color32;
using gamesupport::Frames;

class BackgroundTest : public gamesupport::HeadlessGame {
 protected:
  BackgroundTest() : HeadlessGame("background", WOBBLE_CONTENT_DIR) {}
  void SetUp() override {
    HeadlessGame::SetUp();
    ASSERT_NO_FATAL_FAILURE(BootScene("scenes/main.json"));
    ASSERT_TRUE(game::Background::main);
    ASSERT_FALSE(bg().materials.empty());
  }
  static game::Background& bg() { return *game::Background::main; }
  static engine::Material& material() { return *bg().materials.front(); }
  static void StepTo(double t) {
    while (engine::Time::timeAsDouble() < t - 1e-6) Step();
  }
  /// Frames with the game clock stopped (real time goes on).
  static void Paused(int frames) {
    for (int i = 0; i < frames; ++i) engine::Engine::Get().RunFrame(0, 1.0 / 60);
  }
};

TEST_F(BackgroundTest, NoiseStepWobblesTheBackdropAndSendsEverything) {
  // At whole seconds the noise is 0.5: the middle of each range.
  for (double t : {3.0, 5.0}) {
    StepTo(t);
    EXPECT_NEAR(material().GetFloat("_Brightness"), 0.34f, 1e-5f);
    EXPECT_NEAR(material().GetFloat("_VignetteFeather"), 1.23f, 1e-5f);
  }
  EXPECT_FLOAT_EQ(material().GetFloat("_NoiseAlpha"), 0.787f);
  EXPECT_FLOAT_EQ(material().GetFloat("_Zoom"), 1);
  EXPECT_NEAR(material().GetColor("_VignetteColor").a, 0x40 / 255.0f, 1e-5f);
  // Between them the three values wander inside their ranges.
  float lo = 1, hi = 0;
  for (int i = 0; i < Frames(4); ++i) {
    Step();
    const float b = material().GetFloat("_Brightness"), f = material().GetFloat("_VignetteFeather"),
                p = material().GetFloat("_VignettePow");
    ASSERT_TRUE(b >= 0.33f && b <= 0.35f && f >= 1.2f && f <= 1.26f && p >= 2.0f && p <= 2.5f) << b << " " << f << " " << p;
    lo = std::min(lo, b);
    hi = std::max(hi, b);
  }
  EXPECT_GT(hi - lo, 0.003f);
}

TEST_F(BackgroundTest, SecondFadeStartsWhereTheFirstStoodAndAPausedClockStillsBoth) {
  bg().FadeColors(true);
  Step(Frames(0.25));
  const float halfway = 0.787f + (1 - 0.787f) * 0.5f;
  EXPECT_NEAR(bg().noiseAlpha, halfway, 1e-3f);
  EXPECT_NEAR(material().GetFloat("_NoiseAlpha"), bg().noiseAlpha, 1e-6f);  // sent in the same frame
  // A stopped clock stops the fade and the wobble.
  const float brightness = material().GetFloat("_Brightness");
  Paused(30);
  EXPECT_NEAR(bg().noiseAlpha, halfway, 1e-3f);
  EXPECT_FLOAT_EQ(material().GetFloat("_Brightness"), brightness);
  // The second fade takes over from there, back down to the normal grain.
  bg().FadeColors(false);
  Step(Frames(0.25));
  EXPECT_NEAR(bg().noiseAlpha, halfway + (0.787f - halfway) * 0.5f, 1e-3f);
  Step(Frames(0.25) + 1);
  EXPECT_FLOAT_EQ(bg().noiseAlpha, 0.787f);
  EXPECT_FALSE(bg().cor_FadeColors.running());
}

TEST_F(BackgroundTest, ResetColorsKeepsGrainAndVignetteAndTheNoiseTakesTheRestBack) {
  bg().FadeColors(true);
  Step(5);
  bg().ResetColors();
  EXPECT_FLOAT_EQ(material().GetFloat("_Brightness"), 0.346f);
  EXPECT_FLOAT_EQ(material().GetFloat("_NoiseAlpha"), 0.787f);
  EXPECT_EQ(material().GetColor("_VignetteColor"), engine::Color(0, 0, 0, 1));
  EXPECT_FLOAT_EQ(material().GetFloat("_VignettePow"), 2.22f);
  StepTo(3.0);
  EXPECT_NEAR(material().GetFloat("_Brightness"), 0.34f, 1e-5f);  // the noise again
  EXPECT_FLOAT_EQ(material().GetFloat("_NoiseAlpha"), 0.787f);   // the fade stopped for good
  EXPECT_EQ(material().GetColor("_VignetteColor"), engine::Color(0, 0, 0, 1));
}

TEST_F(BackgroundTest, BackdropAndGlowShareTheContentNoise) {
  auto* glow = engine::Camera::main()->gameObject()->GetComponent<game::PostEffectGlow>();
  ASSERT_NE(glow, nullptr);
  ASSERT_NE(glow->noiseTexture, nullptr) << "the main camera's glow has no noise texture";
  EXPECT_EQ(glow->noiseTexture->width(), 128);
  EXPECT_EQ(material().GetTexture("_NoiseTex"), glow->noiseTexture.get());
}

TEST_F(BackgroundTest, FinishRaisesTheGrainAndNextLowersIt) {
  ASSERT_NO_FATAL_FAILURE(Load(1));
  Step(Frames(0.6));
  game::GameController::main->Finish();
  Step(Frames(0.5) + 1);
  EXPECT_FLOAT_EQ(bg().noiseAlpha, 1.0f);
  engine::GameObject* next = engine::GameObject::Find("Next");
  ASSERT_NE(next, nullptr);
  next->GetComponent<game::MenuButton>()->OnClick.Invoke();
  Step(Frames(0.5) + 1);
  EXPECT_FLOAT_EQ(bg().noiseAlpha, 0.787f);
}

// The glow on a bare scene: a camera with the pass, a white box on black.
class GlowPassTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 160, kHeight = 90;
  void SetUp() override {
    engine::Engine::Reset();
    engine::Log::SetQuiet(true);
    gamesupport::RegisterTypes();
    engine::Scene* scene = engine::Engine::Get().scenes().CreateScene("Glow");
    engine::Engine::Get().scenes().SetActiveScene(scene);
    renderer = engine::Renderer::CreateHeadless(kWidth, kHeight);
    ASSERT_NE(renderer, nullptr);
    const nlohmann::json doc = nlohmann::json::parse(R"({
      "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
      "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": "#000000"},
                     {"type": "PostEffectGlow", "blurPower": 1, "glowFade": 1}]})");
    glow = engine::ContentLoader::BuildPrefab(doc, "glow test")->GetComponent<game::PostEffectGlow>();
    engine::GameObject* box = engine::GameObject::Create("Box");
    auto* shape = box->AddComponent<engine::VectorShape>();
    shape->shape = engine::ShapeKind::RoundedBox;
    shape->size = {8, 5};
    shape->cornerRadius = 0;
    shape->antialiasing = false;
    engine::Engine::Get().Step();
  }
  void TearDown() override {
    renderer.reset();
    engine::Engine::Reset();
    engine::Log::SetQuiet(false);
  }
  /// Rows from the top: 9 pixels a unit, so the box spans x 44..116, y 22.5..67.5.
  std::vector<Color32> Render() {
    renderer->RenderFrame();
    std::vector<Color32> out;
    int w = 0, h = 0;
    EXPECT_TRUE(renderer->ReadPixels(out, w, h));
    return out;
  }
  static int Grey(const std::vector<Color32>& f, int x, int y) { return f[static_cast<size_t>(y) * kWidth + x].g; }

  std::unique_ptr<engine::Renderer> renderer;
  game::PostEffectGlow* glow = nullptr;
};

TEST_F(GlowPassTest, HaloAtEdgesFlatAreasKept) {
  renderer->UsePassImages(true);
  Render();  // the halo follows the image a frame late
  const auto f = Render();
  ASSERT_NE(glow->material, nullptr);
  EXPECT_EQ(glow->material->shaderName(), "PostGlow");
  EXPECT_NEAR(Grey(f, 80, 45), 255, 2);  // inside, far from the edges
  EXPECT_NEAR(Grey(f, 5, 5), 0, 2);      // outside, far from them
  EXPECT_GT(Grey(f, 41, 45), 8);         // just outside the left edge: the halo
  EXPECT_LT(Grey(f, 47, 45), 250);       // just inside it
  // Without the glow's share, or on a renderer without scratch images, the image as it is.
  glow->glowFade = 0;
  const auto plain = Render();
  EXPECT_EQ(Grey(plain, 41, 45), 0);
  EXPECT_EQ(Grey(plain, 47, 45), 255);
  glow->glowFade = 1;
  renderer->UsePassImages(false);
  EXPECT_EQ(Grey(Render(), 41, 45), 0);
}

// The glow blends only over the cells near what was drawn: the halo of a small shape must lie
// wholly inside them, at full share, so the frame is the one the glow over the whole screen
// gives (an invisible quad over the screen marks every cell).
TEST_F(GlowPassTest, CellsHoldTheWholeHalo) {
  renderer->UsePassImages(true);
  auto* shape = engine::GameObject::Find("Box")->GetComponent<engine::VectorShape>();
  auto* veil = engine::GameObject::Create("Veil")->AddComponent<engine::VectorShape>();
  veil->shape = engine::ShapeKind::RoundedBox;
  veil->size = {40, 20};
  veil->cornerRadius = 0;
  veil->color = engine::Color(1, 1, 1, 1.0f / 1024);
  veil->transform()->SetPosition({0, 0, 1});
  const auto frame = [&](bool veiled) {
    veil->gameObject()->SetActive(veiled);
    Render();  // the halo follows the image a frame late
    return Render();
  };
  // Shapes large and small, moved by fractions of a cell (9 pixels a unit, cells of 16).
  for (engine::Vector2 size : {engine::Vector2(5, 3), engine::Vector2(1, 1), engine::Vector2(0.2f, 3)})
    for (int shift = 0; shift < 16; ++shift) {
      shape->size = size;
      shape->transform()->SetPosition({shift / 9.0f, (shift * 7 % 16) / 9.0f, 0});
      const auto cells = frame(false), everywhere = frame(true);
      int haloPixels = 0, worst = 0;
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
          worst = std::max(worst, std::abs(Grey(cells, x, y) - Grey(everywhere, x, y)));
          haloPixels += Grey(cells, x, y) > 1 && Grey(cells, x, y) < 250;
        }
      EXPECT_LE(worst, 1) << "a shape of " << size.x << " x " << size.y << " moved " << shift << " pixels";
      EXPECT_GT(haloPixels, 40);  // the shape and its halo drew
    }
}

TEST_F(GlowPassTest, NoiseLaysAFaintGrainOverTheHalo) {
  renderer->UsePassImages(true);
  const auto plain = Render();
  // Black and white texels: where the image is flat black, the noise alone lifts the white ones.
  auto noise = std::make_shared<engine::Texture>(2, 2, "Grain");
  noise->SetPixels({{255, 255, 255, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}});
  glow->noiseTexture = noise;
  glow->material.reset();  // made again with it
  const auto grained = Render();
  int lifted = 0, brightest = 0;
  for (int x = 0; x < 30; ++x) {
    EXPECT_EQ(Grey(plain, x, 5), 0);
    brightest = std::max(brightest, Grey(grained, x, 5));
    lifted += Grey(grained, x, 5) > 0;
  }
  EXPECT_GT(lifted, 0);
  EXPECT_LE(brightest, 8);                          // a grain, not a veil
  EXPECT_NEAR(Grey(grained, 80, 45), 255 - 4, 5);  // the flat inside keeps its brightness
}

TEST_F(GlowPassTest, LostMaterialIsMadeAgainOnTheNextFrame) {
  Render();
  ASSERT_NE(glow->material, nullptr);
  glow->material.reset();
  glow->blurPower = 2;
  glow->glowFade = 0.5f;
  glow->noiseTexture = std::make_shared<engine::Texture>(4, 4, "Grain");
  Render();
  ASSERT_NE(glow->material, nullptr);
  EXPECT_EQ(glow->material->shaderName(), "PostGlow");
  EXPECT_FLOAT_EQ(glow->material->GetFloat("_BlurPower"), 2);
  EXPECT_FLOAT_EQ(glow->material->GetFloat("_GlowFade"), 0.5f);
  EXPECT_EQ(glow->material->GetTexture("_NoiseTex"), glow->noiseTexture.get());
}

}  // namespace
