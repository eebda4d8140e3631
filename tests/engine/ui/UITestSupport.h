#pragma once
// Small builders for UI tests: a root canvas on a screen of a given size, and rectangles under it.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace engine::test {

class UITest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    Log::SetQuiet(true);
    Screen::SetSize(1920, 1080);
  }

  /// A root canvas laid out for the current screen; with a scaler when `withScaler`.
  static Canvas* MakeCanvas(const char* name = "Canvas", bool withScaler = true) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    if (withScaler) go->AddComponent<CanvasScaler>();
    Canvas* canvas = go->AddComponent<Canvas>();
    canvas->ApplyScreenSize(Screen::width(), Screen::height());
    return canvas;
  }

  /// A rectangle under `parent` with fixed anchors at the parent's centre.
  static RectTransform* MakeRect(const char* name, Transform* parent, Vector2 position, Vector2 size) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
  }

  template <class T>
  static T* AddGraphic(const char* name, Transform* parent, Vector2 position, Vector2 size) {
    return MakeRect(name, parent, position, size)->gameObject()->template AddComponent<T>();
  }
};

}  // namespace engine::test
