#pragma once
// Lang: the two versions of one text label, English and Russian. At creation (when active and
// enabled) it writes the version of the player's language into the label's text (a plain Text,
// else a RichText on the same object) and shows only that language's decoration object, if any.
//
// The language is chosen once from the device (engine::Device, which `--lang` overrides): Russian
// for a Russian, Ukrainian or Belarusian system, English for every other. Authors type line
// breaks as a backslash and "n"; they become real newlines.

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class GameObject;
}

namespace game {

class Lang : public engine::Component {
 public:
  WOBBLE_COMPONENT(Lang)

  std::string eng;
  std::string rus;
  /// The text in use after Init.
  std::string mainString;
  /// Optional language-specific objects; only the chosen language's one is shown.
  engine::Ref<engine::GameObject> goEng;
  engine::Ref<engine::GameObject> goRus;

  /// Once per label; a label that was inactive or disabled at creation waits for this call.
  void Init();
  std::string GetLocalString() const { return mainString; }

  void Awake() override;

  /// The language rule: true when the Russian texts are used.
  static bool UseRussian();
  /// Every backslash followed by "n" becomes a newline.
  static std::string ConvertLineBreaks(std::string_view text);

 private:
  bool isInit = false;
};

}  // namespace game
