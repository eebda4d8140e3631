/*
 * Describes the test components to the reflection system and prepares the engine for tests that
 * use them. The Reflect functions tie content names to members, RegisterTestTypes enters the types
 * and the token loader into their registries, and the fixture's SetUp runs that after an engine
 * reset. Token assets then reach LoadToken through the asset database.
 */
#include "TestTypes.h"

#include <fstream>

#include "engine/reflect/CoreTypes.h"

namespace reflect_test {

void Span::Reflect(TypeBuilder<Span>& t) { t.Field("min", &Span::min).Field("max", &Span::max); }

// scale goes through its setter, which counts calls in scaleSets. That counter and the values
// Awake records are not listed, so they stay outside the described content.
void Probe::Reflect(TypeBuilder<Probe>& t) {
  t.Field("flag", &Probe::flag)
      .Field("count", &Probe::count)
      .Field("big", &Probe::big)
      .Field("speed", &Probe::speed)
      .Field("precise", &Probe::precise)
      .Field("label", &Probe::label)
      .Field("mode", &Probe::mode)
      .Field("raw", &Probe::raw)
      .Field("v2", &Probe::v2)
      .Field("cell", &Probe::cell)
      .Field("v3", &Probe::v3)
      .Field("v4", &Probe::v4)
      .Field("color", &Probe::color)
      .Field("area", &Probe::area)
      .Field("target", &Probe::target)
      .Field("peer", &Probe::peer)
      .Field("anchor", &Probe::anchor)
      .Field("token", &Probe::token)
      .Field("span", &Probe::span)
      .Field("spans", &Probe::spans)
      .Field("others", &Probe::others)
      .Field("weights", &Probe::weights)
      .Field("curve", &Probe::curve)
      .Field("onFire", &Probe::onFire)
      .Property("scale", &Probe::scale, &Probe::SetScale);
}

void Receiver::Reflect(TypeBuilder<Receiver>& t) {
  t.Method("Ping", &Receiver::Ping)
      .Method("SetValue", &Receiver::SetValue)
      .Method("SetAmount", &Receiver::SetAmount)
      .Method("SetFlag", &Receiver::SetFlag)
      .Method("Say", &Receiver::Say)
      .Method("Take", &Receiver::Take);
}

void Marker::Reflect(TypeBuilder<Marker>& t) { t.Field("type", &Marker::type); }

void BaseShape::Reflect(TypeBuilder<BaseShape>& t) {
  t.Field("radius", &BaseShape::radius).Field("owner", &BaseShape::owner);
}

// Limits and MaxCount apply to the Field named just before them, so their place in the chain
// matters. The inherited radius and owner are described by BaseShape.
void Circle::Reflect(TypeBuilder<Circle>& t) {
  t.Field("segments", &Circle::segments).Limits(3, 256).Field("points", &Circle::points).Limits(-100, 100).MaxCount(8);
}

void PanelTransform::Reflect(TypeBuilder<PanelTransform>& t) { t.Field("size", &PanelTransform::size); }

namespace {

int TokenValue(const nlohmann::json& j, AssetRequest const& r) {
  // The order matters: indexing a const json object with an absent key is undefined, so contains
  // runs before the lookup. A value such as 2.5 or "3" is refused as well.
  if (!j.is_object() || !j.contains("value") || !j["value"].is_number_integer()) {
    r.error = "a token is {\"value\": integer}";
    return -1;
  }
  return j["value"].get<int>();
}

std::shared_ptr<Token> LoadToken(const AssetRequest& r) {
  nlohmann::json j;
  if (r.definition) {
    j = *r.definition;
  } else {
    std::ifstream in(r.file);
    if (!in) {
      r.error = "no such file " + r.file.string();
      return nullptr;
    }
    // With exceptions off, malformed text gives a discarded value, which is not an object, so
    // TokenValue reports it like any other wrong shape.
    j = nlohmann::json::parse(in, nullptr, false);
  }
  const int v = TokenValue(j, r);
  if (v < 0) return nullptr;
  auto token = std::make_shared<Token>();
  token->value = v;
  return token;
}

}  // namespace

void RegisterTestTypes() {
  TypeRegistry& r = TypeRegistry::Get();
  RegisterCoreTypes(r);
  r.RegisterEnum<Mode>({{Mode::Idle, "Idle"}, {Mode::Run, "Run"}, {Mode::Jump, "Jump"}});
  r.Register<Probe>();
  r.Register<Receiver>();
  r.Register<Marker>();
  r.Register<BaseShape>();
  // Names BaseShape as the base, which is registered just above.
  r.Register<Circle, BaseShape>();
  r.Register<PanelTransform, Transform>();
  AssetDatabase::Get().RegisterLoader<Token>(&LoadToken);
}

void ReflectTest::SetUp() {
  // The reset precedes registration and the content root, so both are set up on the fresh engine.
  // TearDown ends the quiet logging.
  Engine::Reset();
  RegisterTestTypes();
  AssetDatabase::Get().SetContentRoot(DataDir());
  Log::SetQuiet(true);
}

}  // namespace reflect_test
