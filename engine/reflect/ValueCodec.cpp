/*
 * Converts described values between memory and JSON, and copies them from one object to another.
 * Read, Write and Copy each switch on the kind of the value; records go on to ReadFields,
 * WriteFields and CopyFields, which call back for each field, so nested data is handled by
 * recursion. On the way down Read extends the field path, for example "points[2]", so a problem is
 * reported at the exact element. Problems go to the ReadContext and turn the result false, while
 * sibling values are still processed. No state is kept here: contexts and the clone map come from
 * the caller, types and assets from their registries.
 */
#include "engine/reflect/ValueCodec.h"

#include <cmath>
#include <limits>

#include "engine/core/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/AssetDatabase.h"
#include "engine/reflect/EventList.h"
#include "engine/reflect/JsonText.h"

namespace engine {

using nlohmann::json;

namespace {

// Returns false on its one path, so callers can write `return Fail(...)`, `ok = Fail(...)` or
// `test || Fail(...)`. Callers pass a null JSON value for a missing member, which Describe words
// as "nothing".
bool Fail(ReadContext& ctx, const std::string& field, const std::string& expected, const json& got) {
  ctx.Error(field, "expected " + expected + ", got " + ValueCodec::Describe(got));
  return false;
}

// JSON has no infinities: content writes them as strings (infinite tangents, unlimited ranges).
bool ReadNumber(const json& j, double& out) {
  // `out` is written only when the result is true. The three strings must match exactly:
  // "infinity" or a quoted "5" is refused.
  if (j.is_number()) {
    out = j.get<double>();
    return true;
  }
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if (s == "Infinity") out = std::numeric_limits<double>::infinity();
    else if (s == "-Infinity") out = -std::numeric_limits<double>::infinity();
    else if (s == "NaN") out = std::numeric_limits<double>::quiet_NaN();
    else return false;
    return true;
  }
  return false;
}

// Writes the same three strings that ReadNumber accepts, so a non-finite value survives a dump and
// reload. Left as a double it would be serialized by nlohmann as null, which ReadNumber refuses.
json WriteNumber(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  return v;
}

bool ReadInteger(const json& j, int64_t& out) { return JsonText::ToInt64(j, out); }

// A number content may give: inside the field's limits when it has some; for a float, one that
// fits a float (the strings "Infinity" and "NaN" stay the way to ask for those).
bool Allowed(const json& j, double d, const FieldLimits* limits, bool toFloat) {
  // By now `d` holds infinity or NaN for the string forms, so the limits decide about those too,
  // not just about JSON numbers.
  if (limits) return limits->Contains(d);
  // Without limits, 1e39 is refused for a float because it is above the largest float, about
  // 3.4e38. The is_number test lets the strings through, since the comparison alone is false for
  // both infinity and NaN.
  return !toFloat || !j.is_number() || std::fabs(d) <= std::numeric_limits<float>::max();
}

// The note carries its own leading space, so callers append it directly: "[x, y]" becomes "[x, y]
// in float range". With nothing to say it is empty.
std::string RangeNote(const FieldLimits* limits, bool toFloat) {
  if (limits) return " " + limits->Describe();
  return toFloat ? " in float range" : "";
}

/// `count` numbers from an array of between minCount and count entries; missing ones stay.
bool ReadFloats(const json& j, float* out, std::size_t minCount, std::size_t count, const FieldLimits* limits = nullptr) {
  // `count` must not exceed 4, the size of `tmp`; this size check is what keeps both loops inside
  // the buffers.
  if (!j.is_array() || j.size() < minCount || j.size() > count) return false;
  double tmp[4];
  for (std::size_t i = 0; i < j.size(); ++i)
    if (!ReadNumber(j[i], tmp[i]) || !Allowed(j[i], tmp[i], limits, true)) return false;
  // Stored in a second pass, after each entry has been accepted, so a bad last entry cannot leave
  // `out` half changed. With fewer than `count` entries the tail of `out` keeps what the caller
  // put there.
  for (std::size_t i = 0; i < j.size(); ++i) out[i] = static_cast<float>(tmp[i]);
  return true;
}

// Each float is widened to double, which is exact, so reading the text back and narrowing gives
// the same float. The visible cost is long digits: 0.1f comes out as 0.10000000149011612.
json WriteFloats(const float* v, std::size_t count) {
  json a = json::array();
  for (std::size_t i = 0; i < count; ++i) a.push_back(WriteNumber(v[i]));
  return a;
}

bool ReadColor(const json& j, Color& out) {
  if (j.is_string()) return Color::TryParseHtml(j.get_ref<const std::string&>(), out);
  // Alpha starts at 1, so [r, g, b] gives an opaque colour whatever alpha `out` had before. The
  // other three are always overwritten, because at least three entries are required.
  float c[4] = {out.r, out.g, out.b, 1.0f};
  if (!ReadFloats(j, c, 3, 4)) return false;
  out = Color(c[0], c[1], c[2], c[3]);
  return true;
}

json WriteColor(const Color& c) {
  // Hex when the colour is exactly an 8-bit one (what designers write), floats otherwise.
  const Color32 c32 = Color32::From(c);
  // The round trip through 8 bits shows whether hex would lose anything. A channel of 0.5 lies
  // between 127/255 and 128/255, misses by far more than eps and sends the whole colour to the
  // float form. NaN fails each comparison and ends there as well.
  const Color back = c32.ToColor();
  const float eps = 1e-6f;
  if (std::fabs(back.r - c.r) < eps && std::fabs(back.g - c.g) < eps && std::fabs(back.b - c.b) < eps &&
      std::fabs(back.a - c.a) < eps)
    return "#" + c.ToHtml();
  const float v[4] = {c.r, c.g, c.b, c.a};
  return WriteFloats(v, 4);
}

// Reports nothing itself; ReadCurve adds the message with the key's index. On false `key` may be
// partly filled through the object form, so the caller must discard it.
bool ReadKey(const json& j, Keyframe& key) {
  if (j.is_array()) {
    // ReadFloats below would take three numbers, but a key with one tangent is refused, so that
    // length is ruled out here. With two numbers the tangents stay 0: [0.5, 1] becomes time 0.5,
    // value 1, tangents 0 and 0.
    if (j.size() != 2 && j.size() != 4) return false;
    float v[4] = {0, 0, 0, 0};
    if (!ReadFloats(j, v, 2, 4)) return false;
    key = Keyframe(v[0], v[1], v[2], v[3]);
    return true;
  }
  if (!j.is_object()) return false;
  const std::pair<const char*, float*> members[] = {
      {"time", &key.time}, {"value", &key.value}, {"inTangent", &key.inTangent}, {"outTangent", &key.outTangent}};
  // Counts the members that were recognised. If the object has more than that, one of its names is
  // unknown or misspelt and the key is refused: {"time": 1, "val": 2} gives known = 1 against a
  // size of 2. Absent members keep the defaults of Keyframe.
  std::size_t known = 0;
  for (const auto& [name, out] : members) {
    auto it = j.find(name);
    if (it == j.end()) continue;
    double d;
    if (!ReadNumber(*it, d) || !Allowed(*it, d, nullptr, true)) return false;
    *out = static_cast<float>(d);
    ++known;
  }
  return known == j.size();
}

// A value that is not an array leaves the curve alone. Otherwise the keys are gathered first and
// set together; a bad key is reported and left out, and the good ones still replace the curve
// while the result is false.
bool ReadCurve(const json& j, AnimationCurve& curve, ReadContext& ctx, const std::string& field) {
  if (!j.is_array()) return Fail(ctx, field, "an array of keys", j);
  std::vector<Keyframe> keys;
  bool ok = true;
  for (std::size_t i = 0; i < j.size(); ++i) {
    Keyframe key;
    if (ReadKey(j[i], key)) keys.push_back(key);
    else ok = Fail(ctx, field + "[" + std::to_string(i) + "]",
                   "a key [time, value], [time, value, inTangent, outTangent] or {\"time\", \"value\", ...}", j[i]);
  }
  curve.SetKeys(std::move(keys));
  return ok;
}

// Writes the four-number form for each key, which ReadKey accepts, so tangents are kept even when
// they are 0 or infinite.
json WriteCurve(const AnimationCurve& curve) {
  json a = json::array();
  for (const Keyframe& k : curve.keys()) {
    const float v[4] = {k.time, k.value, k.inTangent, k.outTangent};
    a.push_back(WriteFloats(v, 4));
  }
  return a;
}

// The texts are worded to follow "expected " in the message built by Fail, and ReadArg may append
// to them.
const char* ArgKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "no argument";
    case ArgKind::Bool: return "true or false";
    case ArgKind::Int: return "an integer";
    case ArgKind::Float: return "a number";
    case ArgKind::String: return "a string";
    case ArgKind::Object: return "an object path";
  }
  return "";
}

// `j` is null when the listener has no "arg" member. That is treated like an explicit JSON null:
// fine for None and Object, an error for the other kinds. The method, not the JSON, decides the
// kind of the argument.
bool ReadArg(const MethodInfo& method, const json* j, MethodArg& arg, ReadContext& ctx, const std::string& field) {
  arg.kind = method.argKind();
  const json none;
  const json& v = j ? *j : none;
  const std::string expected = ArgKindName(method.argKind());
  switch (method.argKind()) {
    case ArgKind::None:
      return v.is_null() || Fail(ctx, field, "no argument for " + method.name(), v);
    case ArgKind::Bool:
      if (!v.is_boolean()) return Fail(ctx, field, expected, v);
      arg.boolValue = v.get<bool>();
      return true;
    case ArgKind::Int: {
      int64_t i;
      // The value is held in 64 bits and range checked before the cast, so 2147483648 is reported
      // rather than wrapped to a negative int.
      if (!ReadInteger(v, i) || i < INT32_MIN || i > INT32_MAX) return Fail(ctx, field, expected, v);
      arg.intValue = static_cast<int>(i);
      return true;
    }
    case ArgKind::Float: {
      double d;
      if (!ReadNumber(v, d) || !Allowed(v, d, nullptr, true)) return Fail(ctx, field, expected + " in float range", v);
      arg.floatValue = static_cast<float>(d);
      return true;
    }
    case ArgKind::String:
      if (!v.is_string()) return Fail(ctx, field, expected, v);
      arg.stringValue = v.get<std::string>();
      return true;
    case ArgKind::Object: {
      // Null is a legal object argument and leaves `objectValue` as it came, which is empty in the
      // fresh binding ReadEvents passes.
      if (v.is_null()) return true;
      if (!v.is_string()) return Fail(ctx, field, expected, v);
      Object* target = nullptr;
      std::string error;
      // Resolved against the parameter's own type, so a path to an object of another type fails
      // here, when content is read, and not when the event fires.
      if (!ctx.ResolveRef(*method.objectType(), v.get_ref<const std::string&>(), target, error)) {
        ctx.Error(field, error);
        return false;
      }
      arg.objectValue.Reset(target);
      return true;
    }
  }
  return false;
}

// Counterpart of ReadArg: the kind stored in the argument picks the member to write, and an empty
// object reference becomes null, which ReadArg accepts.
json WriteArg(const MethodArg& arg, WriteContext& ctx) {
  switch (arg.kind) {
    case ArgKind::None: return nullptr;
    case ArgKind::Bool: return arg.boolValue;
    case ArgKind::Int: return arg.intValue;
    case ArgKind::Float: return WriteNumber(arg.floatValue);
    case ArgKind::String: return arg.stringValue;
    case ArgKind::Object: return arg.objectValue ? ctx.NameRef(arg.objectValue.get()) : json(nullptr);
  }
  return nullptr;
}

/// The object a listener's "target" and "component" name: a component, or a GameObject for
/// GameObject methods.
Object* ReadListenerTarget(const json& l, ReadContext& ctx, const std::string& field) {
  auto t = l.find("target");
  if (t == l.end() || !t->is_string()) {
    Fail(ctx, field + ".target", "an object path", t == l.end() ? json() : *t);
    return nullptr;
  }
  Object* target = nullptr;
  std::string error;
  // Resolved as a plain Object because the path may name either a GameObject or a component; the
  // narrowing by "component" follows below. Each null returned from this function has already been
  // reported, so the caller just skips the listener.
  if (!ctx.ResolveRef(ValueTypeOf<Ref<Object>>(), t->get_ref<const std::string&>(), target, error)) {
    ctx.Error(field + ".target", error);
    return nullptr;
  }
  auto c = l.find("component");
  // Without a component name the listener is bound to whatever the path named.
  if (c == l.end() || c->is_null()) return target;
  if (!c->is_string()) {
    Fail(ctx, field + ".component", "a component type name", *c);
    return nullptr;
  }
  const std::string& typeName = c->get_ref<const std::string&>();
  auto* go = dynamic_cast<GameObject*>(target);
  if (!go) return target;  // the path already named a component
  if (typeName == "GameObject") return go;
  const TypeInfo* type = TypeRegistry::Get().Find(typeName);
  if (!type) {
    ctx.Error(field + ".component", "unknown component type \"" + typeName + "\"");
    return nullptr;
  }
  // The first component in the object's order that the type accepts wins, so when several match,
  // their order decides which one is bound.
  for (const auto& comp : go->components())
    if (type->Accepts(comp.get())) return comp.get();
  ctx.Error(field + ".component", "object \"" + t->get<std::string>() + "\" has no " + typeName);
  return nullptr;
}

// Replaces the bindings instead of adding to them, but a value that is not an array is refused
// before the old ones are cleared. Each listener is handled on its own: a failed one is reported
// and skipped, the rest are bound in array order.
bool ReadEvents(const json& j, EventList& events, ReadContext& ctx, const std::string& field) {
  if (!j.is_array()) return Fail(ctx, field, "an array of listeners", j);
  events.ClearBindings();
  bool ok = true;
  for (std::size_t i = 0; i < j.size(); ++i) {
    const std::string where = field + "[" + std::to_string(i) + "]";
    const json& l = j[i];
    if (!l.is_object()) {
      ok = Fail(ctx, where, "a listener {\"target\", \"component\", \"method\", \"arg\"}", l);
      continue;
    }
    // An unknown member makes the read fail but does not stop this listener; if the rest of it is
    // valid it is still bound.
    for (const auto& [key, value] : l.items())
      if (key != "target" && key != "component" && key != "method" && key != "arg") {
        ctx.Error(where + "." + key, "unknown member of a listener");
        ok = false;
      }
    Object* target = ReadListenerTarget(l, ctx, where);
    if (!target) {
      ok = false;
      continue;
    }
    auto m = l.find("method");
    if (m == l.end() || !m->is_string()) {
      ok = Fail(ctx, where + ".method", "a method name", m == l.end() ? json() : *m);
      continue;
    }
    // The method is looked up on the type registered for the resolved target, so the "component"
    // choice above determines which method names are valid.
    const TypeInfo* type = TypeRegistry::Get().TypeOf(*target);
    const MethodInfo* method = type ? type->FindMethod(m->get_ref<const std::string&>()) : nullptr;
    if (!method) {
      ctx.Error(where + ".method", (type ? type->name() : std::string("the target")) + " has no bindable method \"" +
                                       m->get<std::string>() + "\"");
      ok = false;
      continue;
    }
    auto a = l.find("arg");
    EventList::Binding binding{Ref<Object>(target), method, {}};
    // The binding joins the list only after its argument has been read, so no listener is added
    // with a missing or mistyped argument.
    if (!ReadArg(*method, a == l.end() ? nullptr : &*a, binding.arg, ctx, where + ".arg")) {
      ok = false;
      continue;
    }
    events.AddBinding(std::move(binding));
  }
  return ok;
}

// Produces the shape ReadEvents takes. A binding whose target is gone or that has no method is
// left out, so the array can be shorter than the list.
json WriteEvents(const EventList& events, WriteContext& ctx) {
  json a = json::array();
  for (const auto& b : events.bindings()) {
    Object* target = b.target.get();
    if (!target || !b.method) continue;
    json l = json::object();
    const Component* c = dynamic_cast<const Component*>(target);
    // A component is written as its GameObject's path plus its type name, the pair that
    // ReadListenerTarget resolves again. Any other target is named directly, with "GameObject" as
    // the component.
    l["target"] = ctx.NameRef(c ? static_cast<const Object*>(c->gameObject()) : target);
    const TypeInfo* type = c ? TypeRegistry::Get().TypeOf(*c) : nullptr;
    // When the registry has no type for the component, the name of the type that owns the method
    // stands in.
    l["component"] = c ? (type ? type->name() : b.method->owner()->name()) : "GameObject";
    l["method"] = b.method->name();
    if (b.arg.kind != ArgKind::None) l["arg"] = WriteArg(b.arg, ctx);
    a.push_back(std::move(l));
  }
  return a;
}

// Objects found in the map are swapped for their clones; others, such as something outside the
// cloned tree, are returned unchanged. Null stays null.
Object* Remap(Object* o, const CloneMap& map) {
  if (!o) return nullptr;
  auto it = map.find(o);
  return it == map.end() ? o : it->second;
}

// `from` and `to` must be different lists, because `to` is emptied before `from` is walked.
void CopyEvents(const EventList& from, EventList& to, const CloneMap& map) {
  to.ClearBindings();
  for (const auto& b : from.bindings()) {
    // The copy starts out with the original's references; both the target and an object argument
    // are then remapped. Skipping either would leave the clone's event calling, or passing, an
    // object of the original tree.
    EventList::Binding copy = b;
    copy.target.Reset(Remap(b.target.get(), map));
    if (b.arg.kind == ArgKind::Object) copy.arg.objectValue.Reset(Remap(b.arg.objectValue.get(), map));
    to.AddBinding(std::move(copy));
  }
}

// Kinds whose values are plain numbers, read with no allocation and nothing to construct.
bool IsPlainNumber(ValueKind kind) {
  // Read uses this to choose lists whose elements can be tried out in a raw byte buffer. A kind
  // that needs construction, such as a string, must not be added here.
  switch (kind) {
    case ValueKind::Int:
    case ValueKind::Int64:
    case ValueKind::Float:
    case ValueKind::Double:
    case ValueKind::Vector2:
    case ValueKind::Vector2Int:
    case ValueKind::Vector3:
    case ValueKind::Vector4:
    case ValueKind::Rect: return true;
    default: return false;
  }
}

template <class T>
const T& As(const void* v) {
  return *static_cast<const T*>(v);
}
template <class T>
T& As(void* v) {
  return *static_cast<T*>(v);
}

}  // namespace

// Gives text that fits after "got " in Fail. Containers are summed up by size or just named, so a
// large value does not flood the message.
std::string ValueCodec::Describe(const json& j) {
  switch (j.type()) {
    case json::value_t::null: return "nothing";
    case json::value_t::boolean: return j.get<bool>() ? "true" : "false";
    case json::value_t::string: return "the string " + JsonText::Quote(j);
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float: return "the number " + JsonText::Quote(j);
    case json::value_t::array: return "an array of " + std::to_string(j.size());
    case json::value_t::object: return "an object";
    default: return "a value";
  }
}

bool ValueCodec::Read(const ValueType& type, void* value, const json& j, ReadContext& ctx, const std::string& field,
                      const FieldLimits* limits) {
  // Both notes are prepared up front: `range` is empty without limits, while `floatRange` then
  // names the float range. The cases below append whichever suits their type.
  const std::string range = RangeNote(limits, false);
  const std::string floatRange = RangeNote(limits, true);
  switch (type.kind) {
    case ValueKind::Bool:
      if (!j.is_boolean()) return Fail(ctx, field, "true or false", j);
      As<bool>(value) = j.get<bool>();
      return true;
    case ValueKind::Int: {
      int64_t i;
      // The message depends on the input: without limits, 3000000000 gets "an integer of 32 bits",
      // since its size is the problem, while a string gets just "an integer".
      if (!ReadInteger(j, i) || i < INT32_MIN || i > INT32_MAX || (limits && !limits->Contains(static_cast<double>(i))))
        return Fail(ctx, field, "an integer" + (limits ? range : j.is_number() ? " of 32 bits" : ""), j);
      As<int>(value) = static_cast<int>(i);
      return true;
    }
    case ValueKind::Int64: {
      int64_t i;
      if (!ReadInteger(j, i) || (limits && !limits->Contains(static_cast<double>(i))))
        return Fail(ctx, field, "an integer" + (limits ? range : j.is_number() ? " of 64 bits" : ""), j);
      As<int64_t>(value) = i;
      return true;
    }
    case ValueKind::Float:
    case ValueKind::Double: {
      double d;
      const bool toFloat = type.kind == ValueKind::Float;
      if (!ReadNumber(j, d) || !Allowed(j, d, limits, toFloat))
        return Fail(ctx, field, "a number" + (toFloat ? floatRange : range), j);
      if (type.kind == ValueKind::Float) As<float>(value) = static_cast<float>(d);
      else As<double>(value) = d;
      return true;
    }
    case ValueKind::String:
      if (!j.is_string()) return Fail(ctx, field, "a string", j);
      As<std::string>(value) = j.get<std::string>();
      return true;
    case ValueKind::Enum: {
      int64_t i;
      // ValueOf both tests the name and supplies `i`, so an unknown name falls through to the
      // error at the end, which lists the accepted names.
      if (j.is_string() && type.enumInfo->ValueOf(j.get_ref<const std::string&>(), i)) {
        type.enumSet(value, i);
        return true;
      }
      // An integer only for an enum without names: a named one takes exactly its values.
      if (type.enumInfo->names.empty() && ReadInteger(j, i) && i >= INT32_MIN && i <= INT32_MAX &&
          (!limits || limits->Contains(static_cast<double>(i)))) {
        type.enumSet(value, i);
        return true;
      }
      std::string names;
      for (const auto& [v, n] : type.enumInfo->names) names += (names.empty() ? "" : ", ") + n;
      return Fail(ctx, field, names.empty() ? "an integer" : "one of " + names, j);
    }
    case ValueKind::Vector2: {
      float v[2];
      if (!ReadFloats(j, v, 2, 2, limits)) return Fail(ctx, field, "[x, y]" + floatRange, j);
      As<Vector2>(value) = Vector2(v[0], v[1]);
      return true;
    }
    case ValueKind::Vector2Int: {
      int64_t x, y;
      // Both components are checked against the 32-bit range and any limits before the value is
      // assigned, so a bad y cannot leave a new x behind.
      auto fits = [&](int64_t v) { return v >= INT32_MIN && v <= INT32_MAX && (!limits || limits->Contains(static_cast<double>(v))); };
      if (!j.is_array() || j.size() != 2 || !ReadInteger(j[0], x) || !ReadInteger(j[1], y) || !fits(x) || !fits(y))
        return Fail(ctx, field, "[x, y] of integers" + (limits ? range : std::string(" of 32 bits")), j);
      As<Vector2Int>(value) = Vector2Int{static_cast<int>(x), static_cast<int>(y)};
      return true;
    }
    case ValueKind::Vector3: {
      // Two numbers are enough here and z is then 0, not its previous value: [1, 2] reads as (1,
      // 2, 0).
      float v[3] = {0, 0, 0};
      if (!ReadFloats(j, v, 2, 3, limits)) return Fail(ctx, field, "[x, y, z]" + floatRange, j);
      As<Vector3>(value) = Vector3(v[0], v[1], v[2]);
      return true;
    }
    case ValueKind::Vector4: {
      float v[4];
      if (!ReadFloats(j, v, 4, 4, limits)) return Fail(ctx, field, "[x, y, z, w]" + floatRange, j);
      As<Vector4>(value) = Vector4(v[0], v[1], v[2], v[3]);
      return true;
    }
    case ValueKind::Rect: {
      float v[4];
      if (!ReadFloats(j, v, 4, 4, limits)) return Fail(ctx, field, "[x, y, width, height]" + floatRange, j);
      As<Rect>(value) = Rect(v[0], v[1], v[2], v[3]);
      return true;
    }
    case ValueKind::Color:
      return ReadColor(j, As<Color>(value)) || Fail(ctx, field, "a colour \"#RRGGBBAA\" or [r, g, b, a]", j);
    case ValueKind::ObjectRef: {
      if (j.is_null()) return type.refSet(value, nullptr);
      if (!j.is_string()) return Fail(ctx, field, "an object path or null", j);
      Object* target = nullptr;
      std::string error;
      // There are two ways to fail: the path does not resolve, which fills `error`, or the setter
      // refuses the object, which leaves `error` empty. The message below tells them apart by
      // that.
      if (!ctx.ResolveRef(type, j.get_ref<const std::string&>(), target, error) || !type.refSet(value, target)) {
        ctx.Error(field, error.empty() ? "\"" + j.get<std::string>() + "\" is not a " + type.name : error);
        return false;
      }
      return true;
    }
    case ValueKind::Asset: {
      // Null clears the asset. Otherwise a string is loaded by path and an object is built in
      // place, and the old asset stays set until the new one exists.
      if (j.is_null()) {
        type.assetSet(value, nullptr);
        return true;
      }
      std::string error;
      std::shared_ptr<void> asset;
      if (j.is_string()) asset = AssetDatabase::Get().Load(*type.assetType, j.get_ref<const std::string&>(), error);
      else if (j.is_object()) asset = AssetDatabase::Get().Create(*type.assetType, j, error);
      else return Fail(ctx, field, "a content path or an inline definition", j);
      if (!asset) {
        ctx.Error(field, "cannot load " + type.name + (j.is_string() ? " \"" + j.get<std::string>() + "\"" : "") +
                             ": " + error);
        return false;
      }
      type.assetSet(value, std::move(asset));
      return true;
    }
    case ValueKind::Record: {
      if (!j.is_object()) return Fail(ctx, field, "an object of " + type.name + " fields", j);
      // A range given to the record holds for its numbers; a count is the record's list's own.
      FieldLimits range;
      // Just the range is copied, so the record's maximum count does not reach the fields inside
      // it.
      if (limits) range.min = limits->min, range.max = limits->max;
      // Limits with both ends infinite carry no range, so null is passed. Passing them on would
      // make the fields behave as limited, for instance by wording their errors with a range.
      const bool ranged = limits && (std::isfinite(range.min) || std::isfinite(range.max));
      return ReadFields(*type.record, value, j, ctx, field, true, ranged ? &range : nullptr);
    }
    case ValueKind::List: {
      if (!j.is_array()) return Fail(ctx, field, "an array", j);
      // Checked before any resize, so a list that is too long leaves the old contents alone.
      if (limits && j.size() > limits->maxCount)
        return Fail(ctx, field, "an array of at most " + std::to_string(limits->maxCount), j);
      if (limits && IsPlainNumber(type.element->kind)) {
        // A list with limits (an outline, a set of sizes) is taken whole or not at all: one
        // point out of range must not leave a changed outline behind.
        bool ok = true;
        // A trial target for the elements: each is read here first and then overwritten, so errors
        // are reported without touching the real list. It is sized and aligned for the plain
        // number kinds, which may be written into raw bytes.
        alignas(16) unsigned char scratch[sizeof(Rect) + sizeof(Vector4)] = {};
        for (std::size_t i = 0; i < j.size(); ++i)
          ok &= Read(*type.element, scratch, j[i], ctx, field + "[" + std::to_string(i) + "]", limits);
        // All elements have been tried by now, so each bad one has its own message, and the list
        // has not been resized.
        if (!ok) return false;
      }
      type.listResize(value, 0);  // the list is what content says, from fresh elements
      type.listResize(value, j.size());
      bool ok = true;
      // `&=` does not short-circuit, so reading goes on after a bad element and later problems are
      // reported too. A failed element keeps its place in the list, so the indexes still match the
      // JSON.
      for (std::size_t i = 0; i < j.size(); ++i)
        ok &= Read(*type.element, type.listAt(value, i), j[i], ctx, field + "[" + std::to_string(i) + "]", limits);
      return ok;
    }
    case ValueKind::Curve:
      return ReadCurve(j, As<AnimationCurve>(value), ctx, field);
    case ValueKind::Events:
      return ReadEvents(j, As<EventList>(value), ctx, field);
  }
  return false;
}

// Mirror of Read: each kind is written in a form listed for it in the header. References are named
// by the context and assets by the database.
json ValueCodec::Write(const ValueType& type, const void* value, WriteContext& ctx) {
  switch (type.kind) {
    case ValueKind::Bool: return As<bool>(value);
    case ValueKind::Int: return As<int>(value);
    case ValueKind::Int64: return As<int64_t>(value);
    case ValueKind::Float: return WriteNumber(As<float>(value));
    case ValueKind::Double: return WriteNumber(As<double>(value));
    case ValueKind::String: return As<std::string>(value);
    case ValueKind::Enum: {
      const int64_t i = type.enumGet(value);
      // An enum value that has no name is written as its integer.
      if (const char* name = type.enumInfo->NameOf(i)) return name;
      return i;
    }
    case ValueKind::Vector2: {
      const Vector2& v = As<Vector2>(value);
      const float f[] = {v.x, v.y};
      return WriteFloats(f, 2);
    }
    case ValueKind::Vector2Int: return json::array({As<Vector2Int>(value).x, As<Vector2Int>(value).y});
    case ValueKind::Vector3: {
      const Vector3& v = As<Vector3>(value);
      const float f[] = {v.x, v.y, v.z};
      return WriteFloats(f, 3);
    }
    case ValueKind::Vector4: {
      const Vector4& v = As<Vector4>(value);
      const float f[] = {v.x, v.y, v.z, v.w};
      return WriteFloats(f, 4);
    }
    case ValueKind::Rect: {
      const Rect& r = As<Rect>(value);
      const float f[] = {r.x, r.y, r.width, r.height};
      return WriteFloats(f, 4);
    }
    case ValueKind::Color: return WriteColor(As<Color>(value));
    case ValueKind::ObjectRef: {
      Object* target = type.refGet(value);
      return target ? ctx.NameRef(target) : json(nullptr);
    }
    case ValueKind::Asset: return AssetDatabase::Get().NameOf(type.assetGet(value).get());
    case ValueKind::Record: return WriteFields(*type.record, value, ctx);
    case ValueKind::List: {
      json a = json::array();
      const std::size_t n = type.listSize(value);
      for (std::size_t i = 0; i < n; ++i) a.push_back(Write(*type.element, type.ListAt(value, i), ctx));
      return a;
    }
    case ValueKind::Curve: return WriteCurve(As<AnimationCurve>(value));
    case ValueKind::Events: return WriteEvents(As<EventList>(value), ctx);
  }
  return nullptr;
}

// Both pointers must refer to values of `type`; nothing is checked here. Most kinds are plain
// assignments, while references, records, lists and events need the map.
void ValueCodec::Copy(const ValueType& type, const void* from, void* to, const CloneMap& map) {
  switch (type.kind) {
    case ValueKind::Bool: As<bool>(to) = As<bool>(from); return;
    case ValueKind::Int: As<int>(to) = As<int>(from); return;
    case ValueKind::Int64: As<int64_t>(to) = As<int64_t>(from); return;
    case ValueKind::Float: As<float>(to) = As<float>(from); return;
    case ValueKind::Double: As<double>(to) = As<double>(from); return;
    case ValueKind::String: As<std::string>(to) = As<std::string>(from); return;
    case ValueKind::Enum: type.enumSet(to, type.enumGet(from)); return;
    case ValueKind::Vector2: As<Vector2>(to) = As<Vector2>(from); return;
    case ValueKind::Vector2Int: As<Vector2Int>(to) = As<Vector2Int>(from); return;
    case ValueKind::Vector3: As<Vector3>(to) = As<Vector3>(from); return;
    case ValueKind::Vector4: As<Vector4>(to) = As<Vector4>(from); return;
    case ValueKind::Rect: As<Rect>(to) = As<Rect>(from); return;
    case ValueKind::Color: As<Color>(to) = As<Color>(from); return;
    case ValueKind::ObjectRef: type.refSet(to, Remap(type.refGet(from), map)); return;
    // The asset itself is not cloned: both values end up referring to the same one.
    case ValueKind::Asset: type.assetSet(to, type.assetGet(from)); return;
    case ValueKind::Record: CopyFields(*type.record, from, to, map); return;
    case ValueKind::List: {
      const std::size_t n = type.listSize(from);
      // Elements already in `to` are reused and then copied over one by one. Going through Copy,
      // and not assigning the list whole, is what lets references inside the elements be remapped.
      type.listResize(to, n);
      for (std::size_t i = 0; i < n; ++i) Copy(*type.element, type.ListAt(from, i), type.listAt(to, i), map);
      return;
    }
    case ValueKind::Curve: As<AnimationCurve>(to) = As<AnimationCurve>(from); return;
    case ValueKind::Events: CopyEvents(As<EventList>(from), As<EventList>(to), map); return;
  }
}

bool ValueCodec::ReadFields(const TypeInfo& type, void* record, const json& j, ReadContext& ctx,
                            const std::string& field, bool reportUnknown, const FieldLimits* inherited) {
  bool ok = true;
  const std::string prefix = field.empty() ? "" : field + ".";
  for (const FieldInfo* f : type.fields()) {
    // The loop follows the type's fields, not the JSON, so fields are applied in the order the
    // type lists them. A field that is absent from the JSON keeps its current value.
    auto it = j.find(f->name());
    if (it == j.end()) continue;
    // A field's own limits replace the inherited ones entirely; the two are not combined. With 0
    // to 1 inherited and 0 to 5 of its own, a field accepts 3.
    const FieldLimits* limits = f->limits() ? f->limits() : inherited;
    f->Edit(record, [&](void* v) { ok &= Read(f->type(), v, *it, ctx, prefix + f->name(), limits); });
  }
  if (reportUnknown)
    for (const auto& [key, value] : j.items())
      if (!type.FindField(key)) {
        ctx.Error(prefix + key, "unknown field of " + type.name());
        ok = false;
      }
  return ok;
}

// View supplies the source value and Edit the destination, and the copy happens while both
// callbacks are active, so neither pointer is used after its call has ended.
void ValueCodec::CopyFields(const TypeInfo& type, const void* from, void* to, const CloneMap& map) {
  for (const FieldInfo* f : type.fields())
    f->View(from, [&](const void* src) { f->Edit(to, [&](void* dst) { Copy(f->type(), src, dst, map); }); });
}

// Members are keyed by field name. The default nlohmann object sorts its keys, so a dump is in
// name order, not in the order of the fields.
json ValueCodec::WriteFields(const TypeInfo& type, const void* record, WriteContext& ctx) {
  json o = json::object();
  for (const FieldInfo* f : type.fields()) f->View(record, [&](const void* v) { o[f->name()] = Write(f->type(), v, ctx); });
  return o;
}

// Cast turns the Object pointer into one to the field's owner type, which is what the accessors
// work on. Unlike in ReadFields, `where` is used as the complete path and just the field's own
// limits apply.
bool ValueCodec::ReadField(const FieldInfo& field, Object* object, const json& j, ReadContext& ctx,
                           const std::string& where) {
  bool ok = true;
  field.Edit(field.owner()->Cast(object), [&](void* v) { ok = Read(field.type(), v, j, ctx, where, field.limits()); });
  return ok;
}

void ValueCodec::CopyField(const FieldInfo& field, const Object* from, Object* to, const CloneMap& map) {
  const TypeInfo* owner = field.owner();
  field.View(owner->Cast(from), [&](const void* src) {
    // Address gives a pointer for a field that is stored as a member, and the value is written
    // straight into it. When it gives null, Edit below does the copy through the field's
    // accessors.
    if (void* dst = field.Address(owner->Cast(to))) {
      Copy(field.type(), src, dst, map);  // a data member: no getter round trip
      return;
    }
    field.Edit(owner->Cast(to), [&](void* dst) { Copy(field.type(), src, dst, map); });
  });
}

// `out` is filled inside the callback because View hands the value over only there.
json ValueCodec::WriteField(const FieldInfo& field, const Object* object, WriteContext& ctx) {
  json out;
  field.View(field.owner()->Cast(object), [&](const void* v) { out = Write(field.type(), v, ctx); });
  return out;
}

}  // namespace engine
