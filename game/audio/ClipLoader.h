#pragma once
// ClipLoader: where audio clips come from. The sound synthesiser writes the game's clips at build
// time into the generated content folder of the build tree, laid out like the content root; an
// installed game has them in its content folder instead. So a clip's content path
// ("audio/Star_0.wav") is read from the content root when the file is there, and otherwise from
// the generated folder. Content paths are checked by the asset database before they get here
// (relative, never leaving the root), so both places stay inside their folders.

#include <filesystem>
#include <memory>

namespace engine {
class AudioClip;
struct AssetRequest;
}  // namespace engine

namespace game {

class ClipLoader {
 public:
  /// The build tree's generated content folder (fixed when the game is built).
  static std::filesystem::path GeneratedRoot();
  /// The file a content path names: under the content root if it exists there, else under the
  /// generated folder if it exists there, else the content-root file (whose absence the loader
  /// reports).
  static std::filesystem::path Locate(const engine::AssetRequest& request);
  /// The asset database's loader for clips.
  static std::shared_ptr<engine::AudioClip> Load(const engine::AssetRequest& request);
  /// Makes Load the clip loader. Call after engine::RegisterAudioTypes, which installs the
  /// engine's content-root-only loader.
  static void Install();
};

}  // namespace game
