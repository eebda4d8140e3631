#pragma once
// GradientChecker: a designer's tool for the colour schemes. It steps through the menu's schemes
// with the keyboard and pushes colours edited on it into them:
//   Q  the previous scheme (from 0.5 s after the press it repeats, about every 0.05 s);
//   E  the next one (repeating from 1 s after the press);
// ids stay within 0..99. Whenever one of its three colours differs from what it last pushed
// (the sum of squared channel differences at least 1e-10), it writes them into the scheme,
// applies the scheme at once (Menu.SetColorSchemeImmediately) and takes the scheme's colours
// back, so stepping shows a scheme at once and an edit changes both scheme and screen. Not in
// the shipped scene; `wobble --demo schemes` adds one.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"

namespace game {

class Menu;
struct ColorScheme;

class GradientChecker : public engine::Component {
 public:
  WOBBLE_COMPONENT(GradientChecker)

  static constexpr int32_t kLastId = 99;

  /// The scheme being looked at, 0 to 99.
  int32_t id = 0;
  /// Where the schemes live.
  engine::Ref<Menu> menu;
  /// The scheme's colours, editable.
  engine::Color gradientTop, gradientBottom, levelShape;

  /// Frame-clock time after which a held key repeats.
  float nextRepeatTime() const { return holdTimer; }

  void Start() override;
  void Update() override;

  /// Registers the demo "schemes": the main scene with a checker on the menu's schemes. Call
  /// before the Application looks the demo up.
  static void RegisterDemo();

 private:
  void Step(int32_t by);
  void CopyFrom(const ColorScheme& scheme);
  bool Edited() const;
  void Push();

  engine::Color gradientTopOLD, gradientBottomOLD, levelShapeOLD;
  float holdTimer = 0;
};

}  // namespace game
