/*
 * Lets a designer page through the menu's colour schemes and edit them live. Stepping copies a
 * scheme's colours onto the component; Update then compares them with the last pushed set and, on
 * a difference, writes them back to the menu and applies them. Stepping and editing thus share one
 * path.
 */
#include "game/authoring/GradientChecker.h"

#include <string>

#include "engine/app/DemoRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/menus/Menu.h"

namespace game {

using engine::KeyCode;

namespace {
// One channel alone has to differ by about 0.00001 to count, as its square is then 1e-10.
bool Same(const engine::Color& a, const engine::Color& b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}
}  // namespace

void GradientChecker::Reflect(engine::TypeBuilder<GradientChecker>& t) {
  t.Field("id", &GradientChecker::id)
      .Field("menu", &GradientChecker::menu)
      .Field("gradientTop", &GradientChecker::gradientTop)
      .Field("gradientBottom", &GradientChecker::gradientBottom)
      .Field("levelShape", &GradientChecker::levelShape);
}

void GradientChecker::RegisterDemo() {
  engine::DemoRegistry::Register("schemes", [] {
    engine::GameObject* object = engine::GameObject::Create("GradientChecker");
    object->AddComponent<GradientChecker>()->menu = Menu::main;
  });
}

void GradientChecker::Start() {
  if (menu) CopyFrom(menu->SchemeOf(id));
}

void GradientChecker::Update() {
  if (!menu) return;
  const float now = engine::Time::time();
  if (engine::Input::GetKeyDown(KeyCode::Q)) {
    holdTimer = now + 0.5f;
    Step(-1);
  }
  if (engine::Input::GetKeyDown(KeyCode::E)) {
    holdTimer = now + 1.0f;
    Step(+1);
  }
  // The deadline moves on even with no key held; that is harmless, since the next press sets it
  // afresh.
  if (now > holdTimer) {
    if (engine::Input::GetKey(KeyCode::Q)) Step(-1);
    if (engine::Input::GetKey(KeyCode::E)) Step(+1);
    holdTimer += 0.05f;
  }
  if (Edited()) Push();
}

// At either end the clamp keeps the id, for example 0 - 1 gives 0, and the same scheme is copied
// again.
void GradientChecker::Step(int32_t by) {
  id = engine::Mathf::Clamp(id + by, 0, kLastId);
  CopyFrom(menu->SchemeOf(id));
}

void GradientChecker::CopyFrom(const ColorScheme& scheme) {
  gradientTop = scheme.gradientTop;
  gradientBottom = scheme.gradientBottom;
  levelShape = scheme.levelShape;
}

bool GradientChecker::Edited() const {
  return !Same(gradientTop, gradientTopOLD) || !Same(gradientBottom, gradientBottomOLD) || !Same(levelShape, levelShapeOLD);
}

void GradientChecker::Push() {
  if (id < 0 || id >= static_cast<int32_t>(menu->colorSchemes.size())) {
    // A short table has no slot to write into; the edit stays on the checker.
    engine::Log::WarningOnce("GradientChecker.range",
                             "GradientChecker: Menu.colorSchemes has no scheme " + std::to_string(id));
    // The OLD colours stay unchanged here, so Edited remains true and Push is tried every frame;
    // hence a warning that is given once.
    return;
  }
  ColorScheme& scheme = menu->colorSchemes[static_cast<size_t>(id)];
  scheme.gradientTop = gradientTop;
  scheme.gradientBottom = gradientBottom;
  scheme.levelShape = levelShape;
  menu->SetColorSchemeImmediately(scheme);
  CopyFrom(scheme);
  // Recorded last, after the copy back; otherwise Edited would stay true and the scheme would be
  // applied every frame.
  gradientTopOLD = gradientTop;
  gradientBottomOLD = gradientBottom;
  levelShapeOLD = levelShape;
}

}  // namespace game
