/*
 * Swaps a level built from the document into the shared level list for a test and swaps the old
 * one back afterwards. Begin and End must pair up, so Begin first ends a running test and the
 * destructor ends the last one.
 */
#include "game/editor/EditorPlaytest.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/ContentLoader.h"
#include "game/core/Data.h"
#include "game/core/Globals.h"
#include "game/core/Level.h"

namespace game {

EditorPlaytest::~EditorPlaytest() { End(); }

bool EditorPlaytest::Begin(const EditorDocument& document, std::string& error) {
  End();
  if (!Data::main) {
    error = "the game has no level list to play in";
    return false;
  }
  const int id = document.fields().id;
  if (id < 1 || id >= Data::kLevelSlots) {
    error = "Level.id " + std::to_string(id) + " names no slot of Data.levels (1.." + std::to_string(Data::kLevelSlots - 1) + ")";
    return false;
  }
  file_ = "editor/" + document.rootName() + ".json";
  engine::GameObject* root = engine::ContentLoader::BuildTemplate(nlohmann::json(document.ToJson()), file_);
  Level* level = root ? root->GetComponent<Level>() : nullptr;
  if (!level) {
    if (root) engine::Object::DestroyImmediate(root);
    error = file_ + ": the level could not be built";
    file_.clear();
    return false;
  }
  auto& slots = Data::main->levels;
  // Index `id` needs at least id + 1 entries.
  if (static_cast<int>(slots.size()) <= id) slots.resize(static_cast<size_t>(id) + 1);
  // Saved before the slot is overwritten; End has no other record of it.
  previous_ = slots[static_cast<size_t>(id)];
  slots[static_cast<size_t>(id)] = level;
  root_ = root;
  slot_ = id;
  active_ = true;
  Globals::testingLevel = true;
  return true;
}

void EditorPlaytest::End() {
  if (!active_) return;
  active_ = false;
  Globals::testingLevel = false;
  if (Data::main && static_cast<int>(Data::main->levels.size()) > slot_) {
    auto& slot = Data::main->levels[static_cast<size_t>(slot_)];
    // The slot is put back only if it still holds the test's level. This must run before the root
    // is destroyed, because level() finds the level through root_.
    if (slot.get() == level()) slot = previous_;
  }
  if (root_) engine::Object::DestroyImmediate(root_.get());
  root_.Reset();
  previous_.Reset();
  slot_ = 0;
  file_.clear();
}

Level* EditorPlaytest::level() const { return root_ ? root_->GetComponent<Level>() : nullptr; }

}  // namespace game
