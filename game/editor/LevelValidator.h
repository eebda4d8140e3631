#pragma once
// LevelValidator: what keeps an edited level from being a level the game can play and the
// checker can pass, each problem naming the object and the field the way content errors do
// ("Rock3: PolygonCollider2D.points: the outline crosses itself at point 2"). The checks are
// plain geometry and counting on the document, so the editor runs them on every edit; the
// loader's own content errors come from ContentErrors, which builds the level.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/editor/EditorDocument.h"

namespace game {

struct EditorProblem {
  /// The object at fault; 0 for the level as a whole (its Level fields).
  int objectId = 0;
  /// Its name; the root's name for the level.
  std::string object;
  /// "PolygonCollider2D.points", "Level.solvedEffectorPositions", ...
  std::string field;
  /// In English (logs, tests); the editor shows `key` through the string table with `args`.
  std::string message;
  std::string key;
  std::vector<std::string> args;
  /// The whole line: "object: field: message".
  std::string Text() const;
  bool operator==(const EditorProblem&) const = default;
};

class LevelValidator {
 public:
  /// The world rectangle a level is played in (the camera's view at 16:9); objects must lie
  /// within it, with the margin the ball's start and the stars need.
  static constexpr double kViewHalfWidth = 8.9, kViewHalfHeight = 5.0;

  /// Every problem of `document`; empty when it is a level ready to test and check.
  static std::vector<EditorProblem> Validate(const EditorDocument& document);
  /// The content errors the game's loader logs for the document (its lines as logged:
  /// "file: object path: field: what"), `file` naming it. Needs the game's types registered and
  /// the content root set (the running game, or a test fixture).
  static std::vector<std::string> ContentErrors(const EditorDocument& document, const std::string& file);

  /// True when the closed outline `points` has two edges that cross (or touch away from their
  /// shared corner), or repeats a point.
  /// Each message key with its English text, "{0}".."{9}" standing for the problem's args.
  static const std::vector<std::pair<std::string, std::string>>& MessageTemplates();
  static std::string MessageTemplate(std::string_view key);
  /// `text` with each "{n}" replaced by args[n] (nothing for a missing one).
  static std::string Format(std::string_view text, const std::vector<std::string>& args);

  static bool SelfCrossing(const std::vector<EditorPoint>& points, size_t* at = nullptr);
};

}  // namespace game
