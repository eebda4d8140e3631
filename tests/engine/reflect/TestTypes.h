#pragma once
// Components and records the reflection tests load, clone and dump: one of every field kind,
// a method table for events, a base with a derived type, and a small asset with a loader.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/AssetDatabase.h"
#include "engine/reflect/Reflect.h"

namespace reflect_test {

using namespace engine;

enum class Mode { Idle, Run, Jump };
enum class Raw { A, B, C };  // no names: content writes integers

struct Span {
  float min = 0;
  float max = 1;
  static void Reflect(TypeBuilder<Span>& t);
};

/// A small asset made from {"value": n}, inline or in a file.
class Token : public Object {
 public:
  int value = 0;
};

class Probe : public Component {
 public:
  WOBBLE_COMPONENT(Probe)
  bool flag = false;
  int count = 0;
  int64_t big = 0;
  float speed = 0;
  double precise = 0;
  std::string label;
  Mode mode = Mode::Idle;
  Raw raw = Raw::A;
  Vector2 v2;
  Vector2Int cell;
  Vector3 v3;
  Vector4 v4;
  Color color;
  Rect area;
  Ref<GameObject> target;
  Ref<Probe> peer;
  Ref<Transform> anchor;
  std::shared_ptr<Token> token;
  Span span;
  std::vector<Span> spans;
  std::vector<Ref<GameObject>> others;
  std::vector<float> weights;
  AnimationCurve curve;
  EventList onFire;

  float scale() const { return scale_; }
  void SetScale(float v) {
    scale_ = v;
    ++scaleSets;
  }
  int scaleSets = 0;

  // What Awake saw: fields must already hold content values.
  bool awoke = false;
  int countAtAwake = -1;
  bool peerAtAwake = false;
  void Awake() override {
    awoke = true;
    countAtAwake = count;
    peerAtAwake = static_cast<bool>(peer);
  }

 private:
  float scale_ = 1;
};

/// Records what events call on it.
class Receiver : public Component {
 public:
  WOBBLE_COMPONENT(Receiver)
  std::vector<std::string> calls;
  void Ping() { calls.push_back("Ping"); }
  void SetValue(int v) { calls.push_back("SetValue " + std::to_string(v)); }
  void SetAmount(float v) { calls.push_back("SetAmount " + std::to_string(v)); }
  void SetFlag(bool v) { calls.push_back(std::string("SetFlag ") + (v ? "true" : "false")); }
  void Say(const std::string& s) { calls.push_back("Say " + s); }
  void Take(Probe* p) { calls.push_back(std::string("Take ") + (p ? p->gameObject()->name : "null")); }
};

/// A component with a field called "type": content names its type with "component".
class Marker : public Component {
 public:
  WOBBLE_COMPONENT(Marker)
  std::string type = "Normal";
};

class BaseShape : public Component {
 public:
  WOBBLE_COMPONENT(BaseShape)
  float radius = 0.5f;
  Ref<GameObject> owner;
};

class Circle : public BaseShape {
 public:
  WOBBLE_COMPONENT(Circle)
  int segments = 8;  // limited to 3..256
  std::vector<Vector2> points;  // at most 8, each coordinate in -100..100
};

/// A Transform subtype, as RectTransform is: content and clones replace the plain Transform.
class PanelTransform : public Transform {
 public:
  WOBBLE_COMPONENT(PanelTransform)
  Vector2 size{100, 100};
};

/// Registers the types above (and the core ones) and the Token loader; idempotent.
void RegisterTestTypes();

/// Engine reset, test types registered, content root at this folder, log lines captured.
class ReflectTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override { Log::SetQuiet(false); }
  static std::string DataDir() { return WOBBLE_TEST_DATA_DIR; }
  /// The first live component of type T in the tree under `root`, by object path ("" = root).
  template <class T>
  static T* Get(GameObject* root, std::string_view path = "") {
    GameObject* go = path.empty() ? root : root->FindChild(path);
    return go ? go->GetComponent<T>() : nullptr;
  }
  LogCapture log;
};

}  // namespace reflect_test
