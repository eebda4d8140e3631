/*
 * Builds a demo scene that shows mesh shaders, vector shapes, a sprite and text styles on one
 * screen. World objects and canvas captions are made separately but placed from the same 1920 x
 * 1080 layout numbers: World turns them into world units and AddRect into offsets from the canvas
 * centre. BuildRenderDemo sets the grid and passes it to both sides, so a moved column or row
 * takes its captions along. The canvas has to exist before the captions and panels, which are
 * parented to it.
 */
#include "engine/ui/RenderDemo.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/VectorShape.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
// The screen is laid out in canvas units (1920 x 1080, origin bottom-left, as measured on a 16:9
// window); the camera shows 10 world units of height, so 108 canvas units make one world unit.
constexpr float kUnitsPerWorld = 108.0f;
const Color kCaption{0.93f, 0.95f, 1.0f, 0.92f};
const Color kAccent{1.0f, 0.84f, 0.35f, 1};

// Takes a layout point to the world, with the screen centre (960, 540) at the origin: (200, 790)
// becomes about (-7.04, 2.31).
Vector3 World(float cx, float cy, float z = 0) { return {(cx - 960) / kUnitsPerWorld, (cy - 540) / kUnitsPerWorld, z}; }

// ---- world ----

void AddCamera() {
  GameObject* go = GameObject::Create("Main Camera");
  go->tag = "MainCamera";
  go->transform()->SetPosition({0, 0, -10});
  auto* cam = go->AddComponent<Camera>();
  // This is half the visible height, so the view is 10 world units high, which kUnitsPerWorld
  // depends on (1080 / 10 = 108).
  cam->orthographicSize = 5;
}

// Takes half extents, so Quad(11, 5.2f) is 22 by 10.4 units. Positions and texture coordinates are
// listed in the same corner order: lower-left, upper-left, upper-right, lower-right.
std::shared_ptr<Mesh> Quad(float halfWidth, float halfHeight) {
  auto mesh = std::make_shared<Mesh>("Quad");
  mesh->SetVertices({{-halfWidth, -halfHeight, 0}, {-halfWidth, halfHeight, 0}, {halfWidth, halfHeight, 0}, {halfWidth, -halfHeight, 0}});
  mesh->SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  mesh->SetTriangles({0, 1, 2, 0, 2, 3});
  return mesh;
}

GameObject* AddMesh(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, Vector3 position,
                    int order = 0) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition(position);
  go->AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
  auto* r = go->AddComponent<MeshRenderer>();
  r->SetSharedMaterial(std::move(material));
  r->sortingOrder = order;
  return go;
}

// A 16:9 view is about 17.8 by 10 units, so the 22 by 10.4 quad spares about 2.1 at each side and
// 0.2 above and below. It covers views up to 2.2 times as wide as high. The order of -100 sorts it
// before the other meshes, which use 0.
void AddBackdrop() {
  auto m = std::make_shared<Material>("Background", "Demo Backdrop");
  m->SetColor("_Color1", Color{0.38f, 0.62f, 0.93f, 1});
  m->SetColor("_Color2", Color{0.16f, 0.27f, 0.58f, 1});
  m->SetColor("_ColorDark1", Color{0.2f, 0.33f, 0.62f, 1});
  m->SetColor("_ColorDark2", Color{0.07f, 0.11f, 0.3f, 1});
  m->SetColor("_VignetteColor", Color{0.02f, 0.03f, 0.12f, 0.8f});
  m->SetFloat("_NoiseAlpha", 0.35f);
  // Wider than any 16:9 view so other aspect ratios stay covered.
  AddMesh("Backdrop", Quad(11, 5.2f), m, {0, 0, 5}, -100);
}

// Sets what the kinds have in common and returns the component, so that the caller can fill in the
// fields its kind needs, such as radius or size. The GameObject keeps the component; the pointer
// is only borrowed.
VectorShape* AddShape(const char* name, ShapeKind kind, Vector3 position, Color color) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition(position);
  auto* s = go->AddComponent<VectorShape>();
  s->shape = kind;
  s->color = color;
  s->softEdge = 0.03f;
  return s;
}

// One of each kind of shape, in two rows.
void AddShapes(float left, float step, float rowA, float rowB) {
  VectorShape* s = AddShape("Circle", ShapeKind::Circle, World(left, rowA), {1.0f, 0.45f, 0.42f, 1});
  s->radius = 0.62f;
  s = AddShape("Ring", ShapeKind::Ring, World(left + step, rowA), {1.0f, 0.78f, 0.3f, 1});
  s->radius = 0.62f;
  s->innerRadius = 0.38f;
  s = AddShape("Arc", ShapeKind::Arc, World(left + 2 * step, rowA), {0.45f, 0.92f, 0.6f, 1});
  s->radius = 0.62f;
  s->innerRadius = 0.44f;
  s->startAngle = -120;
  s->arcAngle = 240;
  s->roundCaps = true;
  s = AddShape("RoundedBox", ShapeKind::RoundedBox, World(left + 3 * step, rowA), {0.5f, 0.8f, 1.0f, 1});
  s->size = {1.3f, 1.0f};
  s->cornerRadius = 0.24f;

  s = AddShape("Polygon", ShapeKind::Polygon, World(left, rowB), {0.8f, 0.55f, 1.0f, 1});
  s->radius = 0.64f;
  s->sides = 6;
  s = AddShape("Arrow", ShapeKind::Arrow, World(left + step, rowB), {1.0f, 0.6f, 0.85f, 1});
  s->size = {1.4f, 0.8f};
  s->shaftWidth = 0.32f;
  s->headLength = 0.55f;
  s = AddShape("Star", ShapeKind::Star, World(left + 2 * step, rowB), {1.0f, 0.88f, 0.35f, 1});
  s->radius = 0.7f;
  s->innerRadius = 0.32f;
  s->sides = 5;
  // The same box as "RoundedBox" above; apart from the colour, only lineWidth differs.
  s = AddShape("Outline", ShapeKind::RoundedBox, World(left + 3 * step, rowB), {1, 1, 1, 0.9f});
  s->size = {1.3f, 1.0f};
  s->cornerRadius = 0.24f;
  s->lineWidth = 0.08f;
}

// A hexagon fan whose rim runs through the hues: vertex colours through the default shader.
void AddVertexColourFan(Vector3 position) {
  auto mesh = std::make_shared<Mesh>("Fan");
  std::vector<Vector3> v{{0, 0, 0}};
  std::vector<Color> c{Color::white()};
  std::vector<int> t;
  const int n = 36;
  // Runs to n inclusive, giving 37 rim vertices 10 degrees apart, the last on top of the first so
  // that the fan closes.
  for (int i = 0; i <= n; ++i) {
    float a = i * 2 * Mathf::PI / n;
    v.push_back({0.7f * std::cos(a), 0.7f * std::sin(a), 0});
    // The remainder gives the closing vertex hue 0, like the first, so the colours meet without a
    // seam.
    c.push_back(Color::HSVToRGB(static_cast<float>(i % n) / n, 0.75f, 1));
    // The centre is vertex 0, so rim point i is vertex i + 1 and this triangle joins rim points i
    // - 1 and i. The first pass has no earlier point to join, which leaves 36 triangles.
    if (i > 0) t.insert(t.end(), {0, i, i + 1});
  }
  mesh->SetVertices(std::move(v));
  mesh->SetColors(std::move(c));
  mesh->SetTriangles(std::move(t));
  AddMesh("Default", mesh, std::make_shared<Material>("Default"), position);
}

// A small procedural picture drawn through the textured shader as a sprite.
void AddTexturedSprite(Vector3 position) {
  const int size = 128;
  auto texture = std::make_shared<Texture>(size, size, "Demo Tiles");
  std::vector<Color32> pixels(size * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Tiles are 32 pixels wide, four to a side. Pixel (40, 10) is in tile (1, 0), whose sum is
      // odd, so it is light.
      bool dark = ((x / 32) + (y / 32)) % 2 == 0;
      // Measured from pixel centres and relative to the middle of the picture, so both run from
      // just above -0.5 to just below 0.5.
      float fx = (x + 0.5f) / size - 0.5f, fy = (y + 0.5f) / size - 0.5f;
      // Falls from about 1 in the middle to 0 at a distance of 1 / 2.2, roughly 58 pixels; the
      // clamp keeps the corners from going negative.
      float glow = std::max(0.0f, 1 - std::sqrt(fx * fx + fy * fy) * 2.2f);
      Color base = dark ? Color{0.2f, 0.45f, 0.75f, 1} : Color{0.95f, 0.97f, 1, 1};
      pixels[y * size + x] = Color32::From(Color::Lerp(base, Color{1, 0.8f, 0.3f, 1}, glow * 0.8f));
    }
  texture->SetPixels(std::move(pixels));
  GameObject* go = GameObject::Create("Textured");
  go->transform()->SetPosition(position);
  auto* sr = go->AddComponent<SpriteRenderer>();
  sr->sprite = Sprite::Create(texture, {0.5f, 0.5f}, 96);
  sr->SetSharedMaterial(std::make_shared<Material>("Textured"));
}

// A disc laid out as the glow meshes are: |uv| is the distance from the centre (1 at the rim),
// uv2 the full-strength radius and the fall-off exponent.
void AddGlow(Vector3 position) {
  auto mesh = std::make_shared<Mesh>("Glow");
  std::vector<Vector3> v{{0, 0, 0}};
  std::vector<Vector2> uv{{0, 0}}, uv2{{0.25f, 2}};
  std::vector<int> t;
  const int n = 48;
  // The closing rim vertex repeats the first, as in the colour fan, and the indices are built the
  // same way.
  for (int i = 0; i <= n; ++i) {
    float a = i * 2 * Mathf::PI / n;
    v.push_back({0.85f * std::cos(a), 0.85f * std::sin(a), 0});
    // The coordinates lie on the unit circle although the disc's radius is 0.85, so their length
    // is a share of the radius, not a world distance.
    uv.push_back({std::cos(a), std::sin(a)});
    // The same pair goes on the centre and the whole rim, so interpolation leaves it constant
    // across the disc.
    uv2.push_back({0.25f, 2});
    if (i > 0) t.insert(t.end(), {0, i, i + 1});
  }
  mesh->SetVertices(std::move(v));
  mesh->SetUV(std::move(uv));
  mesh->SetUV2(std::move(uv2));
  mesh->SetTriangles(std::move(t));
  auto m = std::make_shared<Material>("Glow");
  m->SetColor("_Color", Color{1.0f, 0.85f, 0.45f, 1});
  m->SetFloat("_Additive", 1);
  AddMesh("Glow", mesh, m, position);
  // The solid core's radius of 0.16 stays inside the full-strength zone, which ends at 0.25 *
  // 0.85, about 0.21.
  AddShape("GlowCore", ShapeKind::Circle, position, {1, 0.97f, 0.88f, 1})->radius = 0.16f;
}

// ---- canvas ----

// Placed from the canvas centre, as the world is from the camera, so captions stay under their
// shapes in a window of any shape.
RectTransform* AddRect(const char* name, Transform* parent, Vector2 center, Vector2 size) {
  GameObject* go = GameObject::Create(name, parent);
  auto* rt = go->AddComponent<RectTransform>();
  rt->SetSizeDelta(size);
  // A new RectTransform has its anchors and pivot at 0.5, so the anchored position is the offset
  // between the two centres: a centre of (560, 1010) becomes (-400, 470). This holds for parents
  // centred on the layout, such as the canvas root; under a smaller panel the same numbers would
  // land elsewhere.
  rt->SetAnchoredPosition(center - Vector2{960, 540});
  return rt;
}

template <class T = Text>
T* AddLabel(Transform* parent, const std::string& text, Vector2 center, Vector2 size, int fontSize,
            TextAnchor alignment = TextAnchor::MiddleCenter, bool bold = false, Color color = kCaption) {
  T* t = AddRect("Text", parent, center, size)->gameObject()->template AddComponent<T>();
  t->text = text;
  t->fontSize = fontSize;
  t->alignment = alignment;
  t->fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
  t->color = color;
  // Labels would otherwise be hit by the UI ray cast and come ahead of the graphics they are drawn
  // over.
  t->raycastTarget = false;
  return t;
}

// Later siblings draw on top, so a panel has to be added before the labels that stand on it.
Image* AddPanel(Transform* parent, const char* name, Vector2 center, Vector2 size, Color color) {
  Image* image = AddRect(name, parent, center, size)->gameObject()->AddComponent<Image>();
  image->color = color;
  return image;
}

Canvas* AddCanvas() {
  GameObject* go = GameObject::Create("Canvas");
  go->AddComponent<RectTransform>();
  // Matching the height keeps one canvas unit per 1/108 of a world unit, like the camera.
  go->AddComponent<CanvasScaler>()->matchWidthOrHeight = 1;
  Canvas* canvas = go->AddComponent<Canvas>();
  // Has to be on the canvas's own object, because its Raycast looks the Canvas up with
  // GetComponent and finds no hits without one.
  go->AddComponent<GraphicRaycaster>();
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  return canvas;
}

void AddCaptions(Transform* canvas, float left, float step, float rowA, float rowB, float rowC) {
  // The order must follow AddShapes: the first four names belong to row A and the last four to row
  // B. For i = 1 these are "Ring" and "Arrow", both at x = 465.
  const char* shapes[] = {"Circle", "Ring", "Arc", "Rounded box", "Polygon", "Arrow", "Star", "Outline"};
  for (int i = 0; i < 4; ++i) {
    // A caption 40 high, centred 100 below the row, starts 80 below it; the star, the tallest
    // shape, reaches 0.7 * 108, about 76.
    AddLabel(canvas, shapes[i], {left + i * step, rowA - 100}, {250, 40}, 26);
    AddLabel(canvas, shapes[i + 4], {left + i * step, rowB - 100}, {250, 40}, 26);
  }
  const char* shaders[] = {"Default", "Textured", "Glow", "Fader"};
  // This row needs more room: the fader tile reaches 90 below the centre and the glow about 92,
  // which is where these captions start.
  for (int i = 0; i < 4; ++i) AddLabel(canvas, shaders[i], {left + i * step, rowC - 112}, {250, 40}, 26);
}

// The fader halfway through its sweep ("_Slide" 0.5) over a striped tile.
void AddFaderTile(Transform* canvas, Vector2 center) {
  // The stripes are centred at -75, -25, 25 and 75 from the tile's centre. Being 25 high, they
  // leave equal gaps and end at 87.5, inside the fader's 90. They are added first so that the
  // fader draws over them.
  for (int i = 0; i < 4; ++i)
    AddPanel(canvas, "Stripe", {center.x, center.y - 75 + 50 * i}, {190, 25}, Color{1, 1, 1, 0.55f});
  Image* fader = AddPanel(canvas, "Fader", center, {190, 180}, Color::white());
  auto m = std::make_shared<Material>("Fader", "Demo Fader");
  m->SetColor("_Color", Color{0.06f, 0.08f, 0.2f, 1});
  m->SetFloat("_Slide", 0.5f);
  // With a material set, Image::Draw goes through the shader whenever the context has shaders;
  // without them the tile is a plain white quad.
  fader->material = m;
}

void AddTitle(Transform* canvas) {
  // Both title lines are 1000 wide around x = 560, so their left edges line up at 60 despite the
  // different font sizes.
  AddLabel(canvas, "Wobble render demo", {560, 1010}, {1000, 80}, 56, TextAnchor::MiddleLeft, true, Color::white());
  AddLabel(canvas, "Shaders, vector shapes and text on one screen", {560, 955}, {1000, 40}, 28, TextAnchor::MiddleLeft);
}

// The right-hand panel: sizes, weights, alignments, colour tags, Cyrillic and wrapping.
void AddTextStyles(Transform* canvas) {
  // The text column runs from 1250 to 1860 with its centre at 1555; the panel adds 20 on each
  // side.
  const float x0 = 1250, width = 610, cx = x0 + width / 2;
  AddPanel(canvas, "TextPanel", {cx, 520}, {width + 40, 960}, Color{0.02f, 0.04f, 0.14f, 0.45f});
  AddLabel(canvas, "Text styles", {cx, 960}, {width, 60}, 40, TextAnchor::MiddleLeft, true, kAccent);

  // The three samples share one centre height and box height and are aligned to the bottom, so
  // different sizes stand on a common lower edge. Their boxes start at 1250, 1400 and 1600, and
  // the last ends at the column's right edge.
  AddLabel(canvas, "Size 20", {x0 + 70, 895}, {140, 60}, 20, TextAnchor::LowerLeft);
  AddLabel(canvas, "Size 32", {x0 + 250, 895}, {200, 60}, 32, TextAnchor::LowerLeft);
  AddLabel(canvas, "Size 48", {x0 + 480, 895}, {260, 60}, 48, TextAnchor::LowerLeft);

  AddLabel(canvas, "Regular weight", {x0 + 150, 830}, {300, 50}, 32, TextAnchor::MiddleLeft);
  AddLabel(canvas, "Bold weight", {x0 + 455, 830}, {300, 50}, 32, TextAnchor::MiddleLeft, true);

  AddLabel<RichText>(canvas,
                     "<color=#FFD54A>Rich</color> text: <b>bold</b>, <color=#7CF29A>green</color>, "
                     "<color=#FF8FAB>pink</color> and <b><color=#8FD3FF>both</color></b>",
                     {cx, 760}, {width, 50}, 30, TextAnchor::MiddleLeft, false, Color::white());

  AddLabel(canvas, "Русский: Съешь же ещё этих мягких французских булок, да выпей чаю.", {cx, 670}, {width, 100},
           30, TextAnchor::UpperLeft, false, Color{0.85f, 1.0f, 0.9f, 1});

  // The nine alignments inside one frame.
  AddPanel(canvas, "AlignFrame", {cx, 500}, {width, 220}, Color{1, 1, 1, 0.1f});
  const char* names[] = {"Upper left", "Upper center", "Upper right", "Middle left", "Middle center",
                         "Middle right", "Lower left", "Lower center", "Lower right"};
  // The index is cast straight to TextAnchor, so the names must stay in the order of its
  // enumerators. The nine labels share one rectangle, 12 units inside the frame at the sides and
  // 10 at top and bottom, and only the alignment keeps them apart. Index 4, the middle one, is
  // bold and accented.
  for (int i = 0; i < 9; ++i)
    AddLabel(canvas, names[i], {cx, 500}, {width - 24, 200}, 24, static_cast<TextAnchor>(i), i == 4,
             i == 4 ? kAccent : kCaption);

  // The text quotes its own line spacing, so the wording and the value set below have to change
  // together.
  Text* wrapped = AddLabel(canvas,
                           "Long text wraps inside its rectangle and keeps whole words together; "
                           "line spacing 1.25 opens the lines up.",
                           {cx, 270}, {width, 150}, 30, TextAnchor::UpperLeft);
  wrapped->lineSpacing = 1.25f;
  AddLabel(canvas, "Behind everything: the \"Background\" shader, a gradient with grain and a vignette.", {cx, 105},
           {width, 70}, 24, TextAnchor::LowerLeft, false, Color{1, 1, 1, 0.75f});
}
}  // namespace

void BuildRenderDemo() {
  // The grid is in canvas units, with columns at x = 200, 465, 730 and 995. A step of 265 is about
  // 2.45 world units, wider than the widest shape (1.4) and the 250-unit captions, so neighbours
  // do not touch.
  const float left = 200, step = 265, rowA = 790, rowB = 530, rowC = 260;
  AddCamera();
  AddBackdrop();
  AddShapes(left, step, rowA, rowB);
  AddVertexColourFan(World(left, rowC));
  AddTexturedSprite(World(left + step, rowC));
  AddGlow(World(left + 2 * step, rowC));

  Canvas* canvas = AddCanvas();
  Transform* root = canvas->transform();
  AddTitle(root);
  AddCaptions(root, left, step, rowA, rowB, rowC);
  AddFaderTile(root, {left + 3 * step, rowC});
  AddTextStyles(root);
}

}  // namespace engine
