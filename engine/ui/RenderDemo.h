#pragma once
// The render demo (`wobble --demo render`): one screen that shows every built-in shader, every
// vector shape kind and every text style, to check the look at a glance and for the screenshot
// in docs/.

namespace engine {

/// Fills the current scene with the demo: a camera, the world pieces and a canvas.
void BuildRenderDemo();

}  // namespace engine
