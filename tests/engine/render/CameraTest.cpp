// Camera: the conversions between world and screen that the input layer and the game use to
// hit-test the pointer and to keep the ball in view, and which camera counts as the main one.

#include "tests/engine/render/RenderFixture.h"

namespace rendertest {
namespace {

using engine::Camera;
using engine::GameObject;
using engine::Vector3;

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tolerance = 1e-3f) {
  if (Vector3::Distance(a, b) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a.ToString() << " is not " << b.ToString();
}

using CameraTest = RenderTest;

TEST_F(CameraTest, WorldToScreenMapsTheViewOntoTheTarget) {
  camera->SetTargetSize(1920, 1080);
  struct Case {
    Vector3 cameraPosition;
    float angle;
    Vector3 world;
    Vector3 screen;  // pixels, origin bottom-left; z the distance in front of the camera
  };
  const float halfWidth = 5.0f * 16 / 9;
  const Case cases[] = {
      {{0, 0, -10}, 0, {0, 0, 0}, {960, 540, 10}},
      {{0, 0, -10}, 0, {0, 5, 0}, {960, 1080, 10}},
      {{0, 0, -10}, 0, {-halfWidth, -5, 2}, {0, 0, 12}},
      {{-24, 0, -10}, 0, {-24, 0, 0}, {960, 540, 10}},  // the level-select position
      {{0, 0, -10}, 90, {0, 2.5f, 0}, {960 + 270, 540, 10}},  // a camera turned left sees +y on its right
  };
  for (const Case& c : cases) {
    cameraObject->transform()->SetPosition(c.cameraPosition);
    cameraObject->transform()->SetLocalEulerAngles({0, 0, c.angle});
    EXPECT_TRUE(Near(camera->WorldToScreenPoint(c.world), c.screen)) << c.world.ToString();
    EXPECT_TRUE(Near(camera->ScreenToWorldPoint(c.screen), c.world)) << c.screen.ToString();
  }
}

TEST_F(CameraTest, AspectFollowsTheTargetUnlessSet) {
  camera->SetTargetSize(1000, 500);
  EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
  camera->SetAspect(1.0f);
  camera->SetTargetSize(1920, 1080);
  EXPECT_FLOAT_EQ(camera->aspect(), 1.0f);
  EXPECT_TRUE(Near(camera->ViewportToWorldPoint({1, 1, 0}), Vector3(5, 5, -10)));
  camera->ResetAspect();
  EXPECT_NEAR(camera->aspect(), 16.0f / 9.0f, 1e-5f);
  // Rendering tells the camera the size of what it draws into.
  Render();
  EXPECT_EQ(camera->pixelWidth(), kWidth);
  EXPECT_EQ(camera->pixelHeight(), kHeight);
}

TEST_F(CameraTest, MainIsTheTaggedEnabledCamera) {
  auto* other = GameObject::Create("Other")->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), camera);
  cameraObject->tag.clear();
  EXPECT_EQ(Camera::main(), camera);  // untagged: the first that draws to the screen
  other->gameObject()->tag = "MainCamera";
  EXPECT_EQ(Camera::main(), other);
  other->SetEnabled(false);
  EXPECT_EQ(Camera::main(), camera);
  engine::Object::DestroyImmediate(cameraObject);
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_TRUE(Camera::allCameras().empty());
  // A reset leaves no camera behind.
  other->SetEnabled(true);
  ASSERT_EQ(Camera::allCameras().size(), 1u);
  engine::Engine::Reset();
  EXPECT_TRUE(Camera::allCameras().empty());
}

}  // namespace
}  // namespace rendertest
