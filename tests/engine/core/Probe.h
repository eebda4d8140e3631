#pragma once
// A component that writes every moment the engine calls into a journal ("tag.Moment") and can run
// a test's action at any moment, so a test reads back exactly what the frame loop did and when.

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace coretest {

enum class Moment { Awake, OnEnable, Start, FixedUpdate, Update, LateUpdate, OnDisable, OnDestroy, SceneChanged };
inline constexpr int kMomentCount = 9;

inline const char* MomentName(Moment m) {
  static constexpr const char* kNames[kMomentCount] = {"Awake",      "OnEnable",  "Start",     "FixedUpdate",
                                                       "Update",     "LateUpdate", "OnDisable", "OnDestroy",
                                                       "SceneChanged"};
  return kNames[static_cast<int>(m)];
}

/// What the probes saw, in call order.
struct Journal {
  std::vector<std::string> entries;

  void Add(std::string entry) { entries.push_back(std::move(entry)); }
  int Count(std::string_view entry) const {
    return static_cast<int>(std::count(entries.begin(), entries.end(), entry));
  }
  /// Entries containing `fragment`, in order (".Update" keeps every Update).
  std::vector<std::string> Matching(std::string_view fragment) const {
    std::vector<std::string> out;
    for (const auto& e : entries)
      if (e.find(fragment) != std::string::npos) out.push_back(e);
    return out;
  }
  void Clear() { entries.clear(); }
};

class Probe : public engine::Component {
 public:
  Probe(Journal& journal, std::string tag) : journal_(&journal), tag_(std::move(tag)) {}

  /// Runs `action` each time `moment` comes, after it is written down.
  void When(Moment moment, std::function<void(Probe&)> action) { actions_[Index(moment)] = std::move(action); }
  void ClearActions() { actions_ = {}; }
  int calls(Moment moment) const { return calls_[Index(moment)]; }
  /// OnEnable calls not yet balanced by OnDisable.
  int enableBalance() const { return calls(Moment::OnEnable) - calls(Moment::OnDisable); }
  const std::string& tag() const { return tag_; }

  int value = 0;            // a field a loader would set before Awake
  int valueAtAwake = -1;
  engine::Scene* previousScene = nullptr;

  void Awake() override {
    valueAtAwake = value;
    Hit(Moment::Awake);
  }
  void OnEnable() override { Hit(Moment::OnEnable); }
  void Start() override { Hit(Moment::Start); }
  void FixedUpdate() override { Hit(Moment::FixedUpdate); }
  void Update() override { Hit(Moment::Update); }
  void LateUpdate() override { Hit(Moment::LateUpdate); }
  void OnDisable() override { Hit(Moment::OnDisable); }
  void OnDestroy() override { Hit(Moment::OnDestroy); }
  void OnSceneChanged(engine::Scene* previous) override {
    previousScene = previous;
    Hit(Moment::SceneChanged);
  }

 private:
  static int Index(Moment m) { return static_cast<int>(m); }
  void Hit(Moment m) {
    ++calls_[Index(m)];
    journal_->Add(tag_ + "." + MomentName(m));
    // A copy: the action may destroy this component, and the stored function with it.
    if (auto action = actions_[Index(m)]) action(*this);
  }

  Journal* journal_;
  std::string tag_;
  std::array<std::function<void(Probe&)>, kMomentCount> actions_{};
  std::array<int, kMomentCount> calls_{};
};

}  // namespace coretest
