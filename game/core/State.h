#pragma once
// State: the values of Globals::gameState. Plain integers rather than an enumeration, because
// the game compares and stores them as such; they never change.

namespace game {

class State {
 public:
  /// No level is being played; the menus are showing.
  static constexpr int menu = 0;
  /// A level is present and waits for effectors and the Start button.
  static constexpr int gameLoaded = 1;
  /// The ball is running.
  static constexpr int gameStarted = 2;
  /// The ball reached the finish; the finish screen is showing.
  static constexpr int finish = 3;
  // Declared for completeness; nothing assigns them.
  static constexpr int gameOver = 4;
  static constexpr int exit = 5;
  static constexpr int editor = 6;
  static constexpr int editorMenu = 7;
  static constexpr int editorPlay = 8;
};

}  // namespace game
