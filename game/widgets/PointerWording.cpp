/*
 * Keeps a label's text matched to the input in use: OnEnable writes the wording at once, and
 * Update rewrites it when the pointer switches between mouse and touch.
 */
#include "game/widgets/PointerWording.h"

#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/widgets/Lang.h"

namespace game {

void PointerWording::Reflect(engine::TypeBuilder<PointerWording>& t) {
  t.Field("engClick", &PointerWording::engClick).Field("rusClick", &PointerWording::rusClick);
}

void PointerWording::OnEnable() {
  shownTouch_ = -1;
  Apply(engine::Input::pointerIsTouch());
}

void PointerWording::Update() {
  const bool touch = engine::Input::pointerIsTouch();
  if (static_cast<int>(touch) != shownTouch_) Apply(touch);
}

void PointerWording::Apply(bool touch) {
  engine::Text* label = GetComponent<engine::Text>();
  // Leaving before shownTouch_ is set keeps it at -1 after OnEnable, so Update tries again each
  // frame until a Text exists.
  if (!label) return;
  Lang* lang = GetComponent<Lang>();
  if (lang) lang->Init();  // the touch words, in the player's language
  const std::string& click = Lang::UseRussian() ? rusClick : engClick;
  label->text = touch || click.empty() ? (lang ? lang->GetLocalString() : label->text) : Lang::ConvertLineBreaks(click);
  shownTouch_ = touch ? 1 : 0;
}

}  // namespace game
