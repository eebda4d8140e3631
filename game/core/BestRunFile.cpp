/*
 * Holds the best run of each level in one process-wide State and mirrors it to a JSON file. Find,
 * All and Offer each call EnsureLoaded first, which reads the text once and passes it through
 * FromText and ReadRun into the map. Offer changes the map and then has Save write all of it
 * through ToText. The readers report a bad value by throwing Broken, which FromText turns into an
 * empty result and a reason, and KeepAside then decides whether later writes are allowed.
 */
#include "game/core/BestRunFile.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/app/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/JsonText.h"

namespace game {

namespace {

struct State {
  bool loaded = false;
  /// The file there was not understood and could not be moved aside: writing would replace it.
  bool writeRefused = false;
  // Keyed by level; the sorted order is also the order in which ToText lists the runs.
  std::map<int, BestRun> runs;
};

State& S() { return engine::ResettableState<State>(); }

// Thrown inside FromText only, caught there: the reason a file is not a record list.
struct Broken {
  std::string why;
};

// The result refers into `object`, so the parsed document must outlive it. Callers must run inside
// FromText's try block, where the throw is caught.
const nlohmann::json& Member(const nlohmann::json& object, const char* name, const std::string& where) {
  auto it = object.find(name);
  if (it == object.end()) throw Broken{where + " has no \"" + name + "\""};
  return *it;
}

// Reads a bounded integer; a number with a fraction part, even 3.0, is refused. The range is
// checked on 64 bits before the narrowing cast, so 4294967297 is rejected instead of wrapping to
// 1. A value too big for int64_t turns negative and fails the low bound, which is 0 or 1 in each
// call here.
int Whole(const nlohmann::json& object, const char* name, int low, int high, const std::string& where) {
  const nlohmann::json& v = Member(object, name, where);
  if (!v.is_number_integer() || v.get<int64_t>() < low || v.get<int64_t>() > high)
    throw Broken{where + "." + name + ": expected a whole number in " + std::to_string(low) + ".." +
                 std::to_string(high) + ", got " + engine::JsonText::Quote(v)};
  return static_cast<int>(v.get<int64_t>());
}

// Serves positions and angles alike, with both limits included. The finite test is separate
// because a NaN compares false with the limit and would pass it.
float Coordinate(const nlohmann::json& v, const std::string& where) {
  if (!v.is_number() || !std::isfinite(v.get<double>()) || std::fabs(v.get<double>()) > BestRunFile::kMaxCoordinate)
    throw Broken{where + ": expected a number within " + std::to_string(static_cast<int>(BestRunFile::kMaxCoordinate)) +
                 ", got " + engine::JsonText::Quote(v)};
  return static_cast<float>(v.get<double>());
}

SolvedEffectorPosition ReadPlaced(const nlohmann::json& entry, const std::string& where) {
  if (!entry.is_object()) throw Broken{where + " is not an object"};
  SolvedEffectorPosition at;
  const nlohmann::json& type = Member(entry, "type", where);
  // The is_string test comes first because get<std::string>() on another type throws the library's
  // own exception, which FromText's handler for Broken does not catch.
  const std::optional<Effector::Type> kind = type.is_string() ? Effector::TypeNamed(type.get<std::string>()) : std::nullopt;
  if (!kind) throw Broken{where + ".type: no effector kind is called " + engine::JsonText::Quote(type)};
  at.type = *kind;
  const nlohmann::json& position = Member(entry, "position", where);
  // The size must be settled before position[0] and position[1] are read: indexing a const array
  // past its end is undefined.
  if (!position.is_array() || position.size() != 2) throw Broken{where + ".position: expected [x, y]"};
  at.position = {Coordinate(position[0], where + ".position[0]"), Coordinate(position[1], where + ".position[1]")};
  at.angle = Coordinate(Member(entry, "angle", where), where + ".angle");
  return at;
}

// `where` grows with the depth, so a message names the exact place: a bad count in the third run
// reads "bestRuns[2].stars.big: expected a whole number...".
BestRun ReadRun(const nlohmann::json& entry, const std::string& where) {
  if (!entry.is_object()) throw Broken{where + " is not an object"};
  BestRun run;
  run.level = Whole(entry, "level", 1, static_cast<int>(BestRunFile::kMaxRuns), where);
  const nlohmann::json& stars = Member(entry, "stars", where);
  if (!stars.is_object()) throw Broken{where + ".stars is not an object"};
  run.bigTaken = Whole(stars, "big", 0, 1000, where + ".stars");
  run.normalTaken = Whole(stars, "normal", 0, 1000, where + ".stars");
  run.secretTaken = Whole(stars, "secret", 0, 1000, where + ".stars");
  run.ticks = Whole(entry, "ticks", 1, BestRunFile::kMaxTicks, where);
  // Only absence is tolerated: a startTick that is null or out of range still fails the whole
  // file.
  if (entry.contains("startTick")) run.startTick = Whole(entry, "startTick", 0, BestRunFile::kMaxTicks, where);
  const nlohmann::json& placement = Member(entry, "placement", where);
  if (!placement.is_array() || placement.size() > BestRunFile::kMaxPlacement)
    throw Broken{where + ".placement: expected an array of at most " + std::to_string(BestRunFile::kMaxPlacement) +
                 " effectors"};
  for (size_t i = 0; i < placement.size(); ++i)
    run.placement.push_back(ReadPlaced(placement[i], where + ".placement[" + std::to_string(i) + "]"));
  return run;
}

// Moves a file that was not understood out of the way; when that fails, nothing is written over
// it this run.
void KeepAside(const std::string& reason) {
  const std::string kept = engine::DataFolder::KeepAside(BestRunFile::kFileName, BestRunFile::kBadSuffix);
  if (kept.empty()) {
    // Save checks this flag before each write; it stays set until ResetStatics.
    S().writeRefused = true;
    engine::Log::Error(std::string(BestRunFile::kFileName) + ": " + reason +
                       "; it could not be moved aside, so it is left as it is and no best run is saved this run");
    return;
  }
  engine::Log::Error(std::string(BestRunFile::kFileName) + ": " + reason + "; kept as " + kept +
                     ", going on with no best runs");
}

}  // namespace

float BestRun::seconds() const { return static_cast<float>(ticks) * engine::Time::fixedDeltaTime(); }

// A full tie returns false, so the older record stays. The kinds of star weigh the same: 3 stars
// in 900 ticks beat 2 stars in 300, whichever kinds they were.
bool BestRun::Beats(const BestRun& kept) const {
  if (stars() != kept.stars()) return stars() > kept.stars();
  return ticks < kept.ticks;
}

// Uses ordered_json so that members keep the order in which they are added here. The time is for
// readers only: 553 ticks give 9216.67, rounded to 9217 and written as 9.217.
std::string BestRunFile::ToText(const std::map<int, BestRun>& runs) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& [level, run] : runs) {
    nlohmann::ordered_json placement = nlohmann::ordered_json::array();
    for (const SolvedEffectorPosition& at : run.placement)
      placement.push_back({{"type", Effector::TypeName(at.type)},
                           {"position", {static_cast<double>(at.position.x), static_cast<double>(at.position.y)}},
                           {"angle", static_cast<double>(at.angle)}});
    // Three decimals, as the autoplay's line gives the time; rounded through text so the file
    // does not show the float's binary tail.
    const double seconds = std::round(static_cast<double>(run.ticks) * 1000.0 / 60.0) / 1000.0;
    nlohmann::ordered_json entry = {{"level", level},
                                     {"stars", {{"big", run.bigTaken}, {"normal", run.normalTaken}, {"secret", run.secretTaken}}},
                                     {"ticks", run.ticks},
                                     {"time", seconds}};
    // Left out when unknown, since ReadRun would refuse a null and a 0 would mean that Start was
    // pressed on tick 0.
    if (run.startTick) entry["startTick"] = *run.startTick;
    entry["placement"] = std::move(placement);
    list.push_back(std::move(entry));
  }
  nlohmann::ordered_json doc;
  doc["bestRuns"] = std::move(list);
  return doc.dump(2) + "\n";
}

// All or nothing: the runs gather in a local map that is returned only once each entry has passed,
// so one bad entry yields no runs. `why` is written only on failure. An empty list is valid.
std::optional<std::map<int, BestRun>> BestRunFile::FromText(std::string_view text, std::string& why) {
  nlohmann::json doc;
  std::string error;
  if (!engine::JsonText::Parse(text, doc, error)) {
    why = "not JSON (" + error + ")";
    return std::nullopt;
  }
  try {
    if (!doc.is_object()) throw Broken{"not a JSON object"};
    const nlohmann::json& list = Member(doc, "bestRuns", "the file");
    if (!list.is_array() || list.size() > kMaxRuns)
      throw Broken{"\"bestRuns\" is not an array of at most " + std::to_string(kMaxRuns) + " runs"};
    std::map<int, BestRun> runs;
    for (size_t i = 0; i < list.size(); ++i) {
      BestRun run = ReadRun(list[i], "bestRuns[" + std::to_string(i) + "]");
      // Copied out first because `run` is moved in the next statement, while the key and the error
      // message both need the level.
      const int level = run.level;
      if (!runs.emplace(level, std::move(run)).second)
        throw Broken{"bestRuns[" + std::to_string(i) + "]: level " + std::to_string(level) + " has a run already"};
    }
    return runs;
  } catch (const Broken& broken) {
    why = broken.why;
    return std::nullopt;
  }
}

void BestRunFile::EnsureLoaded() {
  State& s = S();
  if (s.loaded) return;
  // Set before the read, so a missing or bad file is tried once and not again on each query.
  s.loaded = true;
  std::string text;
  if (!engine::DataFolder::ReadText(kFileName, text)) {
    // A file that does not exist is the normal first start and passes silently with no runs; one
    // that exists but cannot be read is treated like a damaged one.
    if (engine::DataFolder::Exists(kFileName)) KeepAside("cannot be read");
    return;
  }
  std::string why;
  if (std::optional<std::map<int, BestRun>> runs = FromText(text, why)) s.runs = std::move(*runs);
  else KeepAside("not a valid best-run file: " + why);
}

// Refers to the live map, so a later Offer shows through it; Find returns a copy instead.
const std::map<int, BestRun>& BestRunFile::All() {
  EnsureLoaded();
  return S().runs;
}

std::optional<BestRun> BestRunFile::Find(int level) {
  EnsureLoaded();
  auto it = S().runs.find(level);
  if (it == S().runs.end()) return std::nullopt;
  return it->second;
}

// `run` must lie within the ranges ReadRun checks, or the next load refuses the whole file. True
// means the run is the record in memory; Save's own result is not passed on.
bool BestRunFile::Offer(const BestRun& run) {
  EnsureLoaded();
  std::map<int, BestRun>& runs = S().runs;
  auto it = runs.find(run.level);
  if (it != runs.end() && !run.Beats(it->second)) return false;
  // Must precede Save, which writes what the map holds at that moment.
  runs[run.level] = run;
  Save();
  return true;
}

bool BestRunFile::Save() {
  if (S().writeRefused) {
    engine::Log::Error(std::string(kFileName) + ": not written, so as not to replace the file there that could not be "
                       "read or moved aside; the best run stays in memory");
    return false;
  }
  if (engine::DataFolder::WriteText(kFileName, ToText(S().runs))) return true;
  engine::Log::Error(std::string(kFileName) + ": the best runs could not be written; they stay in memory and the "
                     "next record writes them again");
  return false;
}

// Clears the loaded flag and the write refusal too, so the next query reads the file afresh.
void BestRunFile::ResetStatics() { S() = State{}; }

}  // namespace game
