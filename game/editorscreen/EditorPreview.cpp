/*
 * Builds an editor document into live objects inside a scene of their own, replacing the preview
 * shown before.
 */
#include "game/editorscreen/EditorPreview.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/reflect/ContentLoader.h"
#include "game/editor/EditorDocument.h"

namespace game {

void EditorPreview::Show(const EditorDocument& document, const std::string& file) {
  Clear();
  engine::SceneManager& scenes = engine::Engine::Get().scenes();
  engine::Scene* previous = scenes.GetActiveScene();
  engine::Scene* scene = scenes.CreateScene("EditorPreview");
  scene_ = scene;
  // Active only around the build, so the new objects land in the preview's scene; the scene active
  // before is put back afterwards.
  scenes.SetActiveScene(scene);
  root_ = engine::ContentLoader::BuildPrefab(document.ToJson(), file);
  if (previous) scenes.SetActiveScene(previous);
  ++builds_;
}

void EditorPreview::Clear() {
  // Destroyed at once instead of waiting for the asynchronous unload, so old and new objects do
  // not coexist when Show rebuilds.
  if (engine::GameObject* root = root_.get()) engine::Object::DestroyImmediate(root);
  root_.Reset();
  engine::SceneManager& scenes = engine::Engine::Get().scenes();
  if (engine::Scene* scene = scene_.get(); scene && scene->isLoaded()) scenes.UnloadSceneAsync(scene);
  scene_.Reset();
}

}  // namespace game
