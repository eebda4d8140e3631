/*
 * Checks the static ExtensionMethod helpers for lists, polylines, textures, audio clips, meshes,
 * colliders and cameras, mostly against small tables worked out by hand. The fixture resets the
 * engine before a test body builds its objects, so a test starts from its own scene. The shuffle
 * tests seed the shared random generator, replay the expected draws by hand, seed it again and
 * compare both the order and the generator's end state. Where bad input is reported, a LogCapture
 * is opened before the call and its lines are checked together with the neutral value that comes
 * back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/toolkit/ExtensionMethod.h"

using engine::LogCapture;
using engine::Random;
using engine::Vector2;
using engine::Vector3;
using game::ExtensionMethod;

class ExtensionMethodTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes before any object is created, because the tests hold raw pointers to engine
    // objects and would otherwise see leftovers of an earlier test.
    engine::Engine::Reset();
    engine::Log::SetQuiet(true);
  }
  // Quiet mode is a static setting of Log and outlives the fixture, so it has to be switched off
  // again here.
  void TearDown() override { engine::Log::SetQuiet(false); }
};

TEST_F(ExtensionMethodTest, ListShuffleSwapsFromTheFrontWithOneDrawPerPlace) {
  for (uint32_t seed : {1u, 2u, 77u}) {
    // Expected: the described procedure, fed by the same seeded draws.
    Random::InitState(seed);
    std::vector<int> expected{0, 1, 2, 3, 4, 5};
    // Five draws serve six places, since the last place has nothing left to swap with. The upper
    // bound 6 must be exclusive, as expected[6] does not exist. At index 4 the draw picks 4 or 5,
    // so an element may also stay where it is.
    for (int index = 0; index < 5; ++index) std::swap(expected[index], expected[Random::Range(index, 6)]);
    const Random::State after = Random::state();

    Random::InitState(seed);
    std::vector<int> list{0, 1, 2, 3, 4, 5};
    ExtensionMethod::Shuffle(list);
    EXPECT_EQ(list, expected) << "seed " << seed;
    // Equal order alone would not show an extra draw at the end, such as one for the last place.
    // Such a draw would shift the results of later random calls under the same seed.
    EXPECT_EQ(Random::state(), after) << "seed " << seed << ": a different number of draws";
  }
}

TEST_F(ExtensionMethodTest, ShufflesOfShortListsDrawNothing) {
  Random::InitState(5);
  const Random::State before = Random::state();
  // Only the empty list goes to the span form. That form also draws for its last remaining place,
  // as ArrayShuffleSwapsFromTheBack spells out, so a span of one element would change the
  // generator state.
  std::vector<std::string> one{"only"}, none;
  ExtensionMethod::Shuffle(one);
  ExtensionMethod::Shuffle(none);
  ExtensionMethod::Shuffle(std::span<std::string>(none));
  EXPECT_EQ(one, std::vector<std::string>{"only"});
  EXPECT_EQ(Random::state(), before);
}

TEST_F(ExtensionMethodTest, ArrayShuffleSwapsFromTheBack) {
  Random::InitState(3);
  std::vector<int> expected{10, 11, 12, 13, 14};
  // Here the places are filled from the back, with a as the number still open. With a = 5 and a
  // draw of 0.5, 0.5 * 5 = 2.5 is cut to 2, so elements 4 and 2 swap. The round at a = 1 swaps
  // element 0 with itself but still uses a draw, which the state comparison below depends on.
  for (size_t a = expected.size(); a >= 1; --a)
    std::swap(expected[a - 1], expected[static_cast<size_t>(Random::value() * static_cast<float>(a))]);
  const Random::State after = Random::state();

  Random::InitState(3);
  std::vector<int> array{10, 11, 12, 13, 14};
  ExtensionMethod::Shuffle(std::span<int>(array));
  EXPECT_EQ(array, expected);
  EXPECT_EQ(Random::state(), after);
}

TEST_F(ExtensionMethodTest, GetRandomReachesEveryElementAndGivesNullForNone) {
  const std::vector<int> list{4, 5, 6};
  std::set<int> seen;
  // With uniform draws, the chance of missing one of three values in 200 tries is about 3 *
  // (2/3)^200, so the test needs no fixed seed.
  for (int i = 0; i < 200; ++i) seen.insert(ExtensionMethod::GetRandom(list));
  EXPECT_EQ(seen, (std::set<int>{4, 5, 6}));
  const Random::State before = Random::state();
  // An empty list yields the default value of its element type, which is null for a shared_ptr,
  // and must leave the generator untouched.
  EXPECT_EQ(ExtensionMethod::GetRandom(std::vector<std::shared_ptr<engine::AudioClip>>{}), nullptr);
  EXPECT_EQ(Random::state(), before);
}

TEST_F(ExtensionMethodTest, ClampDirectionPicksTheNearestAxis) {
  struct Case {
    Vector2 in, out;
  };
  // The axis with the larger absolute part wins and keeps its sign. Equal parts go to the vertical
  // axis, so (3, -3) gives down and (2, 2) gives up. A zero vector counts as such a tie with y not
  // above zero, and gives down.
  const Case cases[] = {{{3, -3}, {0, -1}}, {{-0.5f, 0.2f}, {-1, 0}}, {{0, 0}, {0, -1}}, {{2, 2}, {0, 1}},
                        {{-2, 2}, {0, 1}},  {{-2, -2}, {0, -1}},      {{5, 1}, {1, 0}},  {{0.1f, -7}, {0, -1}}};
  for (const Case& c : cases) EXPECT_EQ(ExtensionMethod::ClampDirection(c.in), c.out) << c.in.ToString();
}

TEST_F(ExtensionMethodTest, LerpWithOnlyPointsRoundsToAVertex) {
  const std::vector<Vector2> corner{{0, 0}, {1, 0}, {1, 1}};
  struct Case {
    float t;
    bool onlyPoints;
    Vector2 expected;
  };
  // The path is 2 long, so t = 0.4 lies 0.8 along it, at (0.8, 0). With onlyPoints the nearer end
  // of that segment is taken instead, here (1, 0). At t = 0.75 the walk is 1.5 long, half-way up
  // the second segment, and the tie goes to that segment's start, again (1, 0). A t below 0 is
  // clamped to the start.
  const Case cases[] = {
      {0.4f, true, {1, 0}},  {0.4f, false, {0.8f, 0}}, {0.1f, true, {0, 0}},  {0.25f, true, {0, 0}},  // half-way: start
      {0.3f, true, {1, 0}},  {0.6f, true, {1, 0}},     {0.9f, true, {1, 1}},  {0.75f, true, {1, 0}},
      {1.0f, true, {1, 1}},  {-2, false, {0, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ExtensionMethod::Lerp(corner, c.t, c.onlyPoints), c.expected) << c.t << (c.onlyPoints ? " points" : "");
  LogCapture log;
  EXPECT_EQ(ExtensionMethod::Lerp(static_cast<const std::vector<Vector2>*>(nullptr), 0.5f, true), Vector2::zero());
  EXPECT_EQ(ExtensionMethod::Lerp(std::vector<Vector2>{}, 0.5f, false), Vector2::zero());
  EXPECT_EQ(log.Count("Waypoints2D | Points is Null"), 1);
  EXPECT_EQ(log.Count("Waypoints2D | Points Length is 0"), 1);
}

TEST_F(ExtensionMethodTest, GetDistanceWarnsOnNullAndShortArrays) {
  const std::vector<Vector2> single{{1, 1}}, empty, path{{0, 0}, {0, 3}, {4, 3}};
  struct Case {
    const std::vector<Vector2>* points;
    float expected;
    const char* warning;  // null: none
  };
  // A single point has no segment to measure and gets the same "Length is 0" warning as an empty
  // array. The path adds 3 upwards and 4 sideways to 7.
  const Case cases[] = {{nullptr, 0, "Waypoints2D | Points is Null"},
                        {&single, 0, "Waypoints2D | Points Length is 0"},
                        {&empty, 0, "Waypoints2D | Points Length is 0"},
                        {&path, 7, nullptr}};
  for (const Case& c : cases) {
    // A fresh capture for each case keeps the warning of one case out of the count of the next.
    LogCapture log;
    EXPECT_FLOAT_EQ(ExtensionMethod::GetDistance(c.points), c.expected);
    if (c.warning) {
      // ASSERT rather than EXPECT, because the next two checks read lines()[0], which must exist.
      ASSERT_EQ(log.lines().size(), 1u);
      EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Warning);
      EXPECT_EQ(log.lines()[0].text, c.warning);
    } else {
      EXPECT_TRUE(log.lines().empty());
    }
  }
}

TEST_F(ExtensionMethodTest, ArrayReorderingInPlace) {
  std::vector<int> ints{1, 2, 3};
  std::vector<int>& same = ExtensionMethod::Reverse(ints);
  // Reverse returns the very vector it was given, so calls can be chained without a copy.
  EXPECT_EQ(&same, &ints);
  EXPECT_EQ(ints, (std::vector<int>{3, 2, 1}));

  struct Case {
    int offset;
    std::vector<int> expected;
  };
  // A positive offset moves elements towards the front: place i receives element (i + offset)
  // modulo the size. Offset 4 on three elements acts as 1. Offset -7 wraps to 2, so place 0
  // receives element 2, the value 3.
  const Case cases[] = {{1, {2, 3, 1}}, {-1, {3, 1, 2}}, {4, {2, 3, 1}}, {0, {1, 2, 3}}, {-7, {3, 1, 2}}};
  for (const Case& c : cases) {
    std::vector<int> a{1, 2, 3};
    ExtensionMethod::Shift(a, c.offset);
    EXPECT_EQ(a, c.expected) << "offset " << c.offset;
  }
  std::vector<int> none;
  ExtensionMethod::Shift(none, 3);  // nothing to wrap into

  int x = 1, y = 2;
  // Add treats the vector as a fixed set of slots: it fills the first null one and leaves later
  // nulls alone. With no null slot the item is dropped and the size stays the same.
  std::vector<int*> slots{&x, nullptr, nullptr};
  ExtensionMethod::Add(slots, &y);
  EXPECT_EQ(slots, (std::vector<int*>{&x, &y, nullptr}));
  std::vector<int*> full{&x};
  ExtensionMethod::Add(full, &y);
  EXPECT_EQ(full, (std::vector<int*>{&x}));
}

TEST_F(ExtensionMethodTest, CopiesAndConversions) {
  std::vector<int> list{1, 2};
  std::vector<int> copy = ExtensionMethod::Copy(list);
  copy.push_back(3);
  EXPECT_EQ(list.size(), 2u);
  const int raw[] = {7, 8};
  EXPECT_EQ(ExtensionMethod::ToList(std::span<const int>(raw)), (std::vector<int>{7, 8}));
  // The conversion to Vector2 drops z, and the way back fills z with 0, so a round trip loses
  // depth.
  const std::vector<Vector3> v3{{1, 2, 3}};
  EXPECT_EQ(ExtensionMethod::ToVector2(v3), std::vector<Vector2>{Vector2(1, 2)});
  const std::vector<Vector2> v2{{4, 5}};
  const std::vector<Vector3> back = ExtensionMethod::ToVector3(v2);
  EXPECT_EQ(back[0], Vector3(4, 5, 0));
}

TEST_F(ExtensionMethodTest, DestroyAllChildrenClearsAContainerAtTheEndOfTheFrame) {
  auto* container = engine::GameObject::Create("Trails");
  for (int i = 0; i < 3; ++i) engine::GameObject::Create("Trail", container->transform());
  // The grandchild shows that childCount counts direct children only: it stays 3 below, not 4.
  engine::GameObject::Create("Grandchild", container->transform()->GetChild(0));
  engine::Ref<engine::GameObject> keep(container);
  ExtensionMethod::DestroyAllChildren(container->transform());
  EXPECT_EQ(container->transform()->childCount(), 3);  // deferred
  engine::Engine::Get().Step(1);
  // A Ref turns null once its object is destroyed, so this proves that only the children went. It
  // must hold before the raw container pointer is used again.
  ASSERT_TRUE(keep);
  EXPECT_EQ(container->transform()->childCount(), 0);
  ExtensionMethod::DestroyAllChildren(nullptr);
}

TEST_F(ExtensionMethodTest, SetPivotOffsetMovesEveryVertex) {
  engine::Mesh mesh;
  mesh.SetVertices({{0, 0, 0}, {1, 2, 3}});
  ExtensionMethod::SetPivotOffset(&mesh, Vector2(1, -1));
  ExtensionMethod::SetPivotOffset(&mesh, Vector3(0, 0, 2));
  // The offsets add up over the two calls: (1, 2, 3) + (1, -1, 0) + (0, 0, 2) = (2, 1, 5). The
  // Vector2 form leaves z alone.
  EXPECT_EQ(mesh.vertices(), (std::vector<Vector3>{{1, -1, 2}, {2, 1, 5}}));
}

TEST_F(ExtensionMethodTest, TexturesCopyAndClear) {
  engine::Texture source(2, 1, "Src");
  source.SetPixel(1, 0, {10, 20, 30, 255});
  source.filterMode = engine::FilterMode::Point;
  auto copy = ExtensionMethod::CopyTexture(source);
  EXPECT_EQ(copy->pixels(), source.pixels());
  EXPECT_EQ(copy->filterMode, engine::FilterMode::Point);
  // Taken before Clear, so that the check below can tell whether the change of pixels was also
  // counted as a new revision.
  const uint64_t revision = source.revision();
  engine::Texture& cleared = ExtensionMethod::Clear(source);
  EXPECT_EQ(&cleared, &source);
  for (const auto& p : source.pixels()) EXPECT_EQ(p, (engine::Color32{0, 0, 0, 0}));
  EXPECT_GT(source.revision(), revision);
  EXPECT_EQ(copy->GetPixel(1, 0), (engine::Color32{10, 20, 30, 255}));  // the copy owns its pixels
}

TEST_F(ExtensionMethodTest, GetDataMonoAveragesTheChannelsOfEachFrame) {
  // Stereo frames: (0.5, 0), (0.25, 0.25), (-0.5, -0.5).
  const engine::AudioClip clip("Clip", {16384, 0, 8192, 8192, -16384, -16384}, 2, 100);
  struct Case {
    int offset;
    std::vector<float> expected;
  };
  // The offset counts frames, not single samples. From frame 1, three outputs read frames 1 and 2
  // and then wrap to frame 0, giving 0.25, -0.5, 0.25. Frame 0 averages 0.5 and 0 to 0.25.
  const Case cases[] = {{0, {0.25f, 0.25f, -0.5f}}, {1, {0.25f, -0.5f, 0.25f}}, {2, {-0.5f}}};
  for (const Case& c : cases) {
    // The buffer length decides how many frames are read. The fill of 9 lies outside the range of
    // audio samples, so a place left unwritten fails the comparison.
    std::vector<float> samples(c.expected.size(), 9.0f);
    ExtensionMethod::GetDataMono(clip, samples, c.offset);
    for (size_t k = 0; k < samples.size(); ++k) EXPECT_NEAR(samples[k], c.expected[k], 1e-4f) << c.offset << ":" << k;
  }
  std::vector<float> untouched{9.0f};
  LogCapture log;
  // Offset 5 lies past the clip's three frames. It is not wrapped: the buffer keeps its contents
  // and a message names the clip.
  ExtensionMethod::GetDataMono(clip, untouched, 5);
  EXPECT_EQ(untouched[0], 9.0f);
  EXPECT_TRUE(log.Contains("\"Clip\""));
}

class MeshMeasureTest : public ExtensionMethodTest {
 protected:
  // A unit square outline around the origin, on an object at (10, 5) scaled by 2.
  void SetUp() override {
    // The base set-up runs first, since its engine reset has to precede the creation of the
    // object.
    ExtensionMethodTest::SetUp();
    object = engine::GameObject::Create("Rock");
    object->transform()->SetPosition({10, 5, 0});
    object->transform()->SetLocalScale({2, 2, 1});
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}});
    object->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
  }
  engine::GameObject* object = nullptr;
};

TEST_F(MeshMeasureTest, BarycenterAndExtents) {
  EXPECT_EQ(ExtensionMethod::GetBarycenter(object->transform(), game::Space::Self), Vector3(0, 0, 0));
  EXPECT_EQ(ExtensionMethod::GetBarycenter(object->transform(), game::Space::World), Vector3(10, 5, 0));
  EXPECT_EQ(ExtensionMethod::WidthRange(object, game::Space::World), game::Range(9, 11));
  EXPECT_EQ(ExtensionMethod::HeightRange(object, game::Space::World), game::Range(4, 6));
  // Self space takes away the position but keeps the scale: the mesh spans -0.5 to 0.5, yet the
  // range is -1 to 1. World space adds the position, giving 9 to 11.
  EXPECT_EQ(ExtensionMethod::WidthRange(object, game::Space::Self), game::Range(-1, 1));
}

TEST_F(MeshMeasureTest, ClosestVerticalPointTakesTheHighestEdgeAboveTarget) {
  struct Case {
    Vector2 target;
    game::Space space;
    Vector2 expected;
  };
  // At x = 10.5 the vertical line crosses the bottom edge at y = 4 and the top edge at y = 6, and
  // the higher one wins. In Self space the position (10, 5) is subtracted, leaving (0.5, 1). When
  // no edge spans the target's x, the object's position is the fallback.
  const Case cases[] = {
      {{10.5f, 0}, game::Space::World, {10.5f, 6}},
      {{10.5f, 0}, game::Space::Self, {0.5f, 1}},
      {{11, 0}, game::Space::World, {10, 5}},   // on a vertical edge's x: no edge strictly around it
      {{30, 0}, game::Space::World, {10, 5}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ExtensionMethod::ClosestVerticalPoint(object, c.target, c.space), c.expected) << c.target.ToString();
}

TEST_F(MeshMeasureTest, ObjectsWithoutAMeshAreReported) {
  auto* bare = engine::GameObject::Create("Bare");
  bare->transform()->SetPosition({3, 4, 0});
  LogCapture log;
  EXPECT_EQ(ExtensionMethod::GetBarycenter(bare->transform(), game::Space::World), Vector3(3, 4, 0));
  EXPECT_EQ(ExtensionMethod::ClosestVerticalPoint(bare, {3, 0}, game::Space::World), Vector2(3, 4));
  // With no vertex to take in, the range keeps its starting ends, with min above max. A caller can
  // recognise the empty result by that reversed order.
  EXPECT_EQ(ExtensionMethod::WidthRange(bare, game::Space::Self), game::Range(2147483648.0f, -2147483648.0f));
  EXPECT_EQ(ExtensionMethod::HeightRange(nullptr, game::Space::World).min, 2147483648.0f);
  EXPECT_EQ(log.Count("\"Bare\" has no mesh with vertices"), 3);
  EXPECT_EQ(log.Count("a null object"), 1);
}

TEST_F(ExtensionMethodTest, ToTexture2DReadsWhatACameraDrewIntoItsTarget) {
  auto renderer = engine::Renderer::CreateHeadless(64, 32);
  ASSERT_NE(renderer, nullptr);
  auto target = std::make_shared<engine::RenderTexture>(16, 8, "Refraction");
  auto* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
  camera->backgroundColor = engine::Color(1, 0, 0, 1);
  camera->targetTexture = target;
  // The frame must be rendered before the read-back, since that is when the camera's red
  // background reaches the target.
  renderer->RenderFrame();
  auto image = ExtensionMethod::ToTexture2D(*renderer, *target);
  ASSERT_NE(image, nullptr);
  // The size follows the 16 by 8 target, not the renderer's own 64 by 32.
  EXPECT_EQ(image->width(), 16);
  EXPECT_EQ(image->height(), 8);
  EXPECT_EQ(image->GetPixel(3, 3), (engine::Color32{255, 0, 0, 255}));
}

TEST_F(ExtensionMethodTest, SetFrictionMakesOneMaterialAndThenReusesIt) {
  auto* ball = engine::GameObject::Create("Node");
  auto* collider = ball->AddComponent<engine::CircleCollider2D>();
  ExtensionMethod::SetFriction(collider, 0.6f);
  // Holding the pointer lets the second call be checked by identity: it must change this material
  // in place rather than create another.
  const std::shared_ptr<engine::PhysicsMaterial2D> made = collider->sharedMaterial();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->name, "Player");
  EXPECT_FLOAT_EQ(collider->friction(), 0.6f);

  ExtensionMethod::SetFriction(collider, 0.1f);
  EXPECT_EQ(collider->sharedMaterial(), made);
  EXPECT_FLOAT_EQ(collider->friction(), 0.1f);

  // A shared material changes for every collider that holds it.
  auto* other = engine::GameObject::Create("Other")->AddComponent<engine::CircleCollider2D>();
  other->SetSharedMaterial(made);
  ExtensionMethod::SetFriction(collider, 0.9f);
  EXPECT_FLOAT_EQ(other->friction(), 0.9f);

  LogCapture log;
  ExtensionMethod::SetFriction(nullptr, 1);
  EXPECT_TRUE(log.Contains("no collider"));
}

TEST_F(ExtensionMethodTest, HorizontalFOVWidensTheVerticalOneByTheAspect) {
  engine::Camera* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
  struct Case {
    float vertical, aspect, horizontal;
  };
  // The angle is 2 * atan(tan(vertical / 2) * aspect). For 60 degrees at 16:9, 0.57735 * 1.77778 =
  // 1.0264, whose arctangent is about 45.746 degrees, doubled to 91.4928. At aspect 1 both angles
  // agree.
  for (const Case& c : {Case{60, 16.0f / 9.0f, 91.4928f}, Case{90, 1, 90}, Case{60, 1, 60}}) {
    camera->fieldOfView = c.vertical;
    camera->SetAspect(c.aspect);
    EXPECT_NEAR(ExtensionMethod::HorizontalFOV(*camera), c.horizontal, 1e-3f) << c.vertical << " at " << c.aspect;
  }
}
