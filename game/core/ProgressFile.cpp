#include "game/core/ProgressFile.h"

#include <nlohmann/json.hpp>

#include "engine/app/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/reflect/JsonText.h"

namespace game {

namespace {

constexpr const char* kFlags[] = {"starBig", "starNormal", "starSecret"};
// Flags of the wrong type shown one by one; the rest are counted.
constexpr int kFlagErrorsShown = 5;

// Set when the file on disk was not understood and could not be moved aside: writing would
// replace what the player has, so this run keeps its progress in memory.
struct State {
  bool writeRefused = false;
};

State& S() { return engine::ResettableState<State>(); }

bool* FlagOf(LevelScores& scores, int index) {
  switch (index) {
    case 0: return &scores.starBig;
    case 1: return &scores.starNormal;
    default: return &scores.starSecret;
  }
}

// A flag that is there but not a bool is reported and read as false.
LevelScores ReadEntry(const nlohmann::json& entry, size_t index, int& wrongFlags) {
  LevelScores scores;
  for (int f = 0; f < 3; ++f) {
    auto it = entry.find(kFlags[f]);
    if (it == entry.end()) continue;
    if (it->is_boolean()) {
      *FlagOf(scores, f) = it->get<bool>();
    } else if (++wrongFlags <= kFlagErrorsShown) {
      engine::Log::Error(std::string(ProgressFile::kFileName) + ": levelScores[" + std::to_string(index) + "]." +
                         kFlags[f] + ": expected true or false, got " + engine::JsonText::Quote(*it) +
                         "; read as false");
    }
  }
  return scores;
}

std::optional<ProgressData> Damaged(bool& damaged, std::string* why, std::string reason) {
  damaged = true;
  if (why) *why = std::move(reason);
  return std::nullopt;
}

// Moves a file that was not understood out of the way; when that fails, nothing is written
// over it this run.
void KeepAside(const std::string& reason) {
  const std::string kept = engine::DataFolder::KeepAside(ProgressFile::kFileName, ProgressFile::kBadSuffix);
  if (kept.empty()) {
    S().writeRefused = true;
    engine::Log::Error(std::string(ProgressFile::kFileName) + ": " + reason +
                       "; it could not be moved aside, so it is left as it is and this run's progress is kept "
                       "in memory only");
    return;
  }
  engine::Log::Error(std::string(ProgressFile::kFileName) + ": " + reason + "; kept as " + kept +
                     ", starting with empty progress");
}

}  // namespace

std::string ProgressFile::ToText(const ProgressData& progress) {
  nlohmann::ordered_json scores = nlohmann::ordered_json::array();
  for (const LevelScores& s : progress.levelScores)
    scores.push_back({{"starBig", s.starBig}, {"starNormal", s.starNormal}, {"starSecret", s.starSecret}});
  nlohmann::ordered_json doc;
  doc["levelScores"] = std::move(scores);
  return doc.dump(4) + "\n";
}

std::optional<ProgressData> ProgressFile::FromText(std::string_view text, bool& damaged) {
  return FromText(text, damaged, nullptr);
}

std::optional<ProgressData> ProgressFile::FromText(std::string_view text, bool& damaged, std::string* why) {
  damaged = false;
  nlohmann::json doc;
  std::string error;
  if (!engine::JsonText::Parse(text, doc, error)) return Damaged(damaged, why, "not JSON (" + error + ")");
  if (!doc.is_object()) return Damaged(damaged, why, "not a JSON object");
  auto member = doc.find("levelScores");
  if (member == doc.end()) return Damaged(damaged, why, "JSON of another shape (no \"levelScores\")");
  if (!member->is_array()) return Damaged(damaged, why, "\"levelScores\" is not an array");
  if (member->size() > kMaxEntries)
    return Damaged(damaged, why, "\"levelScores\" has " + std::to_string(member->size()) + " entries, more than " +
                                     std::to_string(kMaxEntries));
  ProgressData progress;
  int wrongFlags = 0;
  for (size_t i = 0; i < member->size(); ++i) {
    const nlohmann::json& entry = (*member)[i];
    if (!entry.is_object())
      return Damaged(damaged, why, "levelScores[" + std::to_string(i) + "] is not an object");
    progress.levelScores.push_back(ReadEntry(entry, i, wrongFlags));
  }
  if (wrongFlags > kFlagErrorsShown)
    engine::Log::Error(std::string(kFileName) + ": " + std::to_string(wrongFlags) +
                       " flags in all are not true or false (the first " + std::to_string(kFlagErrorsShown) +
                       " are above); each reads as false");
  return progress;
}

std::optional<ProgressData> ProgressFile::Load() {
  std::string text;
  if (!engine::DataFolder::ReadText(kFileName, text)) {
    // Missing is a first run; there but unreadable is the player's progress all the same.
    if (engine::DataFolder::Exists(kFileName)) KeepAside("cannot be read");
    return std::nullopt;
  }
  bool damaged = false;
  std::string why;
  std::optional<ProgressData> progress = FromText(text, damaged, &why);
  if (damaged) KeepAside("not a valid progress file: " + why);  // never overwrite the player's file
  return progress;
}

bool ProgressFile::Save(const ProgressData& progress) {
  if (S().writeRefused) {
    engine::Log::Error(std::string(kFileName) + ": not written, so as not to replace the file there that could not "
                       "be read or moved aside; the progress stays in memory");
    return false;
  }
  if (engine::DataFolder::WriteText(kFileName, ToText(progress))) return true;
  engine::Log::Error(std::string(kFileName) + ": the progress could not be written; it stays in memory and the next "
                     "finish writes it again");
  return false;
}

bool ProgressFile::writeRefused() { return S().writeRefused; }

}  // namespace game
