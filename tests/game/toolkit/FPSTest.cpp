#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/Text.h"
#include "game/toolkit/FPS.h"

class FPSTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
};

TEST_F(FPSTest, MeasuresOverItsIntervalAndShowsTwoDecimals) {
  auto* label = engine::GameObject::Create("Label")->AddComponent<engine::Text>();
  auto* fps = engine::GameObject::Create("FPS")->AddComponent<game::FPS>();
  fps->text = label;
  fps->updateInterval = 0.51f;  // frames of 1/60 s: no measurement lands exactly on the interval

  engine::Engine::Get().Step(1);
  EXPECT_EQ(label->text, "Fps: 0.00");
  // Starting on frame 1, the first measurement comes on frame 32: 32 frames over 31/60 s.
  engine::Engine::Get().Step(30);
  EXPECT_EQ(fps->fps, 0.0f);
  engine::Engine::Get().Step(1);
  EXPECT_EQ(label->text, "Fps: 61.94");
  // From then on 31 frames per 31/60 s.
  engine::Engine::Get().Step(31);
  EXPECT_EQ(label->text, "Fps: 60.00");
}

TEST_F(FPSTest, RunsWithoutALabel) {
  auto* fps = engine::GameObject::Create("FPS")->AddComponent<game::FPS>();
  engine::Engine::Get().Step(40);
  EXPECT_GT(fps->fps, 0.0f);
}

TEST_F(FPSTest, ContentSetsTheIntervalAndTheLabel) {
  const engine::TypeInfo& type = engine::TypeRegistry::Get().Register<game::FPS>();
  ASSERT_NE(type.FindField("updateInterval"), nullptr);
  ASSERT_NE(type.FindField("text"), nullptr);
  EXPECT_EQ(type.FindField("text")->type().kind, engine::ValueKind::ObjectRef);
  EXPECT_TRUE(type.canCreate());
}
