#pragma once
// Type descriptions: what a reflected type's fields and bindable methods are, built once per
// type by its Reflect function through TypeBuilder<T> and kept in the process-wide TypeRegistry.
//
// Values are described by ValueType (what kind of value and how to reach inside it: list
// elements, record fields, reference targets). The JSON codec, the cloner and the dumper work on
// these descriptions with untyped pointers, so only the small accessors below are templates and
// nothing on the clone path allocates per field.
//
// A field of a type with a reflected base is reached through the type that declares it:
// field.owner()->Cast(object) gives the pointer the field's accessors expect.

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class AnimationCurve;
class EventList;
class GameObject;
class Transform;
class TypeInfo;
template <class T>
class TypeBuilder;

/// A non-owning reference to a callable: lets the codec visit a value without allocating.
template <class Signature>
class FunctionRef;
template <class R, class... A>
class FunctionRef<R(A...)> {
 public:
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, FunctionRef> && std::is_invocable_r_v<R, F&, A...>)
  FunctionRef(F&& f)
      : object_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
        call_([](void* o, A... a) -> R {
          return (*static_cast<std::remove_reference_t<F>*>(o))(std::forward<A>(a)...);
        }) {}
  R operator()(A... a) const { return call_(object_, std::forward<A>(a)...); }

 private:
  void* object_;
  R (*call_)(void*, A...);
};

enum class ValueKind : uint8_t {
  Bool,
  Int,
  Int64,
  Float,
  Double,
  String,
  Enum,
  Vector2,
  Vector2Int,
  Vector3,
  Vector4,
  Color,
  Rect,
  ObjectRef,  // Ref<T>
  Asset,      // std::shared_ptr<T>
  Record,     // struct with static Reflect
  List,       // std::vector<V>
  Curve,      // AnimationCurve
  Events,     // EventList
};

/// Names of an enumeration's values, for content ("Dynamic" rather than 0).
struct EnumInfo {
  std::vector<std::pair<int64_t, std::string>> names;
  /// The name of `value`, or null when it has none.
  const char* NameOf(int64_t value) const;
  bool ValueOf(std::string_view name, int64_t& value) const;
};

/// Specialise to give an enumeration's names to content, next to the enum's declaration:
///   template <> struct EnumNames<BodyType> {
///     static constexpr std::pair<BodyType, const char*> names[] = {{BodyType::Dynamic, "Dynamic"}, ...};
///   };
/// (TypeRegistry::RegisterEnum does the same at registration time.)
template <class E>
struct EnumNames {};

/// How a value of one C++ type is stored and reached. One instance per type, never freed.
struct ValueType {
  ValueKind kind = ValueKind::Int;
  /// Readable type name for messages ("float", "Ref<Rigidbody2D>", "std::vector<Keyframe>").
  std::string name;

  // Enum: the integer inside and the names.
  int64_t (*enumGet)(const void* value) = nullptr;
  void (*enumSet)(void* value, int64_t v) = nullptr;
  EnumInfo* enumInfo = nullptr;

  // Record: its fields.
  const TypeInfo* record = nullptr;

  // List: the element type and the vector's size, resize and element address.
  const ValueType* element = nullptr;
  std::size_t (*listSize)(const void* list) = nullptr;
  void (*listResize)(void* list, std::size_t size) = nullptr;
  void* (*listAt)(void* list, std::size_t index) = nullptr;

  // ObjectRef: read the target; set it, false when the object is not of the target type.
  Object* (*refGet)(const void* ref) = nullptr;
  bool (*refSet)(void* ref, Object* target) = nullptr;
  /// Whether `target` is of the target type.
  bool (*refAccepts)(Object* target) = nullptr;
  /// Whether the target type is GameObject or a Transform (resolved from an object path alone).
  bool refToGameObject = false;

  // Asset: its C++ type and the shared pointer as untyped.
  const std::type_info* assetType = nullptr;
  std::shared_ptr<void> (*assetGet)(const void* ptr) = nullptr;
  void (*assetSet)(void* ptr, std::shared_ptr<void> asset) = nullptr;

  const void* ListAt(const void* list, std::size_t index) const {
    return listAt(const_cast<void*>(list), index);
  }
};

/// The descriptions of the value kinds that need no template (bool ... Rect, Curve, Events).
const ValueType& BuiltinValueType(ValueKind kind);
/// "Keyframe" for engine::Keyframe (records have no name of their own).
std::string ReadableTypeName(const std::type_info& type);

template <class V>
const ValueType& ValueTypeOf();

/// The values content may give a numeric field, checked where the field is read (a value outside
/// is one content error and the field keeps what it had): the range of each number (every
/// component of a vector or rect, every element of a list) and the most elements of a list.
/// Set with TypeBuilder::Limits / MaxCount next to the field's description.
struct FieldLimits {
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
  std::size_t maxCount = std::numeric_limits<std::size_t>::max();
  /// NaN is never in a range.
  bool Contains(double v) const { return v >= min && v <= max; }
  /// "in 0.01..100" for messages.
  std::string Describe() const;
};

/// One serialised field: a data member, or a property read and written through accessors.
class FieldInfo {
 public:
  FieldInfo(std::string name, const ValueType& type, const TypeInfo* owner)
      : name_(std::move(name)), type_(&type), owner_(owner) {}
  virtual ~FieldInfo() = default;
  FieldInfo(const FieldInfo&) = delete;
  FieldInfo& operator=(const FieldInfo&) = delete;

  const std::string& name() const { return name_; }
  const ValueType& type() const { return *type_; }
  /// The type that declares the field; its Cast gives the owner pointer the accessors expect.
  const TypeInfo* owner() const { return owner_; }
  /// The limits content must keep to; null when any value of the type is taken.
  const FieldLimits* limits() const { return limits_ ? &*limits_ : nullptr; }
  FieldLimits& EditLimits() {
    if (!limits_) limits_.emplace();
    return *limits_;
  }

  /// The value inside `owner`, or null for a property.
  virtual void* Address(void* owner) const = 0;
  /// Lets `visit` read the value (a property's getter result lives for the call).
  virtual void View(const void* owner, FunctionRef<void(const void*)> visit) const = 0;
  /// Lets `edit` change the value; a property reads it, then writes the edited value back.
  virtual void Edit(void* owner, FunctionRef<void(void*)> edit) const = 0;

 private:
  std::string name_;
  const ValueType* type_;
  const TypeInfo* owner_;
  std::optional<FieldLimits> limits_;
};

/// The argument a bound method takes (content listeners carry one of these).
enum class ArgKind : uint8_t { None, Bool, Int, Float, String, Object };

struct MethodArg {
  ArgKind kind = ArgKind::None;
  bool boolValue = false;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
  Ref<Object> objectValue;
};

/// A method that events can call: void, with no argument or one of ArgKind.
class MethodInfo {
 public:
  MethodInfo(std::string name, ArgKind arg, const ValueType* objectType, const TypeInfo* owner)
      : name_(std::move(name)), arg_(arg), objectType_(objectType), owner_(owner) {}
  virtual ~MethodInfo() = default;
  MethodInfo(const MethodInfo&) = delete;
  MethodInfo& operator=(const MethodInfo&) = delete;

  const std::string& name() const { return name_; }
  ArgKind argKind() const { return arg_; }
  /// For an object argument: the Ref type that says which object or component it takes.
  const ValueType* objectType() const { return objectType_; }
  const TypeInfo* owner() const { return owner_; }

  /// Calls the method on `self` (a pointer from owner()->Cast). An object argument of the wrong
  /// type arrives as null.
  virtual void Invoke(void* self, const MethodArg& arg) const = 0;

 private:
  std::string name_;
  ArgKind arg_;
  const ValueType* objectType_;
  const TypeInfo* owner_;
};

/// A reflected type: a component, another Object type (GameObject as an event target), or a
/// plain record.
class TypeInfo {
 public:
  TypeInfo(std::string name, std::type_index type) : name_(std::move(name)), type_(type) {}
  TypeInfo(const TypeInfo&) = delete;
  TypeInfo& operator=(const TypeInfo&) = delete;

  const std::string& name() const { return name_; }
  std::type_index type() const { return type_; }
  const TypeInfo* base() const { return base_; }
  /// Every field, the bases' first, in declaration order.
  const std::vector<const FieldInfo*>& fields() const { return allFields_; }
  /// Fields and methods declared by this type itself.
  const std::vector<std::unique_ptr<FieldInfo>>& ownFields() const { return ownFields_; }
  const std::vector<std::unique_ptr<MethodInfo>>& ownMethods() const { return ownMethods_; }
  /// By name, here or in a base; null when there is none.
  const FieldInfo* FindField(std::string_view name) const;
  const MethodInfo* FindMethod(std::string_view name) const;
  /// This type or one derived from `other`.
  bool IsA(const TypeInfo& other) const;

  bool isComponent() const { return isComponent_; }
  /// Components that are concrete and default constructible can be created by content.
  bool canCreate() const { return create_ != nullptr; }
  std::unique_ptr<Component> Create() const { return create_ ? create_() : nullptr; }
  /// True when `object` is of this type (or derived).
  bool Accepts(Object* object) const { return isInstance_ && isInstance_(object); }
  /// The pointer to this type inside `object`, which must be of this type (or derived).
  void* Cast(Object* object) const { return cast_(object); }
  const void* Cast(const Object* object) const { return cast_(const_cast<Object*>(object)); }

 private:
  friend class TypeRegistry;
  template <class T>
  friend class TypeBuilder;
  template <class R>
  friend const TypeInfo& RecordTypeInfo();
  void Finish();

  std::string name_;
  std::type_index type_;
  const TypeInfo* base_ = nullptr;
  std::vector<std::unique_ptr<FieldInfo>> ownFields_;
  std::vector<std::unique_ptr<MethodInfo>> ownMethods_;
  std::vector<const FieldInfo*> allFields_;
  bool isComponent_ = false;
  std::unique_ptr<Component> (*create_)() = nullptr;
  bool (*isInstance_)(Object*) = nullptr;
  void* (*cast_)(Object*) = nullptr;
};

namespace reflect_detail {

template <class>
inline constexpr bool kAlwaysFalse = false;

template <class T>
struct RefTraits : std::false_type {};
template <class T>
struct RefTraits<Ref<T>> : std::true_type {
  using Target = T;
};
template <class T>
struct SharedTraits : std::false_type {};
template <class T>
struct SharedTraits<std::shared_ptr<T>> : std::true_type {
  using Target = T;
};
template <class T>
struct VectorTraits : std::false_type {};
template <class T, class A>
struct VectorTraits<std::vector<T, A>> : std::true_type {
  using Element = T;
};

template <class T>
concept HasReflect = requires(TypeBuilder<T>& b) { T::Reflect(b); };
template <class T>
concept HasTypeName = requires { T::kTypeName; };
template <class E>
concept HasEnumNames = requires { EnumNames<E>::names; };

template <class T>
std::string TargetName() {
  if constexpr (HasTypeName<T>) return T::kTypeName;
  else if constexpr (std::is_same_v<T, GameObject>) return "GameObject";
  else if constexpr (std::is_same_v<T, Transform>) return "Transform";
  else if constexpr (std::is_same_v<T, Component>) return "Component";
  else if constexpr (std::is_same_v<T, Object>) return "Object";
  else return ReadableTypeName(typeid(T));
}

template <class E>
EnumInfo& EnumInfoOf() {
  static EnumInfo info = [] {
    EnumInfo made;
    if constexpr (HasEnumNames<E>)
      for (const auto& [value, name] : EnumNames<E>::names) made.names.emplace_back(static_cast<int64_t>(value), name);
    return made;
  }();
  return info;
}

template <class E>
const ValueType& EnumType() {
  static const ValueType type = [] {
    ValueType t;
    t.kind = ValueKind::Enum;
    t.name = ReadableTypeName(typeid(E));
    t.enumGet = [](const void* v) { return static_cast<int64_t>(*static_cast<const E*>(v)); };
    t.enumSet = [](void* v, int64_t x) { *static_cast<E*>(v) = static_cast<E>(x); };
    t.enumInfo = &EnumInfoOf<E>();
    return t;
  }();
  return type;
}

template <class T>
const ValueType& RefType() {
  static_assert(std::is_base_of_v<Object, T>, "Ref fields must point at an Object type");
  static const ValueType type = [] {
    ValueType t;
    t.kind = ValueKind::ObjectRef;
    t.name = "Ref<" + TargetName<T>() + ">";
    t.refGet = [](const void* r) -> Object* { return static_cast<const Ref<T>*>(r)->get(); };
    t.refSet = [](void* r, Object* target) {
      auto& ref = *static_cast<Ref<T>*>(r);
      if (!target) {
        ref.Reset();
        return true;
      }
      T* typed = dynamic_cast<T*>(target);
      if (!typed) return false;
      ref.Reset(typed);
      return true;
    };
    t.refAccepts = [](Object* target) { return dynamic_cast<T*>(target) != nullptr; };
    t.refToGameObject = std::is_same_v<T, GameObject> || std::is_base_of_v<Transform, T> ||
                        std::is_same_v<T, Object>;
    return t;
  }();
  return type;
}

template <class A>
const ValueType& AssetType() {
  static const ValueType type = [] {
    ValueType t;
    t.kind = ValueKind::Asset;
    t.name = "asset " + ReadableTypeName(typeid(A));
    t.assetType = &typeid(A);
    t.assetGet = [](const void* p) -> std::shared_ptr<void> {
      return std::const_pointer_cast<void>(
          std::static_pointer_cast<const void>(*static_cast<const std::shared_ptr<A>*>(p)));
    };
    t.assetSet = [](void* p, std::shared_ptr<void> asset) {
      *static_cast<std::shared_ptr<A>*>(p) = std::static_pointer_cast<A>(std::move(asset));
    };
    return t;
  }();
  return type;
}

template <class V>
const ValueType& ListType() {
  static_assert(!std::is_same_v<V, bool>, "std::vector<bool> has no addressable elements; use std::vector<int>");
  static const ValueType type = [] {
    ValueType t;
    t.kind = ValueKind::List;
    t.element = &ValueTypeOf<V>();
    t.name = "std::vector<" + t.element->name + ">";
    t.listSize = [](const void* l) { return static_cast<const std::vector<V>*>(l)->size(); };
    t.listResize = [](void* l, std::size_t n) { static_cast<std::vector<V>*>(l)->resize(n); };
    t.listAt = [](void* l, std::size_t i) -> void* { return &(*static_cast<std::vector<V>*>(l))[i]; };
    return t;
  }();
  return type;
}

template <class T>
constexpr ArgKind ArgKindOf() {
  using A = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<A, bool>) return ArgKind::Bool;
  else if constexpr (std::is_same_v<A, int>) return ArgKind::Int;
  else if constexpr (std::is_same_v<A, float>) return ArgKind::Float;
  else if constexpr (std::is_same_v<A, std::string>) return ArgKind::String;
  else if constexpr (RefTraits<A>::value) return ArgKind::Object;
  else if constexpr (std::is_pointer_v<A> && std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<A>>>)
    return ArgKind::Object;
  else static_assert(kAlwaysFalse<T>, "bindable methods take no argument or one bool, int, float, std::string or object");
}

/// The Ref type describing which object an object argument takes.
template <class T>
const ValueType* ObjectArgType() {
  using A = std::remove_cvref_t<T>;
  if constexpr (RefTraits<A>::value) return &RefType<typename RefTraits<A>::Target>();
  else if constexpr (std::is_pointer_v<A>) return &RefType<std::remove_cv_t<std::remove_pointer_t<A>>>();
  else return nullptr;
}

template <class T>
T ArgValue(const MethodArg& arg) {
  using A = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<A, bool>) return arg.boolValue;
  else if constexpr (std::is_same_v<A, int>) return arg.intValue;
  else if constexpr (std::is_same_v<A, float>) return arg.floatValue;
  else if constexpr (std::is_same_v<A, std::string>) return arg.stringValue;
  else if constexpr (RefTraits<A>::value) {
    using Target = typename RefTraits<A>::Target;
    return A(dynamic_cast<Target*>(arg.objectValue.get()));
  } else {
    using Target = std::remove_cv_t<std::remove_pointer_t<A>>;
    return dynamic_cast<Target*>(arg.objectValue.get());
  }
}

template <class M>
struct MethodTraits;
template <class C>
struct MethodTraits<void (C::*)()> {
  using Class = C;
  static constexpr int kArity = 0;
  using Arg = void;
};
template <class C>
struct MethodTraits<void (C::*)() const> : MethodTraits<void (C::*)()> {};
template <class C, class A>
struct MethodTraits<void (C::*)(A)> {
  using Class = C;
  static constexpr int kArity = 1;
  using Arg = A;
};
template <class C, class A>
struct MethodTraits<void (C::*)(A) const> : MethodTraits<void (C::*)(A)> {};

template <class T, class V>
class MemberField final : public FieldInfo {
 public:
  MemberField(std::string name, const TypeInfo* owner, V T::*member)
      : FieldInfo(std::move(name), ValueTypeOf<V>(), owner), member_(member) {}
  void* Address(void* owner) const override { return &(static_cast<T*>(owner)->*member_); }
  void View(const void* owner, FunctionRef<void(const void*)> visit) const override {
    visit(&(static_cast<const T*>(owner)->*member_));
  }
  void Edit(void* owner, FunctionRef<void(void*)> edit) const override { edit(&(static_cast<T*>(owner)->*member_)); }

 private:
  V T::*member_;
};

template <class T, class V, class Getter, class Setter>
class PropertyField final : public FieldInfo {
 public:
  PropertyField(std::string name, const TypeInfo* owner, Getter getter, Setter setter)
      : FieldInfo(std::move(name), ValueTypeOf<V>(), owner), getter_(getter), setter_(setter) {}
  void* Address(void*) const override { return nullptr; }
  void View(const void* owner, FunctionRef<void(const void*)> visit) const override {
    const V value = std::invoke(getter_, *static_cast<const T*>(owner));
    visit(&value);
  }
  void Edit(void* owner, FunctionRef<void(void*)> edit) const override {
    T& self = *static_cast<T*>(owner);
    V value = std::invoke(getter_, std::as_const(self));
    edit(&value);
    std::invoke(setter_, self, value);
  }

 private:
  Getter getter_;
  Setter setter_;
};

template <class T, class M>
class BoundMethod final : public MethodInfo {
  using Traits = MethodTraits<M>;

 public:
  BoundMethod(std::string name, const TypeInfo* owner, M method)
      : MethodInfo(std::move(name), KindOf(), ObjectType(), owner), method_(method) {}
  void Invoke(void* self, const MethodArg& arg) const override {
    T& target = *static_cast<T*>(self);
    if constexpr (Traits::kArity == 0) (target.*method_)();
    else (target.*method_)(ArgValue<std::remove_cvref_t<typename Traits::Arg>>(arg));
  }

 private:
  static constexpr ArgKind KindOf() {
    if constexpr (Traits::kArity == 0) return ArgKind::None;
    else return ArgKindOf<typename Traits::Arg>();
  }
  static const ValueType* ObjectType() {
    if constexpr (Traits::kArity == 0) return nullptr;
    else return ObjectArgType<typename Traits::Arg>();
  }
  M method_;
};

}  // namespace reflect_detail

/// Handed to a type's Reflect function; each call describes one field or method, in the order
/// content and dumps will show them.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  /// A data member of T (or of a base of T).
  template <class C, class V>
    requires std::is_base_of_v<C, T>
  TypeBuilder& Field(std::string name, V C::*member) {
    info_.ownFields_.push_back(
        std::make_unique<reflect_detail::MemberField<T, V>>(std::move(name), &info_, static_cast<V T::*>(member)));
    return *this;
  }

  /// A value read with `getter` (F (T::*)() const) and written with `setter` (void (T::*)(F) or
  /// void (T::*)(const F&)): for fields whose change has to do something.
  template <class Getter, class Setter>
  TypeBuilder& Property(std::string name, Getter getter, Setter setter) {
    using V = std::remove_cvref_t<std::invoke_result_t<Getter, const T&>>;
    static_assert(std::is_invocable_v<Setter, T&, const V&>, "the setter must take the getter's type");
    info_.ownFields_.push_back(std::make_unique<reflect_detail::PropertyField<T, V, Getter, Setter>>(
        std::move(name), &info_, getter, setter));
    return *this;
  }

  /// A method events can call: void, with no argument or one bool, int, float, std::string, or
  /// object (Ref<U> or U*).
  template <class M>
  TypeBuilder& Method(std::string name, M method) {
    static_assert(std::is_member_function_pointer_v<M>, "Method takes a pointer to a member function");
    static_assert(std::is_base_of_v<typename reflect_detail::MethodTraits<M>::Class, T>,
                  "the method must belong to the type or a base");
    info_.ownMethods_.push_back(std::make_unique<reflect_detail::BoundMethod<T, M>>(std::move(name), &info_, method));
    return *this;
  }

  /// The range content may give the field described last (each number in it: the components
  /// of a vector, the elements of a list), checked where it is read:
  ///   t.Field("radius", &CircleCollider2D::radius).Limits(0, 1000)
  TypeBuilder& Limits(double min, double max) {
    FieldLimits& limits = info_.ownFields_.back()->EditLimits();
    limits.min = min;
    limits.max = max;
    return *this;
  }
  /// The most elements content may give the list field described last.
  TypeBuilder& MaxCount(std::size_t count) {
    info_.ownFields_.back()->EditLimits().maxCount = count;
    return *this;
  }

  TypeInfo& info() { return info_; }

 private:
  TypeInfo& info_;
};

/// The description of a plain record (a struct with static Reflect), built on first use.
template <class R>
const TypeInfo& RecordTypeInfo() {
  static const TypeInfo* info = [] {
    auto* made = new TypeInfo(ReadableTypeName(typeid(R)), std::type_index(typeid(R)));  // lives for the process
    TypeBuilder<R> builder(*made);
    R::Reflect(builder);
    made->Finish();
    return made;
  }();
  return *info;
}

template <class V>
const ValueType& ValueTypeOf() {
  using namespace reflect_detail;
  if constexpr (std::is_same_v<V, bool>) return BuiltinValueType(ValueKind::Bool);
  else if constexpr (std::is_same_v<V, int>) return BuiltinValueType(ValueKind::Int);
  else if constexpr (std::is_same_v<V, int64_t>) return BuiltinValueType(ValueKind::Int64);
  else if constexpr (std::is_same_v<V, float>) return BuiltinValueType(ValueKind::Float);
  else if constexpr (std::is_same_v<V, double>) return BuiltinValueType(ValueKind::Double);
  else if constexpr (std::is_same_v<V, std::string>) return BuiltinValueType(ValueKind::String);
  else if constexpr (std::is_same_v<V, Vector2>) return BuiltinValueType(ValueKind::Vector2);
  else if constexpr (std::is_same_v<V, Vector2Int>) return BuiltinValueType(ValueKind::Vector2Int);
  else if constexpr (std::is_same_v<V, Vector3>) return BuiltinValueType(ValueKind::Vector3);
  else if constexpr (std::is_same_v<V, Vector4>) return BuiltinValueType(ValueKind::Vector4);
  else if constexpr (std::is_same_v<V, Color>) return BuiltinValueType(ValueKind::Color);
  else if constexpr (std::is_same_v<V, Rect>) return BuiltinValueType(ValueKind::Rect);
  else if constexpr (std::is_same_v<V, AnimationCurve>) return BuiltinValueType(ValueKind::Curve);
  else if constexpr (std::is_same_v<V, EventList>) return BuiltinValueType(ValueKind::Events);
  else if constexpr (std::is_enum_v<V>) return EnumType<V>();
  else if constexpr (RefTraits<V>::value) return RefType<typename RefTraits<V>::Target>();
  else if constexpr (SharedTraits<V>::value) return AssetType<typename SharedTraits<V>::Target>();
  else if constexpr (VectorTraits<V>::value) return ListType<typename VectorTraits<V>::Element>();
  else if constexpr (HasReflect<V>) {
    static_assert(!std::is_base_of_v<Object, V>, "objects are fields only through Ref<T>");
    static const ValueType type = [] {
      ValueType t;
      t.kind = ValueKind::Record;
      t.record = &RecordTypeInfo<V>();
      t.name = t.record->name();
      return t;
    }();
    return type;
  } else {
    static_assert(kAlwaysFalse<V>,
                  "unsupported field type: use bool, int, int64_t, float, double, std::string, an enum, a math "
                  "type, Ref<T>, std::shared_ptr<Asset>, a record with static Reflect, std::vector of these, "
                  "AnimationCurve or EventList");
  }
}

/// Every reflected type by name. Process-wide; types do not change, so it survives Engine::Reset.
/// Each layer registers its types from its Register<Layer>Types function; registering a type
/// again returns the existing description. The core's types (RegisterCoreTypes) are registered
/// when the registry is first used.
class TypeRegistry {
 public:
  static TypeRegistry& Get();

  /// A type with kTypeName (WOBBLE_COMPONENT).
  template <class T>
  TypeInfo& Register() {
    return Register<T>(T::kTypeName, nullptr);
  }
  /// A type whose reflected base `Base` (registered before it) lends its fields and methods.
  template <class T, class Base>
  TypeInfo& Register() {
    static_assert(std::is_base_of_v<Base, T>, "Base must be a base class of T");
    const TypeInfo* base = Find<Base>();
    if (!base) ReportMissingBase(T::kTypeName);
    return Register<T>(T::kTypeName, base);
  }
  /// Under an explicit name, for types without kTypeName or static Reflect (Transform, and
  /// GameObject as an event target); `reflect` describes the fields and methods.
  template <class T>
  TypeInfo& RegisterAs(std::string name, void (*reflect)(TypeBuilder<T>&), const TypeInfo* base = nullptr) {
    return Register<T>(std::move(name), base, reflect);
  }

  /// Names for an enumeration, where no EnumNames specialisation gives them.
  template <class E>
  void RegisterEnum(std::initializer_list<std::pair<E, const char*>> names) {
    EnumInfo& info = reflect_detail::EnumInfoOf<E>();
    for (const auto& [value, name] : names)
      if (!info.NameOf(static_cast<int64_t>(value))) info.names.emplace_back(static_cast<int64_t>(value), name);
  }

  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  template <class T>
  const TypeInfo* Find() const {
    return Find(std::type_index(typeid(T)));
  }
  /// The registered type of an object: its dynamic type, else (an unregistered subclass of a
  /// component) the type its TypeName() names; null when neither is registered.
  const TypeInfo* TypeOf(const Object& object) const;
  /// Every registered type in registration order.
  const std::vector<std::unique_ptr<TypeInfo>>& types() const { return types_; }

 private:
  TypeRegistry() = default;

  template <class T>
  TypeInfo& Register(std::string name, const TypeInfo* base, void (*reflect)(TypeBuilder<T>&) = nullptr) {
    if (const TypeInfo* existing = Find<T>()) return const_cast<TypeInfo&>(*existing);
    TypeInfo& info = Add(std::move(name), std::type_index(typeid(T)), base);
    if constexpr (std::is_base_of_v<Component, T>) {
      info.isComponent_ = true;
      if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.create_ = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    }
    if constexpr (std::is_base_of_v<Object, T>) {
      info.isInstance_ = [](Object* o) { return dynamic_cast<T*>(o) != nullptr; };
      info.cast_ = [](Object* o) -> void* { return static_cast<T*>(o); };
    }
    TypeBuilder<T> builder(info);
    if (reflect) reflect(builder);
    else if constexpr (reflect_detail::HasReflect<T>) T::Reflect(builder);
    info.Finish();
    return info;
  }
  TypeInfo& Add(std::string name, std::type_index type, const TypeInfo* base);
  static void ReportMissingBase(const char* name);

  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

}  // namespace engine
