/*
 * Shows the player's level files as paged rows and passes what is clicked on to the editor, the
 * file store or the dialog. Build makes the fixed parts once; Show then runs Relist, which reads
 * the store into levels_, and Rebuild, which turns one page of levels_ into row objects. Rename
 * and delete go through dialog_, whose callbacks change the file and then call Relist, so the rows
 * follow the folder. Rebuild and LayoutButtons depend on each other: the height of the button bar
 * decides how many rows fit, and the number of rows decides whether the bar needs its page
 * buttons.
 */
#include "game/editorscreen/MyLevelsScreen.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Data.h"
#include "game/core/GameController.h"
#include "game/editorscreen/EditorScreen.h"
#include "game/editorscreen/EditorUi.h"
#include "game/menus/Menu.h"
#include "game/menus/UIShape.h"
#include "engine/input/Input.h"
#include "game/widgets/MenuButton.h"

namespace game {

namespace {
/// The last three bottom buttons turn the pages.
constexpr size_t kPageButtons = 3;
// One row takes kRowHeight + kRowGap = 104 units of the list; Rebuild divides the free height by
// that to get the rows per page.
constexpr float kRowHeight = 92, kRowGap = 12, kListTop = 170, kListBottom = 130;
/// The name's part of a row; the state line and the four buttons share the rest.
constexpr float kNameShare = 0.24f;
}  // namespace

void MyLevelsScreen::Reflect(engine::TypeBuilder<MyLevelsScreen>& t) {
  t.Field("editor", &MyLevelsScreen::editor);
  t.Method("Show", &MyLevelsScreen::Show).Method("Back", &MyLevelsScreen::Back).Method("NewLevel", &MyLevelsScreen::NewLevel);
}

void MyLevelsScreen::Awake() { Build(); }

// Both Awake and Show call this, so Show works whichever of them runs first; built_ makes the
// second call do nothing.
void MyLevelsScreen::Build() {
  if (built_) return;
  built_ = true;
  auto* root = dynamic_cast<engine::RectTransform*>(transform());
  if (!root) return;
  engine::Text* title = EditorUi::Label(root, "Header", EditorUi::Str("MyLevels_Title"), 84, engine::TextAnchor::MiddleCenter);
  EditorUi::Place(title->gameObject()->GetComponent<engine::RectTransform>(), {0.5f, 1}, {0.5f, 1}, {0, -40}, {1200, 120});

  list_ = EditorUi::Node(root, "List");
  messageText_ = EditorUi::Label(root, "Message", "", 30, engine::TextAnchor::MiddleCenter);

  // Bottom row: back, new, the shipped level to copy.
  bar_ = EditorUi::Node(root, "Buttons");
  struct Item {
    const char* name;
    std::string text;
    float width;
    engine::Color color;
    std::function<void()> click;
  };
  // The order matters: LayoutButtons splits off the last kPageButtons entries by position as the
  // page row, so a new button belongs before "PagePrevious".
  const Item items[] = {
      {"Back", EditorUi::Str("Editor_Back"), 240, EditorUi::kButton, [this] { Back(); }},
      {"New", EditorUi::Str("MyLevels_New"), 280, EditorUi::kAction, [this] { NewLevel(); }},
      {"ShippedPrevious", "<", 100, EditorUi::kButton, [this] { ChangeShipped(-1); }},
      {"Shipped", "", 260, EditorUi::kButton, [this] { ChangeShipped(1); }},
      {"ShippedNext", ">", 100, EditorUi::kButton, [this] { ChangeShipped(1); }},
      {"OpenCopy", EditorUi::Str("MyLevels_OpenCopy"), 300, EditorUi::kAction, [this] { OpenShippedCopy(); }},
      {"PagePrevious", "<", 100, EditorUi::kButton, [this] { ChangePage(-1); }},
      {"Page", "", 150, EditorUi::kPanel, nullptr},
      {"PageNext", ">", 100, EditorUi::kButton, [this] { ChangePage(1); }},
  };
  for (const Item& item : items) {
    MenuButton* button = EditorUi::Button(bar_.get(), item.name, item.text, item.color, item.click, 32);
    // A button that could not be made is skipped in both lists, which keeps barButtons_ and
    // barWidths_ parallel; LayoutButtons uses one index for both.
    if (!button) continue;
    barButtons_.emplace_back(button);
    // These two have no caption yet, as Rebuild and ChangeShipped write it later, so there is no
    // text to fit and the width from the table is kept.
    const bool fixed = std::string(item.name) == "Shipped" || std::string(item.name) == "Page";
    barWidths_.push_back(fixed ? item.width : EditorUi::FitWidth(button, item.width));
    if (std::string(item.name) == "Shipped") shippedButton_ = button;
    if (std::string(item.name) == "Page") pageButton_ = button;
  }
  dialog_.Create(root);
}

// Order counts here: the old message is cleared before Relist, because Rebuild may put up the "no
// levels" text, which a later Say("") would wipe out.
void MyLevelsScreen::Show() {
  Build();
  if (Menu* menu = Menu::main.get()) {
    if (menu->scr_Main) menu->scr_Main->SetActive(false);
    // The menu's ball would bounce through the list.
    if (menu->menuScene) menu->menuScene->SetActive(false);
  }
  gameObject()->SetActive(true);
  if (auto* group = gameObject()->GetComponent<engine::CanvasGroup>()) {
    group->alpha = 1;
    group->interactable = group->blocksRaycasts = true;
  }
  transform()->SetAsLastSibling();
  dialog_.Close();
  Say("");  // what was said on the last visit is old news
  Relist();
}

// Reads the folder again and rebuilds the rows. To be called after a change to the files, and
// before the message about that change, since Rebuild may set or clear the message itself.
void MyLevelsScreen::Relist() {
  levels_ = PlayerLevelStore::InDataFolder().List();
  // Keeps the page within the new list: with 11 levels and 5 per page the last page is (11 - 1) /
  // 5 = 2, counted from 0. An empty list gives page 0. Rebuild clamps again once it knows the real
  // number of rows per page.
  page_ = std::clamp(page_, 0, std::max(0, (static_cast<int>(levels_.size()) - 1) / std::max(1, perPage_)));
  // -1 matches no real height, so if Rebuild returns early Update still sees a difference and
  // tries again.
  builtForHeight_ = -1;
  Rebuild();
}

// Only opens the dialog, with the present title as the starting text. The file name is captured by
// value because the callback runs later, when the caller's string may be gone.
void MyLevelsScreen::AskRename(const std::string& fileName) {
  const PlayerLevelInfo info = PlayerLevelStore::InDataFolder().Inspect(fileName);
  dialog_.AskName(EditorUi::Str("Rename_Title", {info.title}), info.title,
                  [this, fileName](const std::string& typed) { return RenameTo(fileName, typed); });
}

// The returned text is the dialog's answer: a reason for Taken and Failed, empty for Unchanged and
// Done. Only Done leaves the switch and lists the levels again; for Taken, the title is made from
// the name the store put in `renamed`.
std::string MyLevelsScreen::RenameTo(const std::string& fileName, const std::string& typed) {
  std::string renamed, error;
  switch (PlayerLevelStore::InDataFolder().Rename(fileName, typed, renamed, error)) {
    case PlayerLevelStore::Renamed::Taken: return EditorUi::Str("Rename_Taken", {PlayerLevelStore::TitleOf(renamed)});
    case PlayerLevelStore::Renamed::Failed: return EditorUi::Str("Rename_Failed") + " " + error;
    case PlayerLevelStore::Renamed::Unchanged: return {};
    case PlayerLevelStore::Renamed::Done: break;
  }
  Relist();
  Say(EditorUi::Str("Rename_Done", {PlayerLevelStore::TitleOf(renamed)}));
  return {};
}

// The title is read before the question, since the message afterwards still needs it when the file
// no longer exists. Nothing is removed until the dialog runs the callback.
void MyLevelsScreen::AskDelete(const std::string& fileName) {
  const std::string title = PlayerLevelStore::InDataFolder().Inspect(fileName).title;
  dialog_.Ask(EditorUi::Str("MyLevels_DeleteAsk", {title}), [this, fileName, title] {
    const bool removed = PlayerLevelStore::InDataFolder().Remove(fileName);
    Relist();
    // Said after Relist, so that deleting the last level ends with this message and not with the
    // "no levels" text that Rebuild has just set.
    Say(EditorUi::Str(removed ? "MyLevels_Deleted" : "MyLevels_NotDeleted", {title}));
  });
}

// Undoes what Show did to the menu: the menu's scene is switched on again before its main screen
// is shown.
void MyLevelsScreen::Back() {
  gameObject()->SetActive(false);
  if (Menu* menu = Menu::main.get()) {
    if (menu->menuScene) menu->menuScene->SetActive(true);
    menu->ShowScreen(menu->scr_Main.get());
  }
}

void MyLevelsScreen::NewLevel() {
  // Checked before hiding, so that without an editor the list stays up instead of leaving nothing
  // on show.
  if (!editor) return;
  gameObject()->SetActive(false);
  editor->OpenNew();
}

void MyLevelsScreen::OpenShippedCopy() {
  if (!editor) return;
  std::string error;
  // Hides the list only when the copy opened; on failure the screen stays and shows the editor's
  // reason.
  if (!editor->OpenShippedCopy(shipped_, error)) return Say(error);
  gameObject()->SetActive(false);
}

// Steps through the shipped levels, wrapping at both ends and passing over numbers without a
// template. Step 0 keeps the number and just writes the caption, which Rebuild relies on.
void MyLevelsScreen::ChangeShipped(int step) {
  const int last = GameController::kLastLevel;
  // At most one full round, so the loop ends even if no level has a template. Without Data::main
  // the first step is taken as it is.
  for (int i = 0; i < last; ++i) {
    // Works from 0 and adds `last` to keep the remainder from going negative: from level 1 with
    // step -1 this is (0 - 1 + last) % last + 1 = last, and from `last` with step 1 it is 1.
    shipped_ = (shipped_ - 1 + step + last) % last + 1;
    if (Data::LevelTemplate(shipped_) || !Data::main) break;
  }
  if (shippedButton_) EditorUi::SetButtonText(shippedButton_.get(), EditorUi::Str("Level") + " " + std::to_string(shipped_));
}

void MyLevelsScreen::ChangePage(int step) {
  // Rounds up: 11 levels at 5 per page give (11 + 4) / 5 = 3 pages. perPage_ starts at 5 and
  // Rebuild keeps it at 1 or more, so the division is defined.
  const int pages = std::max(1, (static_cast<int>(levels_.size()) + perPage_ - 1) / perPage_);
  page_ = std::clamp(page_ + step, 0, pages - 1);
  Rebuild();
}

// Does not hide the screen itself, unlike Edit. A missing editor gives the same message as a
// failed start, only with an empty reason.
void MyLevelsScreen::Play(const std::string& fileName) {
  std::string error;
  if (!editor || !editor->PlayFile(fileName, error)) Say(EditorUi::Str("MyLevels_CannotPlay") + " " + error);
}

void MyLevelsScreen::Edit(const std::string& fileName) {
  std::string error;
  if (!editor) return;
  if (!editor->OpenFile(fileName, error)) return Say(EditorUi::Str("MyLevels_CannotOpen") + " " + error);
  gameObject()->SetActive(false);
}

// Keeps the text in message_ as well as in the label, because Rebuild compares it to tell its own
// "no levels" text from other messages.
void MyLevelsScreen::Say(std::string text) {
  message_ = std::move(text);
  if (messageText_) messageText_->text = message_;
}

std::string MyLevelsScreen::StateText(const PlayerLevelInfo& info) const {
  switch (info.state) {
    case PlayerLevelInfo::State::Ok: return EditorUi::Str("MyLevels_Ready");
    case PlayerLevelInfo::State::Draft:
      // Only the first problem is named, which keeps the line short; a draft without listed
      // problems shows just the draft text.
      return EditorUi::Str("MyLevels_Draft") + (info.problems.empty() ? "" : " " + EditorUi::ProblemText(info.problems.front()));
    case PlayerLevelInfo::State::Broken: return EditorUi::Str("MyLevels_Broken") + " " + info.error;
  }
  return {};
}

// Finds the row by the object name Rebuild gives it, "Row_" + file name; a level on another page
// has no row and gives null.
engine::GameObject* MyLevelsScreen::RowOf(const std::string& fileName) const {
  for (const engine::Ref<engine::GameObject>& row : rows_)
    if (row && row->name == "Row_" + fileName) return row.get();
  return nullptr;
}

// Makes the rows of the current page from levels_ without reading the folder. It first works out
// how many rows fit, then clamps the page, then replaces the old rows, so page_ and perPage_ agree
// with what is shown.
void MyLevelsScreen::Rebuild() {
  auto* root = dynamic_cast<engine::RectTransform*>(transform());
  if (!root || !list_) return;
  const engine::Rect r = root->rect();
  // Update compares this with the present height and rebuilds when they differ, so it has to be
  // set on each pass that gets this far.
  builtForHeight_ = r.height;
  // The page row is laid out only when the rows need more than one page.
  float listBottom = LayoutButtons(r.width, false) + kListBottom;
  // Example for a height of 1080 with one row of buttons: the bar takes 116, listBottom is 246,
  // and (1080 - 170 - 246) / 104 gives 6 rows. The lower limit of 1 keeps a very low window from
  // dividing by zero later.
  perPage_ = std::max(1, static_cast<int>((r.height - kListTop - listBottom) / (kRowHeight + kRowGap)));
  if (static_cast<int>(levels_.size()) > perPage_) {
    // The page row makes the bar taller, so the rows are counted again. In the example 7 levels do
    // not fit in 6 rows; listBottom becomes 232 + 130 = 362, 5 rows remain, and there are 2 pages.
    listBottom = LayoutButtons(r.width, true) + kListBottom;
    perPage_ = std::max(1, static_cast<int>((r.height - kListTop - listBottom) / (kRowHeight + kRowGap)));
  }
  const int pages = std::max(1, (static_cast<int>(levels_.size()) + perPage_ - 1) / perPage_);
  page_ = std::clamp(page_, 0, pages - 1);
  for (const engine::Ref<engine::GameObject>& row : rows_)
    if (row) engine::Object::DestroyImmediate(row.get());
  rows_.clear();
  const float width = std::min(r.width - 80, 1600.0f);
  EditorUi::Place(list_.get(), {0.5f, 1}, {0.5f, 1}, {0, -kListTop}, {width, perPage_ * (kRowHeight + kRowGap)});
  const size_t first = static_cast<size_t>(page_ * perPage_);
  for (size_t i = first; i < levels_.size() && i < first + static_cast<size_t>(perPage_); ++i) {
    const PlayerLevelInfo& info = levels_[i];
    const bool broken = info.state == PlayerLevelInfo::State::Broken;
    UIShape* panel = EditorUi::Panel(list_.get(), "Row_" + info.fileName,
                                     broken ? engine::Color{0.35f, 0.1f, 0.12f, 0.85f} : EditorUi::kPanel);
    auto* rt = panel->gameObject()->GetComponent<engine::RectTransform>();
    EditorUi::Place(rt, {0.5f, 1}, {0.5f, 1}, {0, -static_cast<float>(i - first) * (kRowHeight + kRowGap)}, {width, kRowHeight});
    engine::Text* name = EditorUi::Label(rt, "Name", info.title, 34);
    EditorUi::Place(name->gameObject()->GetComponent<engine::RectTransform>(), {0, 0.5f}, {0, 0.5f}, {28, 0}, {width * kNameShare, kRowHeight});
    engine::Text* state = EditorUi::Label(rt, "State", StateText(info), 24);
    state->color = broken ? engine::Color{1, 0.6f, 0.55f, 1}
                   : info.state == PlayerLevelInfo::State::Draft ? EditorUi::kWarning
                                                                 : engine::Color{0.6f, 1, 0.7f, 1};
    state->verticalOverflow = engine::VerticalWrapMode::Truncate;
    // A broken row has only Delete: its reason takes the rest of the row.
    if (broken) state->fontSize = 22;
    // The row's buttons from the right: delete, rename, edit, play (a broken file: delete only).
    const std::string file = info.fileName;
    // Distance from the row's right edge to the next button. A button 130 wide moves it from 16 to
    // 16 + 130 + 12 = 158, so the buttons line up leftwards in the order they are made.
    float right = 16;
    MenuButton* play = nullptr;
    auto button = [&](const char* name, const char* key, engine::Color color, std::function<void()> click) {
      MenuButton* b = EditorUi::Button(rt, name, EditorUi::Str(key), color, std::move(click), 28);
      if (!b) return b;
      const float w = EditorUi::FitWidth(b, 130);
      EditorUi::Place(static_cast<engine::RectTransform*>(b->transform()), {1, 0.5f}, {1, 0.5f}, {-right, 0}, {w, 72});
      right += w + 12;
      return b;
    };
    button("Delete", "MyLevels_Delete", {0.55f, 0.16f, 0.18f, 1}, [this, file] { AskDelete(file); });
    if (!broken) {
      button("Rename", "MyLevels_Rename", EditorUi::kButton, [this, file] { AskRename(file); });
      button("Edit", "MyLevels_Edit", EditorUi::kButton, [this, file] { Edit(file); });
      play = button("Play", "MyLevels_Play", EditorUi::kAction, [this, file] { Play(file); });
      // A draft plays when its problems are only in the Level's own fields (no solution stored
      // yet), as the editor's Test does.
      bool playable = true;
      // rfind with position 0 matches only at the start of the text, so this asks whether the
      // field begins with "Level.". One problem elsewhere greys Play out; a level without problems
      // stays playable.
      for (const EditorProblem& problem : info.problems) playable = playable && problem.field.rfind("Level.", 0) == 0;
      if (!playable && play) play->SetInteractableImmediate(false);
    }
    // Placed last because its width is what the buttons left over. With a row of 1600 and four
    // buttons of 130, `right` is 584 and the state gets 1216 - 40 - 584 = 592; it is not made
    // narrower than 80.
    EditorUi::Place(state->gameObject()->GetComponent<engine::RectTransform>(), {0, 0.5f}, {0, 0.5f}, {28 + width * kNameShare, 0},
                    {std::max(width * (1 - kNameShare) - 40 - right, 80.0f), kRowHeight - 8});
    rows_.emplace_back(panel->gameObject());
  }
  if (pageButton_) EditorUi::SetButtonText(pageButton_.get(), std::to_string(page_ + 1) + " / " + std::to_string(pages));
  // The "no levels" text is cleared once there are levels, but other messages are left alone, so a
  // rebuild after a change of window height does not wipe the last result.
  if (levels_.empty()) Say(EditorUi::Str("MyLevels_Empty"));
  else if (message_ == EditorUi::Str("MyLevels_Empty")) Say("");
  ChangeShipped(0);
}

// The bottom buttons in rows as wide as the window allows, each row centred, and the page
// buttons on a row of their own when there is more than one page; the height they take.
float MyLevelsScreen::LayoutButtons(float width, bool paged) {
  const float gap = 16, height = 100, inner = std::min(width - 60, 1700.0f);
  // The number of buttons before the page buttons; 0 if fewer than kPageButtons were made, which
  // keeps the iterators below in range.
  const size_t main = std::min(barButtons_.size(), kPageButtons <= barButtons_.size() ? barButtons_.size() - kPageButtons : 0);
  int rows = 0;
  std::vector<engine::Vector2> at = EditorUi::Flow({barWidths_.begin(), barWidths_.begin() + static_cast<long>(main)}, height,
                                                   inner, gap, &rows);
  // The page row first, so it lies above the others.
  std::vector<float> pageWidths(barWidths_.begin() + static_cast<long>(main), barWidths_.end());
  if (paged) {
    // Moves the other rows down by one row height and gap, 116, to free the top of the bar for the
    // page buttons. The page positions are appended, so at[i] still belongs to barButtons_[i].
    for (engine::Vector2& p : at) p.y += height + gap;
    for (const engine::Vector2& p : EditorUi::Flow(pageWidths, height, inner, gap)) at.push_back(p);
    ++rows;
  }
  const float total = rows * (height + gap);
  EditorUi::Place(bar_.get(), {0.5f, 0}, {0.5f, 0}, {0, 30}, {inner, total});
  for (size_t i = 0; i < barButtons_.size(); ++i) {
    if (!barButtons_[i]) continue;
    // Without paging `at` ends before the page buttons, and that alone hides them.
    const bool shown = i < at.size();
    barButtons_[i]->gameObject()->SetActive(shown);
    if (!shown) continue;
    float rowEnd = 0;  // the row's width, to centre it
    // Finds the right end of the row that button i is on, a row being the buttons with the same y.
    // If it ends at 1300 in a width of 1700, the row is shifted by 200.
    for (size_t j = 0; j < at.size(); ++j)
      if (at[j].y == at[i].y) rowEnd = std::max(rowEnd, at[j].x + barWidths_[j]);
    EditorUi::Place(static_cast<engine::RectTransform*>(barButtons_[i]->transform()), {0, 1}, {0, 1},
                    {(inner - rowEnd) * 0.5f + at[i].x, -at[i].y}, {barWidths_[i], height});
  }
  if (messageText_)
    EditorUi::Place(messageText_->gameObject()->GetComponent<engine::RectTransform>(), {0.5f, 0}, {0.5f, 0},
                    {0, 40 + total}, {inner, 60});
  return total;
}

void MyLevelsScreen::Update() {
  auto* root = dynamic_cast<engine::RectTransform*>(transform());
  // Covers a changed window height; it is also a second chance when an earlier Rebuild returned
  // early.
  if (root && root->rect().height != builtForHeight_) Rebuild();
  dialog_.Update();
  // While the dialog is open, Escape must not close the whole screen behind it.
  if (dialog_.busy()) return;
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) Back();
}

}  // namespace game
