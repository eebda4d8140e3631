#pragma once
// EditorPreview: the level being edited, drawn as the game draws it: the document built as a
// real level (rocks, stars, water, grass...) in a scene of its own whose world is never stepped,
// so nothing falls or moves while the designer works. Rebuilt from the document after an edit.
// The owner clears it before the engine goes (its objects belong to the engine's scenes).

#include <string>

#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

class EditorDocument;

class EditorPreview {
 public:
  /// Replaces the shown level by `document`, built under the name `file` in messages.
  void Show(const EditorDocument& document, const std::string& file);
  /// Takes the level away (the editor closes or a test run starts).
  void Clear();
  bool shown() const { return static_cast<bool>(root_); }
  /// How many times the level was built (tests).
  int builds() const { return builds_; }

 private:
  engine::Ref<engine::Scene> scene_;
  engine::Ref<engine::GameObject> root_;
  int builds_ = 0;
};

}  // namespace game
