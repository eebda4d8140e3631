/*
 * Connects the render layer's components and assets to reflection and to the asset database.
 * RegisterRenderTypes is the entry point: it gives the type registry the enum names and the
 * component types, whose Reflect functions name their properties and bounds, and gives the asset
 * database one loader per asset type. A loader gets a request holding either an inline definition
 * or a path, and returns the finished object, or null when it cannot make one. Materials and
 * sprites fetch their textures through the asset database again, so one load can start another
 * from inside itself.
 */
#include "engine/render/RenderTypes.h"

#include <cctype>
#include <filesystem>

#include "engine/reflect/AssetDatabase.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostEffect.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/VectorShape.h"

namespace engine {

namespace {
// The JSON of a request: its inline definition or its file. Null with the request's error set.
const nlohmann::json* Document(const AssetRequest& request) {
  // An inline definition wins over the path, so the file is not read when both are given.
  if (request.definition) return request.definition;
  return AssetDatabase::Get().ReadJson(request.path, request.error);
}

// Gives assets a readable name: "ui/icons/star.png" becomes "star". A request without a path, as
// an inline definition may be, gets the fallback.
std::string StemOf(const AssetRequest& request, const char* fallback) {
  return request.path.empty() ? fallback : std::filesystem::path(request.path).stem().string();
}

// Goes by the extension alone, in any letter case, so "Hero.PNG" counts. An inline definition is
// never an image, whatever its path says, which sends LoadSprite down its JSON branch and makes
// LoadTexture refuse it.
bool IsImageFile(const AssetRequest& request) {
  if (request.definition) return false;
  std::string ext = std::filesystem::path(request.path).extension().string();
  // std::tolower is undefined for negative values, which the bytes of a non-ASCII name can be
  // where char is signed; hence the cast to unsigned char.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".bmp";
}

// Material::FromJson and Sprite::FromJson receive this function to resolve the texture paths in
// their JSON. It takes no request, so a caller that wants an error on the request has to set it
// itself, as LoadSprite does.
std::shared_ptr<Texture> ContentTexture(const std::string& path) { return AssetDatabase::Get().Load<Texture>(path); }

std::shared_ptr<Texture> LoadTexture(const AssetRequest& request) {
  if (!IsImageFile(request)) {
    request.error = "a texture is an image file (.png, .jpg, .bmp)";
    return nullptr;
  }
  auto tex = Texture::Load(request.file.string(), request.error);
  if (tex) tex->name = StemOf(request, "Texture");
  return tex;
}

std::shared_ptr<Material> LoadMaterial(const AssetRequest& request) {
  const nlohmann::json* doc = Document(request);
  if (!doc) return nullptr;
  auto m = Material::FromJson(*doc, request.error, ContentTexture);
  // The file's stem only fills in for a missing "name" key; a name given in the JSON stands.
  if (m && !doc->contains("name")) m->name = StemOf(request, "Material");
  return m;
}

std::shared_ptr<Sprite> LoadSprite(const AssetRequest& request) {
  if (IsImageFile(request)) {
    auto tex = ContentTexture(request.path);
    if (!tex) {
      request.error = "its image cannot be loaded";
      return nullptr;
    }
    auto sprite = Sprite::Create(std::move(tex));
    if (sprite) sprite->name = StemOf(request, "Sprite");
    return sprite;
  }
  const nlohmann::json* doc = Document(request);
  if (!doc) return nullptr;
  auto sprite = Sprite::FromJson(*doc, request.error, ContentTexture);
  if (sprite && !doc->contains("name")) sprite->name = StemOf(request, "Sprite");
  return sprite;
}

std::shared_ptr<Mesh> LoadMesh(const AssetRequest& request) {
  const nlohmann::json* doc = Document(request);
  if (!doc) return nullptr;
  auto mesh = Mesh::FromJson(*doc, request.error);
  if (mesh && !doc->contains("name")) mesh->name = StemOf(request, "Mesh");
  return mesh;
}

std::shared_ptr<RenderTexture> LoadRenderTexture(const AssetRequest& request) {
  const nlohmann::json* doc = Document(request);
  if (!doc) return nullptr;
  // On JSON that is not an object, find returns end(), so looking both keys up before the
  // is_object test is harmless.
  const auto w = doc->find("width"), h = doc->find("height");
  // The order of these tests matters: get<int> throws on a string or an object, so it is reached
  // only once both keys exist and hold integers. Sizes 1 and 8192 pass, 0 and 8193 fail, and so
  // does 256.0, which JSON parses as a float.
  if (!doc->is_object() || w == doc->end() || h == doc->end() || !w->is_number_integer() ||
      !h->is_number_integer() || w->get<int>() <= 0 || h->get<int>() <= 0 || w->get<int>() > 8192 ||
      h->get<int>() > 8192) {
    request.error = "a render texture is {\"width\": W, \"height\": H} with sizes from 1 to 8192";
    return nullptr;
  }
  return std::make_shared<RenderTexture>(w->get<int>(), h->get<int>(), StemOf(request, "RenderTexture"));
}
}  // namespace

void RendererComponent::Reflect(TypeBuilder<RendererComponent>& t) {
  t.Property("material", &RendererComponent::sharedMaterial, &RendererComponent::SetSharedMaterial)
      .Field("sortingOrder", &RendererComponent::sortingOrder);
}

// Adds nothing of its own; the material and sorting order are described by RendererComponent,
// which it is registered with.
void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {}

void MeshFilter::Reflect(TypeBuilder<MeshFilter>& t) {
  t.Property("mesh", &MeshFilter::sharedMesh, &MeshFilter::SetSharedMesh);
}

void SpriteRenderer::Reflect(TypeBuilder<SpriteRenderer>& t) {
  t.Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY);
}

// Each Limits or MaxCount belongs to the Field just before it, so a new field must not be slipped
// in between. A polygon needs at least 3 sides, hence the lower bound there.
void VectorShape::Reflect(TypeBuilder<VectorShape>& t) {
  t.Field("shape", &VectorShape::shape)
      .Field("color", &VectorShape::color)
      .Field("size", &VectorShape::size).Limits(0, 1000)
      .Field("radius", &VectorShape::radius).Limits(0, 1000)
      .Field("innerRadius", &VectorShape::innerRadius).Limits(0, 1000)
      .Field("startAngle", &VectorShape::startAngle).Limits(-1e6, 1e6)
      .Field("arcAngle", &VectorShape::arcAngle).Limits(-1e6, 1e6)
      .Field("roundCaps", &VectorShape::roundCaps)
      .Field("cornerRadius", &VectorShape::cornerRadius).Limits(0, 1000)
      .Field("sides", &VectorShape::sides).Limits(3, 256)
      .Field("points", &VectorShape::points).Limits(-10000, 10000).MaxCount(512)
      .Field("shaftWidth", &VectorShape::shaftWidth).Limits(0, 1000)
      .Field("headLength", &VectorShape::headLength).Limits(0, 1000)
      .Field("lineWidth", &VectorShape::lineWidth).Limits(0, 1000)
      .Field("softEdge", &VectorShape::softEdge).Limits(0, 100)
      .Field("segments", &VectorShape::segments).Limits(0, 1024)
      .Field("antialiasing", &VectorShape::antialiasing);
}

void Camera::Reflect(TypeBuilder<Camera>& t) {
  // orthographicSize has a lower bound above zero, while minimumHalfWidth may be 0. The field of
  // view stays strictly between 0 and 180 degrees.
  t.Field("orthographicSize", &Camera::orthographicSize).Limits(0.01, 10000)
      .Field("minimumHalfWidth", &Camera::minimumHalfWidth).Limits(0, 10000)
      .Field("fieldOfView", &Camera::fieldOfView).Limits(1, 179)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("depth", &Camera::depth)
      .Field("targetTexture", &Camera::targetTexture);
}

void PostEffect::Reflect(TypeBuilder<PostEffect>& t) { t.Field("material", &PostEffect::material); }

void RegisterRenderTypes(TypeRegistry& registry) {
  // Scenes and prefabs spell enum values with these strings, so renaming one breaks content that
  // uses it, while the order of the enumerators in C++ does not matter to them.
  registry.RegisterEnum<ShapeKind>({{ShapeKind::Circle, "Circle"},
                                    {ShapeKind::Ring, "Ring"},
                                    {ShapeKind::Arc, "Arc"},
                                    {ShapeKind::RoundedBox, "RoundedBox"},
                                    {ShapeKind::Polygon, "Polygon"},
                                    {ShapeKind::Arrow, "Arrow"},
                                    {ShapeKind::Star, "Star"}});
  registry.RegisterEnum<CameraClearFlags>(
      {{CameraClearFlags::SolidColor, "SolidColor"}, {CameraClearFlags::Nothing, "Nothing"}});
  registry.Register<Camera>();
  registry.Register<MeshFilter>();
  registry.Register<PostEffect>();
  // Comes before the three types below that name it as their base.
  registry.Register<RendererComponent>();
  registry.Register<MeshRenderer, RendererComponent>();
  registry.Register<SpriteRenderer, RendererComponent>();
  registry.Register<VectorShape, RendererComponent>();

  AssetDatabase& assets = AssetDatabase::Get();
  assets.RegisterLoader<Texture>(LoadTexture);
  assets.RegisterLoader<Material>(LoadMaterial);
  assets.RegisterLoader<Sprite>(LoadSprite);
  assets.RegisterLoader<Mesh>(LoadMesh);
  assets.RegisterLoader<RenderTexture>(LoadRenderTexture);
}

}  // namespace engine
