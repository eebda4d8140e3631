#pragma once
// The stage for widget tests: a 1920 x 1080 screen (one canvas unit is one pixel), the "Canvas"
// with its ray caster, an "EventSystem", every content type registered, and input read through
// the real frame loop, so scripted pointer and key input reaches the widgets as a player's does.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/reflect/CoreTypes.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITypes.h"
#include "game/widgets/WidgetsTypes.h"

namespace game::test {

class WidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::Log::SetQuiet(true);
    engine::Screen::SetSize(1920, 1080);
    engine::TypeRegistry& r = engine::TypeRegistry::Get();
    engine::RegisterCoreTypes(r);
    engine::RegisterRenderTypes(r);
    engine::RegisterUITypes(r);
    RegisterWidgetsTypes(r);
    engine::Engine::Get().hooks.readInput = [] { engine::Input::BeginFrame(); };
    engine::GameObject* go = engine::GameObject::Create("Canvas");
    canvasRect = go->AddComponent<engine::RectTransform>();
    go->AddComponent<engine::CanvasScaler>();
    go->AddComponent<engine::Canvas>()->ApplyScreenSize(1920, 1080);
    go->AddComponent<engine::GraphicRaycaster>();
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  }
  void TearDown() override {
    engine::Engine::Get().hooks.readInput = nullptr;
    engine::Input::ClearScript();
  }

  /// A rectangle of `size` with an Image (so the ray cast hits it), centred at `position` from
  /// the parent's centre.
  static engine::RectTransform* Box(const char* name, engine::Transform* parent, engine::Vector2 position,
                                    engine::Vector2 size) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    go->AddComponent<engine::Image>();
    return rt;
  }

  /// Frames of 1/60 s of real time; the game clock stands still in them when `gameClockStands`.
  static void Frames(int count, bool gameClockStands = false) {
    for (int i = 0; i < count; ++i) engine::Engine::Get().RunFrame(gameClockStands ? 0.0 : 1.0 / 60.0, 1.0 / 60.0);
  }

  engine::RectTransform* canvasRect = nullptr;
};

}  // namespace game::test
