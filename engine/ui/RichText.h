#pragma once
// RichText: the second text kind. Its text may colour and embolden parts of itself with tags:
//   <color=#RRGGBB>..</color>, <color=#RRGGBBAA>..</color>, <b>..</b>
// Tags nest. The text's own colour is the colour outside colour tags and its alpha fades the
// whole label. Anything that is not a well-formed tag is shown as written.

#include "engine/ui/TextGraphic.h"

namespace engine {

class RichText : public TextGraphic {
 public:
  WOBBLE_COMPONENT(RichText)
  RichText();

  /// The text without its tags, and its styled spans; `base` is the colour outside tags.
  static void Parse(const std::u32string& tagged, Color32 base, bool baseBold, std::u32string& shown,
                    std::vector<TextSpan>& spans);

 protected:
  void BuildSpans(const std::u32string& decoded, std::u32string& shown, std::vector<TextSpan>& spans) const override;
  bool bakesColor() const override { return true; }
};

}  // namespace engine
