/*
 * Holds the non-template half of reflection: lookups on finished type descriptions, and the
 * process-wide registry that owns the registered ones. TypeRegistry's Register template calls Add,
 * lets TypeBuilder fill in the type's own fields and methods, then calls Finish, which flattens
 * inherited fields into one list. A base therefore has to be finished before a type derived from
 * it is registered. Lookups return null or false on a miss.
 */
#include "engine/reflect/TypeInfo.h"

#include <cstdio>

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/CoreTypes.h"

namespace engine {

// The pointer reaches into `names`, so adding a name through RegisterEnum can invalidate it.
const char* EnumInfo::NameOf(int64_t value) const {
  for (const auto& [v, name] : names)
    if (v == value) return name.c_str();
  return nullptr;
}

// Leaves `value` untouched when the name is unknown.
bool EnumInfo::ValueOf(std::string_view name, int64_t& value) const {
  for (const auto& [v, n] : names)
    if (n == name) {
      value = v;
      return true;
    }
  return false;
}

std::string FieldLimits::Describe() const {
  // Shortest form that reads back: 0.01, 100, 1e+06.
  auto number = [](double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", v);
    return std::string(text);
  };
  return "in " + number(min) + ".." + number(max);
}

const ValueType& BuiltinValueType(ValueKind kind) {
  static const std::vector<ValueType> types = [] {
    const std::pair<ValueKind, const char*> builtins[] = {
        {ValueKind::Bool, "bool"},       {ValueKind::Int, "int"},
        {ValueKind::Int64, "int64"},     {ValueKind::Float, "float"},
        {ValueKind::Double, "double"},   {ValueKind::String, "string"},
        {ValueKind::Enum, "enum"},       {ValueKind::Vector2, "Vector2"},
        {ValueKind::Vector2Int, "Vector2Int"}, {ValueKind::Vector3, "Vector3"},
        {ValueKind::Vector4, "Vector4"}, {ValueKind::Color, "Color"},
        {ValueKind::Rect, "Rect"},       {ValueKind::ObjectRef, "Ref"},
        {ValueKind::Asset, "asset"},     {ValueKind::Record, "record"},
        {ValueKind::List, "list"},       {ValueKind::Curve, "AnimationCurve"},
        {ValueKind::Events, "EventList"},
    };
    // Indexed by the enumerator's value, so each ValueKind needs exactly one entry above; with one
    // missing, the vector is too short and the last kind writes past its end.
    std::vector<ValueType> made(std::size(builtins));
    for (const auto& [k, name] : builtins) {
      made[static_cast<std::size_t>(k)].kind = k;
      made[static_cast<std::size_t>(k)].name = name;
    }
    return made;
  }();
  return types[static_cast<std::size_t>(kind)];
}

std::string ReadableTypeName(const std::type_info& type) {
  int status = 0;
  // The demangler returns a malloc'd buffer, or null on failure, when the raw name is used
  // instead; free accepts both.
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  // Content authors know the game's names, not its namespaces.
  for (std::string_view prefix : {"engine::", "game::"})
    for (std::size_t at; (at = name.find(prefix)) != std::string::npos;) name.erase(at, prefix.size());
  return name;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
  for (const FieldInfo* f : allFields_)
    if (f->name() == name) return f;
  return nullptr;
}

// Walks from the derived type up, so a method here hides a base's method of the same name.
const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
  for (const TypeInfo* t = this; t; t = t->base_)
    for (const auto& m : t->ownMethods_)
      if (m->name() == name) return m.get();
  return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base_)
    if (t == &other) return true;
  return false;
}

// Copies the base's list as it stands now. With base fields {mass, drag} and an own mass, the
// result is {drag, mass}: the hiding field moves to the end.
void TypeInfo::Finish() {
  allFields_.clear();
  if (base_) allFields_ = base_->allFields_;
  for (const auto& f : ownFields_) {
    // A field named like a base's hides it: one name, one meaning in content.
    std::erase_if(allFields_, [&](const FieldInfo* g) { return g->name() == f->name(); });
    allFields_.push_back(f.get());
  }
}

TypeRegistry& TypeRegistry::Get() {
  // RegisterCoreTypes is handed the registry because calling Get() from inside it would re-enter
  // the initialisation of `core`.
  static TypeRegistry registry;
  // The core's types are always there, so a layer's types can name Transform as their base
  // whatever order the registration functions run in.
  static const bool core = (RegisterCoreTypes(registry), true);
  (void)core;
  return registry;
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type, const TypeInfo* base) {
  if (byName_.count(name)) Log::Error("TypeRegistry: two types are named \"" + name + "\"; content finds the first");
  auto info = std::make_unique<TypeInfo>(name, type);
  info->base_ = base;
  TypeInfo* raw = info.get();
  types_.push_back(std::move(info));
  byName_.emplace(std::move(name), raw);
  // emplace keeps an existing entry, so a second type with a taken name is reachable only by its
  // C++ type.
  byType_.emplace(type, raw);
  return *raw;
}

// Registration continues without a base, and registering the base later does not repair it.
void TypeRegistry::ReportMissingBase(const char* name) {
  Log::Error(std::string("TypeRegistry: the base of ") + name + " is not registered yet; its fields are left out");
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::TypeOf(const Object& object) const {
  if (const TypeInfo* t = Find(std::type_index(typeid(object)))) return t;
  if (auto* c = dynamic_cast<const Component*>(&object)) {
    const TypeInfo* t = Find(std::string_view(c->TypeName()));
    // Accepts rejects a type that merely shares the name.
    if (t && t->Accepts(const_cast<Object*>(&object))) return t;
  }
  if (dynamic_cast<const GameObject*>(&object)) return Find<GameObject>();
  return nullptr;
}

}  // namespace engine
