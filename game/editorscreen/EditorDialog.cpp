/*
 * Builds one modal box and reuses it for yes/no questions and for typing a name. Create must come
 * first; until then Ask, AskName and Close do nothing. Ask sets onYes_ and AskName sets onName_,
 * each clearing the other, and Show lays the box out to match. Buttons, the field's submit and
 * cancel, and the keys read in Update all end in Answer, which uses whichever callback is set.
 */
#include "game/editorscreen/EditorDialog.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "game/editor/PlayerLevelStore.h"
#include "game/editorscreen/EditorUi.h"
#include "game/menus/UIShape.h"
#include "game/widgets/MenuButton.h"

namespace game {

namespace {
// A question needs no room for the field and its message.
constexpr float kBoxWidth = 1000, kBoxHeight = 460, kQuestionHeight = 320, kFieldHeight = 90;
}  // namespace

void EditorDialog::Create(engine::RectTransform* parent) {
  // A second call is ignored, so the widgets are built once.
  if (layer_ || !parent) return;
  UIShape* layer = EditorUi::Panel(parent, "Dialog", {0, 0, 0, 0.55f});
  layer->cornerRadius = 0;
  layer_ = static_cast<engine::RectTransform*>(layer->transform());
  EditorUi::Fill(layer_.get());

  box_ = static_cast<engine::RectTransform*>(EditorUi::Panel(layer_.get(), "Box", {0.05f, 0.07f, 0.12f, 0.97f})->transform());
  EditorUi::Place(box_.get(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kBoxWidth, kBoxHeight});
  title_ = EditorUi::Label(box_.get(), "Title", "", 40, engine::TextAnchor::MiddleCenter);
  EditorUi::Place(static_cast<engine::RectTransform*>(title_->transform()), {0.5f, 1}, {0.5f, 1}, {0, -24},
                  {kBoxWidth - 60, 120});

  UIShape* field = EditorUi::Shape(box_.get(), "Field", engine::ShapeKind::RoundedBox, {1, 1, 1, 0.12f});
  field->cornerRadius = 16;
  fieldPanel_ = static_cast<engine::RectTransform*>(field->transform());
  EditorUi::Place(fieldPanel_.get(), {0.5f, 1}, {0.5f, 1}, {0, -150}, {kBoxWidth - 100, kFieldHeight});
  engine::Text* text = EditorUi::Label(fieldPanel_.get(), "Text", "", 40);
  EditorUi::Fill(static_cast<engine::RectTransform*>(text->transform()), 20);
  text->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  field_ = text->gameObject()->AddComponent<engine::TextField>();
  // The same limit SafeFileName applies to the name before its extension.
  field_->maxBytes = static_cast<int>(PlayerLevelStore::kMaxNameLength);
  // This callback and the ones below capture this, so the dialog must outlive its widgets and stay
  // at the same address.
  field_->onSubmit = [this](const std::string&) { Answer(true); };
  field_->onCancel = [this] { Answer(false); };

  message_ = EditorUi::Label(box_.get(), "Message", "", 28, engine::TextAnchor::MiddleCenter);
  message_->color = EditorUi::kWarning;
  EditorUi::Place(static_cast<engine::RectTransform*>(message_->transform()), {0.5f, 0}, {0.5f, 0}, {0, 130},
                  {kBoxWidth - 60, 80});

  yes_ = EditorUi::Button(box_.get(), "Yes", "", EditorUi::kAction, [this] { Answer(true); }, 34);
  no_ = EditorUi::Button(box_.get(), "No", "", EditorUi::kButton, [this] { Answer(false); }, 34);
  if (yes_) EditorUi::Place(static_cast<engine::RectTransform*>(yes_->transform()), {0.5f, 0}, {1, 0}, {-20, 28}, {300, 90});
  if (no_) EditorUi::Place(static_cast<engine::RectTransform*>(no_->transform()), {0.5f, 0}, {0, 0}, {20, 28}, {300, 90});
  layer_->gameObject()->SetActive(false);
}

void EditorDialog::Show(bool withField) {
  if (!layer_) return;
  message_->text.clear();
  // The panel's active flag doubles as the mode: Update and typed() read it to tell a name box
  // from a question.
  fieldPanel_->gameObject()->SetActive(withField);
  box_->SetSizeDelta({kBoxWidth, withField ? kBoxHeight : kQuestionHeight});
  EditorUi::SetButtonText(yes_.get(), EditorUi::Str(withField ? "Dialog_Ok" : "Dialog_Yes"));
  EditorUi::SetButtonText(no_.get(), EditorUi::Str(withField ? "Dialog_Cancel" : "Dialog_No"));
  layer_->gameObject()->SetActive(true);
  layer_->SetAsLastSibling();
  openedFrame_ = engine::Time::frameCount();
  if (withField) field_->Focus();
}

void EditorDialog::Ask(const std::string& question, std::function<void()> yes) {
  if (!layer_) return;
  title_->text = question;
  onYes_ = std::move(yes);
  // Answer looks at onName_ first, so one left over from an earlier AskName would take this
  // question's Yes.
  onName_ = nullptr;
  Show(false);
}

void EditorDialog::AskName(const std::string& title, const std::string& initial, NameCheck accept) {
  if (!layer_) return;
  title_->text = title;
  onYes_ = nullptr;
  onName_ = std::move(accept);
  field_->SetValue(initial);
  Show(true);
}

void EditorDialog::Close() {
  if (!layer_) return;
  if (field_) field_->Blur();
  layer_->gameObject()->SetActive(false);
  onYes_ = nullptr;
  onName_ = nullptr;
}

bool EditorDialog::open() const { return layer_ && layer_->gameObject()->activeSelf(); }

// Still true in the frame a key closed the box, when open() is already false. keyFrame_ covers
// keys read by Update, and the field reports its own.
bool EditorDialog::busy() const {
  const int64_t now = engine::Time::frameCount();
  return open() || keyFrame_ == now || (field_ && field_->keyFrame() == now);
}

void EditorDialog::Answer(bool yes) {
  if (!open()) return;
  if (!yes) return Close();
  if (onName_) {
    // The check runs while the box is still open, because its result decides whether the box
    // closes. After a refusal the typed text stays and the user can try again.
    const std::string reason = onName_(field_->value());
    if (!reason.empty()) {
      message_->text = reason;
      return;
    }
    return Close();
  }
  // Close clears onYes_, so the callback is moved out first. It runs after Close so that it may
  // open the dialog again, for instance with a follow-up question, without that box being shut at
  // once.
  std::function<void()> then = std::move(onYes_);
  Close();
  if (then) then();
}

void EditorDialog::Update() {
  // The press that opened the box is no answer; a typed name answers through its field.
  if (!open() || engine::Time::frameCount() == openedFrame_ || fieldPanel_->gameObject()->activeSelf()) return;
  if (engine::Input::GetKeyDown(engine::KeyCode::Return)) {
    // Set before Answer, so a callback that asks busy() already sees the key as taken.
    keyFrame_ = engine::Time::frameCount();
    Answer(true);
  } else if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
    keyFrame_ = engine::Time::frameCount();
    Answer(false);
  }
}

std::string EditorDialog::title() const { return title_ ? title_->text : std::string(); }
std::string EditorDialog::message() const { return message_ ? message_->text : std::string(); }
std::string EditorDialog::typed() const {
  return field_ && fieldPanel_ && fieldPanel_->gameObject()->activeSelf() ? field_->value() : std::string();
}
// Null until Create has run.
MenuButton* EditorDialog::button(bool yes) const { return yes ? yes_.get() : no_.get(); }

}  // namespace game
