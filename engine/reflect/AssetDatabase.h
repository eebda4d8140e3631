#pragma once
// AssetDatabase: shared assets by content path. The layer that owns an asset type registers a
// loader for it (render: Material, Texture, Sprite; audio: AudioClip; physics:
// PhysicsMaterial2D); content names an asset by its path, relative to the content root, or
// defines an anonymous one inline with a JSON object. The same path yields the same shared asset
// until Engine::Reset drops the cache (the loaders stay: they do not change).
//
// Content paths never leave the content root: an absolute path or one that climbs out of it with
// ".." is refused, so a content file cannot make the game read elsewhere.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;

/// What a loader is asked to make.
struct AssetRequest {
  /// The content path as written ("materials/Glow.json"); empty for an inline definition.
  std::string path;
  /// The file to read (content root + path); empty for an inline definition.
  std::filesystem::path file;
  /// The inline definition written in place of a path; null for a path.
  const nlohmann::json* definition = nullptr;
  /// A loader that returns null says why here; the database logs it with where it was asked.
  mutable std::string error;
};

class AssetDatabase {
 public:
  template <class A>
  using Loader = std::function<std::shared_ptr<A>(const AssetRequest&)>;

  static AssetDatabase& Get();

  /// The folder content paths are relative to (the app sets it from --content; tests set their
  /// data folder).
  void SetContentRoot(std::filesystem::path root);
  const std::filesystem::path& contentRoot() const { return root_; }
  /// The file of a content path; false (and `error` says why) when the path is empty, absolute
  /// or leaves the content root.
  bool ResolvePath(std::string_view contentPath, std::filesystem::path& file, std::string& error) const;
  /// A content path in one spelling ("a/./b/../c.json" -> "a/c.json"), the cache key.
  static std::string NormalPath(std::string_view contentPath);

  template <class A>
  void RegisterLoader(Loader<A> loader) {
    loaders_[std::type_index(typeid(A))] = [loader = std::move(loader)](const AssetRequest& r) -> std::shared_ptr<void> {
      return loader(r);
    };
  }
  bool HasLoader(const std::type_info& type) const { return loaders_.count(std::type_index(type)) > 0; }

  /// The asset at `path`, loaded once; null and one error line naming the path when it fails.
  template <class A>
  std::shared_ptr<A> Load(std::string_view path) {
    std::string error;
    auto asset = std::static_pointer_cast<A>(Load(typeid(A), path, error));
    if (!asset) ReportLoadError(path, error);
    return asset;
  }
  /// Makes an asset available under `path` (assets built in code that content names).
  template <class A>
  void Add(std::string_view path, std::shared_ptr<A> asset) {
    Remember(typeid(A), NormalPath(path), std::move(asset));
  }

  // Untyped forms, for the content reader. Null with `error` set when it fails.
  std::shared_ptr<void> Load(const std::type_info& type, std::string_view path, std::string& error);
  /// An anonymous asset from an inline definition; not cached (each definition is its own asset).
  std::shared_ptr<void> Create(const std::type_info& type, const nlohmann::json& definition, std::string& error);

  /// How content names `asset`: its path (a JSON string), its inline definition, or null for an
  /// asset the database did not make.
  nlohmann::json NameOf(const void* asset) const;

  /// A JSON file of the content, parsed once; null with `error` set (naming the file and the
  /// parse position) when it cannot be read or is not JSON.
  const nlohmann::json* ReadJson(std::string_view path, std::string& error);

  /// Prefab templates built from content files, by normalised path (kept by ContentLoader).
  GameObject* FindTemplate(const std::string& path) const;
  void AddTemplate(const std::string& path, GameObject* root);
  /// The path of the template whose root is `root`; empty when it is not one.
  std::string TemplatePathOf(const GameObject* root) const;
  /// Marks a prefab file as being built; false when it already is (a cycle of file references).
  bool BeginBuilding(const std::string& path);
  void EndBuilding(const std::string& path);

  /// Drops every cached asset, document and template (Engine::Reset).
  void Clear();

 private:
  AssetDatabase();
  void Remember(const std::type_info& type, const std::string& path, std::shared_ptr<void> asset);
  static void ReportLoadError(std::string_view path, const std::string& error);

  struct Key {
    std::type_index type;
    std::string path;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return std::hash<std::string>()(k.path) ^ (k.type.hash_code() * 31);
    }
  };
  struct Origin {
    std::weak_ptr<void> asset;  // guards against a freed asset's address being reused
    nlohmann::json name;        // path string or inline definition
  };

  std::filesystem::path root_;
  std::unordered_map<std::type_index, std::function<std::shared_ptr<void>(const AssetRequest&)>> loaders_;
  std::unordered_map<Key, std::shared_ptr<void>, KeyHash> assets_;
  std::unordered_map<const void*, Origin> origins_;
  std::unordered_map<std::string, nlohmann::json> documents_;
  std::unordered_map<std::string, Ref<GameObject>> templates_;
  std::vector<std::string> building_;
};

}  // namespace engine
