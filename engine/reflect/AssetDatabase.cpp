/*
 * Loads assets through one loader per type and caches them by type and content path, so repeated
 * loads share one object. Assets can also be built from an inline JSON definition; either way the
 * origin is remembered, and NameOf can turn the pointer back into a path or definition. Parsed
 * JSON documents and template objects have caches of their own, and a list of paths under
 * construction exposes templates that contain themselves. Paths are normalised before they serve
 * as keys, and Clear empties all of it at an engine reset or a new content root.
 */
#include "engine/reflect/AssetDatabase.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/JsonText.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

AssetDatabase::AssetDatabase() {
  Engine::Get().hooks.onReset.push_back([] { AssetDatabase::Get().Clear(); });
}

AssetDatabase& AssetDatabase::Get() {
  // Never destroyed: cached assets are Objects, and the object table may be gone at exit.
  static AssetDatabase* database = new AssetDatabase();
  return *database;
}

void AssetDatabase::SetContentRoot(std::filesystem::path root) {
  root_ = std::move(root);
  Clear();  // paths now mean other files
}

std::string AssetDatabase::NormalPath(std::string_view contentPath) {
  // Purely textual, without touching the disk: "a/./b/../c.png" and "a/c.png" become the same key.
  return std::filesystem::path(contentPath).lexically_normal().generic_string();
}

bool AssetDatabase::ResolvePath(std::string_view contentPath, std::filesystem::path& file, std::string& error) const {
  if (contentPath.empty()) {
    error = "empty content path";
    return false;
  }
  const std::filesystem::path normal = std::filesystem::path(contentPath).lexically_normal();
  if (normal.is_absolute() || normal.has_root_name() || normal.has_root_directory()) {
    error = "content path \"" + std::string(contentPath) + "\" is absolute; content paths are relative to the content root";
    return false;
  }
  // After normalising, a ".." that climbs out can only stand at the front: "a/../b" is just "b",
  // but "a/../../b" becomes "../b" and is refused.
  if (!normal.empty() && *normal.begin() == "..") {
    error = "content path \"" + std::string(contentPath) + "\" leaves the content root";
    return false;
  }
  file = root_ / normal;
  // A pipe, socket or device would block the read or never end; a folder is no asset either.
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(file, ec);
  // A file that doesn't exist passes this check; opening it is what fails, in ReadJson or the
  // loader.
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    error = "content path \"" + std::string(contentPath) + "\" is not a regular file";
    return false;
  }
  return true;
}

std::shared_ptr<void> AssetDatabase::Load(const std::type_info& type, std::string_view path, std::string& error) {
  const std::string key = NormalPath(path);
  // The type is part of the key, so one file loaded as two types gives two separate assets.
  if (auto it = assets_.find(Key{std::type_index(type), key}); it != assets_.end()) return it->second;
  auto loader = loaders_.find(std::type_index(type));
  if (loader == loaders_.end()) {
    error = "no loader is registered for " + ReadableTypeName(type);
    return nullptr;
  }
  AssetRequest request;
  request.path = key;
  if (!ResolvePath(path, request.file, error)) return nullptr;
  std::shared_ptr<void> asset = loader->second(request);
  // Failures aren't cached, so the next Load runs the loader again and can succeed once the file
  // is mended.
  if (!asset) {
    error = request.error.empty() ? "the " + ReadableTypeName(type) + " loader could not load it" : request.error;
    return nullptr;
  }
  Remember(type, key, asset);
  return asset;
}

std::shared_ptr<void> AssetDatabase::Create(const std::type_info& type, const nlohmann::json& definition,
                                            std::string& error) {
  auto loader = loaders_.find(std::type_index(type));
  if (loader == loaders_.end()) {
    error = "no loader is registered for " + ReadableTypeName(type);
    return nullptr;
  }
  AssetRequest request;
  request.definition = &definition;
  std::shared_ptr<void> asset = loader->second(request);
  if (!asset) {
    error = request.error.empty() ? "the " + ReadableTypeName(type) + " loader could not build it" : request.error;
    return nullptr;
  }
  // Only the origin is kept, with a weak reference: the caller owns the asset, and the same
  // definition passed again builds another one.
  origins_[asset.get()] = Origin{asset, definition};
  return asset;
}

void AssetDatabase::Remember(const std::type_info& type, const std::string& path, std::shared_ptr<void> asset) {
  if (!asset) return;
  // Must come before the next line, which moves the pointer out of `asset`.
  origins_[asset.get()] = Origin{asset, path};
  assets_[Key{std::type_index(type), path}] = std::move(asset);
}

nlohmann::json AssetDatabase::NameOf(const void* asset) const {
  if (!asset) return nullptr;
  auto it = origins_.find(asset);
  // A freed asset's address may be reused by something else; the expired weak reference keeps the
  // old name from being given to it.
  if (it == origins_.end() || it->second.asset.lock().get() != asset) return nullptr;
  return it->second.name;
}

const nlohmann::json* AssetDatabase::ReadJson(std::string_view path, std::string& error) {
  const std::string key = NormalPath(path);
  if (auto it = documents_.find(key); it != documents_.end()) return &it->second;
  std::filesystem::path file;
  if (!ResolvePath(path, file, error)) return nullptr;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open " + file.string();
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json doc;
  if (!JsonText::Parse(text.str(), doc, error, /*allowComments=*/true)) {
    error = "not JSON: " + error;  // the parser's message names the line and column
    return nullptr;
  }
  // The pointer leads into documents_, so callers must not hold it across Clear or SetContentRoot.
  return &documents_.emplace(key, std::move(doc)).first->second;
}

GameObject* AssetDatabase::FindTemplate(const std::string& path) const {
  auto it = templates_.find(NormalPath(path));
  return it == templates_.end() ? nullptr : it->second.get();
}

void AssetDatabase::AddTemplate(const std::string& path, GameObject* root) {
  templates_[NormalPath(path)] = Ref<GameObject>(root);
}

std::string AssetDatabase::TemplatePathOf(const GameObject* root) const {
  if (!root) return {};
  for (const auto& [path, ref] : templates_)
    if (ref.get() == root) return path;
  return {};
}

bool AssetDatabase::BeginBuilding(const std::string& path) {
  const std::string key = NormalPath(path);
  // False means the path is already being built further up, as when a.json needs b.json and that
  // needs a.json again. Call EndBuilding only after a true result, or the outer build loses its
  // entry.
  if (std::find(building_.begin(), building_.end(), key) != building_.end()) return false;
  building_.push_back(key);
  return true;
}

void AssetDatabase::EndBuilding(const std::string& path) {
  auto it = std::find(building_.begin(), building_.end(), NormalPath(path));
  // The entry may be gone already if Clear ran during the build.
  if (it != building_.end()) building_.erase(it);
}

// Assets still held elsewhere live on, but NameOf no longer knows them and the next Load makes a
// new object.
void AssetDatabase::Clear() {
  assets_.clear();
  origins_.clear();
  documents_.clear();
  templates_.clear();
  building_.clear();
}

void AssetDatabase::ReportLoadError(std::string_view path, const std::string& error) {
  Log::Error("AssetDatabase: cannot load \"" + std::string(path) + "\": " + error);
}

}  // namespace engine
