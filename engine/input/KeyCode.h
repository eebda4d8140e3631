#pragma once
// KeyCode: the keys the game and its test components read. Keys are physical positions (SDL
// scancodes), so Q and E sit in the same place on a Russian keyboard as on an English one.

namespace engine {

enum class KeyCode {
  None,
  Escape,  ///< also the phone's back key
  Space,
  Return,
  Backspace,
  Tab,
  Delete,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count  ///< number of key codes, not a key
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

}  // namespace engine
