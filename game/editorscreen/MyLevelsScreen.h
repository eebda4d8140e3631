#pragma once
// MyLevelsScreen: "My levels", the player's own levels (PlayerLevelStore in the data folder),
// one row each: its name, its state (ready, draft with its first problem, broken with the
// reason) and buttons to play it, open it in the editor, rename it (a typed name, made a safe
// file name; a name another level has is refused) and delete it after a "Delete <name>?"
// question. A broken file is listed as such, with only Delete, and kept as it is until the
// player deletes it; listing never fails. Below the list: back, a
// new level, a shipped level (chosen with the arrows) opened as a copy, and the pages. Rows are
// built each time the screen shows and paged to the window's height.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"
#include "game/editor/PlayerLevelStore.h"
#include "game/editorscreen/EditorDialog.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class EditorScreen;
class MenuButton;

class MyLevelsScreen : public engine::Component {
 public:
  WOBBLE_COMPONENT(MyLevelsScreen)

  /// The editor the rows open levels in (content).
  engine::Ref<EditorScreen> editor;

  /// Lists the levels and shows the screen (the main menu's "My levels").
  void Show();
  /// Back to the main menu.
  void Back();
  void NewLevel();
  void OpenShippedCopy();
  void ChangeShipped(int step);
  void ChangePage(int step);
  /// Asks for a new name of the row's level / whether to delete it.
  void AskRename(const std::string& fileName);
  void AskDelete(const std::string& fileName);
  /// The rename as the dialog's OK does it: "" when done, else the reason shown.
  std::string RenameTo(const std::string& fileName, const std::string& typed);
  EditorDialog& dialog() { return dialog_; }

  // ---- state (tests) ----
  const std::vector<PlayerLevelInfo>& levels() const { return levels_; }
  int shippedLevel() const { return shipped_; }
  const std::string& message() const { return message_; }
  /// The row of `fileName` on the current page; null when it is not shown.
  engine::GameObject* RowOf(const std::string& fileName) const;
  /// A row's state line as shown.
  std::string StateText(const PlayerLevelInfo& info) const;

  void Awake() override;
  void Update() override;

  static void ResetStatics() {}

 private:
  void Build();
  void Rebuild();
  float LayoutButtons(float width, bool paged);
  void Play(const std::string& fileName);
  void Edit(const std::string& fileName);
  void Say(std::string text);
  void Relist();

  EditorDialog dialog_;
  std::vector<PlayerLevelInfo> levels_;
  std::vector<engine::Ref<engine::GameObject>> rows_;
  int page_ = 0;
  int perPage_ = 5;
  int shipped_ = 1;
  std::string message_;
  bool built_ = false;
  float builtForHeight_ = -1;
  engine::Ref<engine::RectTransform> list_;
  engine::Ref<MenuButton> pageButton_;
  engine::Ref<engine::Text> messageText_;
  engine::Ref<MenuButton> shippedButton_;
  engine::Ref<engine::RectTransform> bar_;
  std::vector<engine::Ref<MenuButton>> barButtons_;
  std::vector<float> barWidths_;
};

}  // namespace game
