#include "game/effectors/Button_Solve.h"

#include "engine/core/GameObject.h"

namespace game {

engine::Ref<Button_Solve> Button_Solve::main;

void Button_Solve::Reflect(engine::TypeBuilder<Button_Solve>& t) {
  t.Field("go_Button", &Button_Solve::go_Button)
      .Method("ShowButton", &Button_Solve::ShowButton)
      .Method("HideButton", &Button_Solve::HideButton);
}

void Button_Solve::ResetStatics() { main.Reset(); }

void Button_Solve::Awake() {
  if (!main) main = this;
  HideButton();
}

void Button_Solve::ShowButton() {
  if (go_Button) go_Button->SetActive(true);
}

void Button_Solve::HideButton() {
  if (go_Button) go_Button->SetActive(false);
}

bool Button_Solve::showed() const { return go_Button && go_Button->activeSelf(); }

}  // namespace game
