/*
 * Picks one of two authored texts by the device language and writes it, with typed line breaks
 * made real, into the label on the same object. Awake hands the work to Init, whose body runs
 * once.
 */
#include "game/widgets/Lang.h"

#include "engine/app/Device.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace game {

void Lang::Reflect(engine::TypeBuilder<Lang>& t) {
  t.Field("eng", &Lang::eng)
      .Field("rus", &Lang::rus)
      .Field("mainString", &Lang::mainString)
      .Field("goEng", &Lang::goEng)
      .Field("goRus", &Lang::goRus);
  t.Method("Init", &Lang::Init);
}

void Lang::Awake() {
  if (isActiveAndEnabled()) Init();
}

void Lang::Init() {
  if (isInit) return;
  isInit = true;
  engine::TextGraphic* label = GetComponent<engine::Text>();
  if (!label) label = GetComponent<engine::RichText>();
  mainString = eng;
  if (goRus) goRus->SetActive(false);
  if (goEng) goEng->SetActive(false);
  // Without a label the work ends here: mainString keeps eng unconverted and both decoration
  // objects stay hidden.
  if (!label) return;

  const bool russian = UseRussian();
  std::string& chosen = russian ? rus : eng;
  chosen = ConvertLineBreaks(chosen);
  mainString = chosen;
  if (engine::GameObject* decoration = (russian ? goRus : goEng).get()) decoration->SetActive(true);
  label->text = mainString;
}

bool Lang::UseRussian() { return engine::Device::systemLanguage() == engine::SystemLanguage::Russian; }

std::string Lang::ConvertLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // The length test lets a lone backslash at the end through unchanged. Typed a\nb has four
    // characters and comes out as three.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace game
