#pragma once
// The fixture of the core tests: a fresh engine per test, probes that write into the test's
// journal, and vector comparisons with a tolerance that fits float transforms.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "tests/engine/core/Probe.h"

namespace engine {
inline void PrintTo(const Vector3& v, std::ostream* os) { *os << v.ToString(); }
}  // namespace engine

namespace coretest {

inline ::testing::AssertionResult Near(const engine::Vector3& actual, const engine::Vector3& expected,
                                       float tolerance = 1e-4f) {
  if (engine::Vector3::Distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual.ToString() << " is not " << expected.ToString();
}

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
  void TearDown() override {
    // The actions capture the test's locals, which are gone now; the reset below still calls
    // OnDisable/OnDestroy on whatever is left.
    for (auto& probe : probes_)
      if (probe) probe->ClearActions();
    auto& hooks = engine::Engine::Get().hooks;
    hooks.readInput = nullptr;
    hooks.render = nullptr;
    engine::Engine::Reset();
  }

  Probe* AddProbe(engine::GameObject* go, std::string tag) {
    Probe* p = go->AddComponent<Probe>(journal, std::move(tag));
    probes_.emplace_back(p);
    return p;
  }
  /// An object with one probe tagged with the object's name.
  Probe* Spawn(const std::string& name, engine::Transform* parent = nullptr) {
    return AddProbe(engine::GameObject::Create(name, parent), name);
  }
  static void Step(int frames = 1) { engine::Engine::Get().Step(frames); }
  static void Frame(double delta, double realDelta) { engine::Engine::Get().RunFrame(delta, realDelta); }

  Journal journal;

 private:
  std::vector<engine::Ref<Probe>> probes_;
};

}  // namespace coretest
