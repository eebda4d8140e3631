#pragma once
// Text: a plain UI text label in one colour and one style (see TextGraphic for the settings).

#include "engine/ui/TextGraphic.h"

namespace engine {

class Text : public TextGraphic {
 public:
  WOBBLE_COMPONENT(Text)
  Text();
};

}  // namespace engine
