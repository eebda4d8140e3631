#include "game/core/ProgressFile.h"

#include <nlohmann/json.hpp>

#include "engine/app/DataFolder.h"
#include "engine/core/Log.h"

namespace game {

namespace {

constexpr const char* kFlags[] = {"starBig", "starNormal", "starSecret"};

bool* FlagOf(LevelScores& scores, int index) {
  switch (index) {
    case 0: return &scores.starBig;
    case 1: return &scores.starNormal;
    default: return &scores.starSecret;
  }
}

// A flag that is there but not a bool is reported and read as false.
LevelScores ReadEntry(const nlohmann::json& entry, size_t index) {
  LevelScores scores;
  for (int f = 0; f < 3; ++f) {
    auto it = entry.find(kFlags[f]);
    if (it == entry.end()) continue;
    if (it->is_boolean()) *FlagOf(scores, f) = it->get<bool>();
    else
      engine::Log::Error(std::string(ProgressFile::kFileName) + ": levelScores[" + std::to_string(index) + "]." +
                         kFlags[f] + ": expected true or false; read as false");
  }
  return scores;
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
  damaged = false;
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) {
    damaged = true;
    return std::nullopt;
  }
  auto member = doc.find("levelScores");
  if (member == doc.end() || member->is_null()) return std::nullopt;
  if (!member->is_array()) {
    damaged = true;
    return std::nullopt;
  }
  ProgressData progress;
  for (size_t i = 0; i < member->size(); ++i) {
    const nlohmann::json& entry = (*member)[i];
    if (!entry.is_object()) {
      damaged = true;
      return std::nullopt;
    }
    progress.levelScores.push_back(ReadEntry(entry, i));
  }
  return progress;
}

std::optional<ProgressData> ProgressFile::Load() {
  std::string text;
  if (!engine::DataFolder::ReadText(kFileName, text)) return std::nullopt;
  bool damaged = false;
  std::optional<ProgressData> progress = FromText(text, damaged);
  if (damaged) {
    // Never overwrite the player's file: keep it for a look, start with empty progress.
    const std::string kept = engine::DataFolder::KeepAside(kFileName, kBadSuffix);
    engine::Log::Error(std::string(kFileName) + ": not a valid progress file; " +
                       (kept.empty() ? "it could not be moved aside" : "kept as " + kept) +
                       ", starting with empty progress");
  }
  return progress;
}

bool ProgressFile::Save(const ProgressData& progress) {
  if (engine::DataFolder::WriteText(kFileName, ToText(progress))) return true;
  engine::Log::Error(std::string(kFileName) + ": the progress could not be written; it stays in memory and the next "
                     "finish writes it again");
  return false;
}

}  // namespace game
