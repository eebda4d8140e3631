#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <fstream>

#include "UITestSupport.h"
#include "engine/render/DrawList.h"
#include "engine/render/ImageAtlas.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Utf8.h"

namespace engine::test {
namespace {

class TextTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    canvas = MakeCanvas();
  }
  template <class T = Text>
  T* Label(const std::string& content, Vector2 size = {600, 200}, int fontSize = 40) {
    T* t = AddGraphic<T>("Label", canvas->transform(), {}, size);
    t->text = content;
    t->fontSize = fontSize;
    return t;
  }
  DrawList Draw() {
    DrawList list;
    Canvas::DrawAll(list, 1920, 1080);
    return list;
  }
  static int OpaquePixels(const Texture* t) {
    int n = 0;
    for (const Color32& p : t->pixels()) n += p.a > 128;
    return n;
  }
  Canvas* canvas = nullptr;
};

TEST_F(TextTest, DefaultFacesCoverLatinAndCyrillic) {
  for (bool bold : {false, true}) {
    TTF_Font* font = FontLibrary::Get(FontLibrary::DefaultFontPath(bold), 32);
    ASSERT_NE(font, nullptr);
    for (char32_t c : Utf8::Decode("AzЖжЯяЁё0?\xEF\xBF\xBD"))
      EXPECT_TRUE(TTF_GlyphIsProvided32(font, c)) << "U+" << std::hex << static_cast<int>(c);
  }
}

TEST_F(TextTest, DrawsInsideItsRectangleAtItsAlignment) {
  Text* t = Label("Hello, мир", {600, 200});
  t->alignment = TextAnchor::LowerRight;
  DrawList list = Draw();
  const Texture* texture = t->cachedTexture();
  ASSERT_NE(texture, nullptr);
  EXPECT_GT(OpaquePixels(texture), 200);
  ASSERT_EQ(list.batches().size(), 1u);
  EXPECT_EQ(list.batches()[0].texture, texture);
  // The rectangle spans x 660..1260 and y (window, top-down) 440..640; the quad hugs its
  // lower-right corner.
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (const auto& v : list.batches()[0].vertices) {
    minX = std::min(minX, v.x);
    maxX = std::max(maxX, v.x);
    minY = std::min(minY, v.y);
    maxY = std::max(maxY, v.y);
  }
  EXPECT_GE(minX, 660);
  EXPECT_NEAR(maxX, 1260, 2);
  EXPECT_NEAR(maxY, 640, 2);
  EXPECT_GT(minY, 560);  // one line of 40-pixel text
  EXPECT_NEAR(maxX - minX, texture->width(), 0.01f);
}

TEST_F(TextTest, WrapsIntoMoreLinesInANarrowRectangleAndTruncatesBelowIt) {
  Text* wide = Label("Press Start to roll the ball", {1800, 300});
  Text* narrow = Label("Press Start to roll the ball", {300, 300});
  Text* shortRect = Label("Press Start to roll the ball", {300, 60});
  Draw();
  ASSERT_NE(wide->cachedTexture(), nullptr);
  ASSERT_NE(narrow->cachedTexture(), nullptr);
  EXPECT_LE(narrow->cachedTexture()->width(), 300);
  EXPECT_GE(narrow->cachedTexture()->height(), 2 * wide->cachedTexture()->height());
  // Only the first line fits in 60 units.
  ASSERT_NE(shortRect->cachedTexture(), nullptr);
  EXPECT_EQ(shortRect->cachedTexture()->height(), wide->cachedTexture()->height());

  shortRect->verticalOverflow = VerticalWrapMode::Overflow;
  Draw();
  EXPECT_EQ(shortRect->cachedTexture()->height(), narrow->cachedTexture()->height());
}

TEST_F(TextTest, BoldIsWiderAndLineSpacingSpreadsLines) {
  Text* regular = Label("Level 12");
  Text* bold = Label("Level 12");
  bold->fontStyle = FontStyle::Bold;
  Text* single = Label("a\nb");
  Text* spaced = Label("a\nb");
  spaced->lineSpacing = 2;
  Draw();
  EXPECT_GT(bold->cachedTexture()->width(), regular->cachedTexture()->width());
  EXPECT_GT(spaced->cachedTexture()->height(), single->cachedTexture()->height() + 30);
}

TEST_F(TextTest, RasterisesOnlyWhenWhatItShowsChanges) {
  Text* t = Label("Score 10");
  Draw();
  Draw();
  EXPECT_EQ(t->rasterCount(), 1);
  t->color = Color{1, 0, 0, 0.5f};  // colour and alpha go to the vertices
  DrawList list = Draw();
  EXPECT_EQ(t->rasterCount(), 1);
  EXPECT_EQ(list.batches()[0].vertices[0].color, (Color32{255, 0, 0, 128}));

  t->text = "Score 11";
  Draw();
  EXPECT_EQ(t->rasterCount(), 2);
  t->rectTransform()->SetSizeDelta({500, 200});
  Draw();
  EXPECT_EQ(t->rasterCount(), 3);
  t->fontSize = 20;
  Draw();
  EXPECT_EQ(t->rasterCount(), 4);

  // A scale animation stretches the texture and redraws it once the scale settles.
  for (float s : {0.9f, 0.95f, 1.0f}) {
    t->transform()->SetLocalScale({s, s, 1});
    Draw();
  }
  EXPECT_EQ(t->rasterCount(), 4);
  Draw();
  EXPECT_EQ(t->rasterCount(), 4);  // back at the drawn scale
  t->transform()->SetLocalScale({0.5f, 0.5f, 1});
  Draw();
  EXPECT_EQ(t->rasterCount(), 5);  // far from the drawn scale: redrawn at once
  // Back to the scale before and settled there (a hover let go): the raster kept is taken back.
  const Texture* small = t->cachedTexture();
  t->transform()->SetLocalScale({1, 1, 1});
  Draw();
  Draw();
  EXPECT_EQ(t->rasterCount(), 5);
  t->transform()->SetLocalScale({0.5f, 0.5f, 1});
  Draw();
  EXPECT_EQ(t->rasterCount(), 5);
  EXPECT_EQ(t->cachedTexture(), small);
}

// On accelerated devices texts shown a texel per pixel draw from one atlas texture: one batch
// for every label, and only what changed is copied in again.
TEST_F(TextTest, LabelsDrawnAtTheirScaleShareTheImageAtlas) {
  ImageAtlas atlas(512, 256);
  auto draw = [&] {
    DrawList list;
    atlas.BeginFrame();
    Canvas::DrawAll(list, 1920, 1080, nullptr, {nullptr, &atlas});
    return list;
  };
  Text* a = Label("Level 1");
  Text* b = Label("Уровень 2");
  Label("Three");
  DrawList list = draw();
  ASSERT_EQ(list.batches().size(), 1u);
  EXPECT_EQ(list.batches()[0].texture, &atlas.texture());
  EXPECT_EQ(list.triangleCount(), 6);
  EXPECT_EQ(atlas.entryCount(), 3);

  // The entry holds the text's texels, a texel per pixel.
  const Texture* own = a->cachedTexture();
  const ImageAtlas::Entry* e = atlas.Find(*own);
  ASSERT_NE(e, nullptr);
  const int x0 = static_cast<int>(std::lround(e->uv.xMin() * 512)), y0 = static_cast<int>(std::lround(e->uv.yMin() * 256));
  EXPECT_EQ(std::lround(e->uv.width * 512), own->width());
  int differing = 0;
  for (int y = 0; y < own->height(); ++y)
    for (int x = 0; x < own->width(); ++x) differing += !(atlas.texture().GetPixel(x0 + x, y0 + y) == own->GetPixel(x, y));
  EXPECT_EQ(differing, 0);

  // A changed text takes a new entry; an unchanged frame copies nothing.
  const uint64_t revision = atlas.texture().revision();
  draw();
  EXPECT_EQ(atlas.texture().revision(), revision);
  b->text = "Уровень 3";
  EXPECT_EQ(draw().batches().size(), 1u);
  EXPECT_EQ(atlas.entryCount(), 4);
  Texture::Region changed;
  ASSERT_TRUE(atlas.texture().ChangedSince(revision, changed));
  EXPECT_EQ(changed.width, b->cachedTexture()->width() + 2);  // the new entry and its border only

  // A stretched text draws from its own texture, filtered, between the others.
  a->transform()->SetLocalScale({0.9f, 0.9f, 1});
  list = draw();
  ASSERT_EQ(list.batches().size(), 2u);
  EXPECT_EQ(list.batches()[0].texture, a->cachedTexture());
  EXPECT_EQ(a->cachedTexture()->filterMode, FilterMode::Bilinear);
}

// Texts that keep changing fill the atlas with old copies; it starts over between frames, and
// texts that do not fit meanwhile draw from their own textures.
TEST_F(TextTest, AFullImageAtlasStartsOverBetweenFrames) {
  ImageAtlas atlas(256, 64);
  Text* t = Label("0", {300, 60});
  int fromOwnTexture = 0;
  for (int i = 1; i < 40; ++i) {
    t->text = std::to_string(i * 1111);
    DrawList list;
    atlas.BeginFrame();
    Canvas::DrawAll(list, 1920, 1080, nullptr, {nullptr, &atlas});
    ASSERT_EQ(list.batches().size(), 1u);
    fromOwnTexture += list.batches()[0].texture == t->cachedTexture();
  }
  EXPECT_GT(atlas.startOvers(), 0);
  EXPECT_LE(fromOwnTexture, atlas.startOvers() + 1);  // at most the frames that found it full
  EXPECT_LE(atlas.entryCount(), 10);

  // What a render texture shows is drawn on the device: it is never copied in.
  RenderTexture target(16, 16);
  atlas.BeginFrame();
  EXPECT_EQ(atlas.Find(target), nullptr);
}

TEST_F(TextTest, AWindowResizedThroughManySizesKeepsFewFontsOpen) {
  Text* t = Label("Resizing");
  for (int width = 800; width < 1900; width += 10) {
    Canvas::DrawAll(*std::make_unique<DrawList>(), width, width * 9 / 16);
    Canvas::DrawAll(*std::make_unique<DrawList>(), width, width * 9 / 16);  // settled: drawn at this size
  }
  EXPECT_GT(t->rasterCount(), 50);
  EXPECT_LE(FontLibrary::openCount(), 49u);
  EXPECT_NE(t->cachedTexture(), nullptr);
  // Fonts opened again after a trim still draw.
  EXPECT_NE(FontLibrary::Get(FontLibrary::DefaultFontPath(false), 40), nullptr);
}

TEST_F(TextTest, RichTextBakesTagColoursAndPlainTextDrawsWhite) {
  RichText* rich = Label<RichText>("<color=#FF0000>red</color> <b>and</b> <color=#0000FF>blue</color>");
  Text* plain = Label("plain");
  plain->color = Color{0, 1, 0, 1};
  Draw();
  bool red = false, blue = false;
  for (const Color32& p : rich->cachedTexture()->pixels()) {
    if (p.a < 200) continue;
    red |= p.r > 200 && p.g < 60 && p.b < 60;
    blue |= p.b > 200 && p.r < 60 && p.g < 60;
  }
  EXPECT_TRUE(red);
  EXPECT_TRUE(blue);
  for (const Color32& p : plain->cachedTexture()->pixels()) {
    if (p.a > 0) {
      ASSERT_EQ(p.r + p.g + p.b, 3 * 255);
    }
  }
  // A colour change of rich text changes what is baked.
  int before = rich->rasterCount();
  rich->color = Color{0, 0, 0, 1};
  Draw();
  EXPECT_EQ(rich->rasterCount(), before + 1);
}

TEST_F(TextTest, BadInputIsReportedOnceAndDrawingGoesOn) {
  LogCapture log;
  Text* broken = Label("ab\xFF\xFE" "cd");
  Text* missing = Label("never drawn");
  missing->font = "/nonexistent/NoSuchFont.ttf";
  std::string garbagePath = ::testing::TempDir() + "/not-a-font.ttf";
  { std::ofstream(garbagePath) << "this is not a font"; }
  Text* garbage = Label("never drawn either");
  garbage->font = garbagePath;
  Text* fine = Label("still drawn");

  for (int i = 0; i < 3; ++i) {
    broken->text = i % 2 ? "ab\xFF\xFE" "cd" : "ab\xFF\xFE" "cd ";  // forces a new raster each time
    Draw();
  }
  EXPECT_EQ(log.Count("invalid UTF-8"), 1);
  EXPECT_TRUE(log.Contains("Canvas/Label"));
  EXPECT_NE(broken->cachedTexture(), nullptr);
  EXPECT_EQ(log.Count("NoSuchFont.ttf"), 1);
  EXPECT_TRUE(log.Contains("file not found"));
  EXPECT_EQ(log.Count("not-a-font.ttf"), 1);
  EXPECT_EQ(missing->cachedTexture(), nullptr);
  EXPECT_EQ(garbage->cachedTexture(), nullptr);
  EXPECT_NE(fine->cachedTexture(), nullptr);

  // The replacement character has a glyph, so the bad text is as wide as "ab??cd".
  Text* replaced = Label("ab\xEF\xBF\xBD\xEF\xBF\xBD" "cd");
  broken->text = "ab\xFF\xFE" "cd";
  Draw();
  EXPECT_EQ(broken->cachedTexture()->width(), replaced->cachedTexture()->width());
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

// A text field keeps whole characters within its byte limit, drops control characters and
// broken bytes, and takes back one character (not one byte) at a time.
TEST(TextField, KeepsWholeCharactersWithinItsLimit) {
  const struct {
    std::string typed;
    size_t limit;
    std::string kept;
  } cases[] = {
      {"Cave", 64, "Cave"},
      {"a\tb\nc\x7f", 64, "abc"},
      {"bad\xff\xfe", 64, "bad"},
      {"ЖЖЖ", 5, "ЖЖ"},  // two bytes each: the third does not fit whole
      {std::string(80, 'x'), 64, std::string(64, 'x')},
  };
  for (const auto& c : cases) EXPECT_EQ(TextField::Clean(c.typed, c.limit), c.kept) << c.typed;
  std::string text = "aЖ€";
  TextField::RemoveLast(text);
  EXPECT_EQ(text, "aЖ");
  TextField::RemoveLast(text);
  TextField::RemoveLast(text);
  TextField::RemoveLast(text);
  EXPECT_EQ(text, "");
}

}  // namespace
}  // namespace engine::test
