// DrawList: batching decides how many draw calls a frame costs, so merging must happen exactly
// when texture and blend match the last batch; bad indices must never reach SDL, and a list that
// is cleared every frame must keep its storage.

#include <gtest/gtest.h>

#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace rendertest {
namespace {

using engine::BlendMode;
using engine::Color32;
using engine::DrawList;
using engine::DrawVertex;
using engine::Rect;
using engine::Texture;

const DrawVertex kTri[3] = {{0, 0, {255, 0, 0, 255}, -0.5f, 0.2f}, {10, 0, {}, 1.5f, 0.5f}, {0, 10, {}, 0.5f, 2.0f}};
const int kTriIndices[3] = {0, 1, 2};

TEST(DrawListTest, MergesOnlyIntoAMatchingLastBatch) {
  Texture a(2, 2), b(2, 2);
  struct Step {
    const Texture* texture;
    BlendMode blend;
  };
  const Step steps[] = {{nullptr, BlendMode::Blend}, {nullptr, BlendMode::Blend}, {&a, BlendMode::Blend},
                        {&a, BlendMode::Blend},      {&a, BlendMode::Add},      {&b, BlendMode::Add},
                        {nullptr, BlendMode::Blend}};
  DrawList list;
  for (const Step& s : steps) list.AddTriangles(kTri, 3, kTriIndices, 3, s.texture, s.blend);
  // Runs of equal steps merge; a return to an earlier texture starts a new batch (order matters).
  ASSERT_EQ(list.batches().size(), 5u);
  const int expectedTriangles[] = {2, 2, 1, 1, 1};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(static_cast<int>(list.batches()[i].indices.size()) / 3, expectedTriangles[i]) << "batch " << i;
  }
  // Merged indices point at the merged vertices.
  EXPECT_EQ(list.batches()[0].indices, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(list.triangleCount(), 7);
}

TEST(DrawListTest, DropsBadTrianglesAndClampsTexturedCoordinates) {
  DrawList list;
  const int indices[] = {0, 1, 2, 0, 1, 3, -1, 1, 2, 2, 1};  // a good triangle, two bad, a stray pair
  Texture tex(1, 1);
  list.AddTriangles(kTri, 3, indices, 11, &tex);
  ASSERT_EQ(list.batches().size(), 1u);
  const auto& batch = list.batches()[0];
  EXPECT_EQ(batch.indices, (std::vector<int>{0, 1, 2}));
  for (const DrawVertex& v : batch.vertices) {
    EXPECT_GE(v.u, 0.0f);
    EXPECT_LE(v.u, 1.0f);
    EXPECT_GE(v.v, 0.0f);
    EXPECT_LE(v.v, 1.0f);
  }
  // Untextured geometry keeps its coordinates (nothing samples them).
  list.Clear();
  list.AddTriangles(kTri, 3, kTriIndices, 3);
  EXPECT_FLOAT_EQ(list.batches()[0].vertices[0].u, -0.5f);
}

TEST(DrawListTest, ClearKeepsStorageForTheNextFrame) {
  DrawList list;
  auto fill = [&list] {
    for (int i = 0; i < 100; ++i) list.AddQuad(Rect(0, 0, 4, 4), Color32{1, 2, 3, 255});
  };
  fill();
  const DrawVertex* vertices = list.batches()[0].vertices.data();
  const int* indices = list.batches()[0].indices.data();
  list.Clear();
  EXPECT_TRUE(list.empty());
  fill();
  ASSERT_EQ(list.batches().size(), 1u);
  EXPECT_EQ(list.batches()[0].vertices.data(), vertices);
  EXPECT_EQ(list.batches()[0].indices.data(), indices);
  EXPECT_EQ(list.vertexCount(), 400);
}

// The glow draws the frame's view again into a small image: every batch, scaled, in order, with
// its cover, and what lay under the cover still known.
TEST(DrawListTest, AppendScaledCopiesEveryBatchWithItsCover) {
  Texture a(2, 2);
  DrawList view;
  view.AddQuad(Rect(0, 0, 80, 40), {}, &a, BlendMode::None);
  view.MarkOpaqueCover(Rect(0, 0, 80, 40));
  view.AddTriangles(kTri, 3, kTriIndices, 3, nullptr, BlendMode::Add);
  view.AddTriangles(kTri, 3, kTriIndices, 3, nullptr, BlendMode::Add);
  DrawList small;
  small.AppendScaled(view, 0.25f, 0.5f);
  ASSERT_EQ(small.batches().size(), 2u);
  EXPECT_EQ(small.batches()[0].texture, &a);
  EXPECT_EQ(small.batches()[1].blend, BlendMode::Add);
  EXPECT_EQ(small.batches()[1].indices, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_FLOAT_EQ(small.batches()[1].vertices[1].x, 2.5f);
  EXPECT_FLOAT_EQ(small.batches()[1].vertices[2].y, 5.0f);
  EXPECT_TRUE(small.CoversTarget(20, 20));
  EXPECT_EQ(small.batchesUnderCover(), 1u);
}

}  // namespace
}  // namespace rendertest
