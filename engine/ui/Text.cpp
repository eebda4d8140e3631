#include "engine/ui/Text.h"

namespace engine {

// The dark grey a new label starts with, readable on the light panels the screens use.
Text::Text() { color = Color{0.196f, 0.196f, 0.196f, 1}; }

}  // namespace engine
