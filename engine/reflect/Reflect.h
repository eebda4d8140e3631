#pragma once
// Reflection: every component and serialisable record describes its fields and bindable methods
// once, and that description serves content loading (JSON), cloning (Instantiate, which remaps
// references inside the cloned tree), and dumping an object for debugging.
//
// A component declares itself with WOBBLE_COMPONENT and describes itself in its .cpp:
//
//   class Rigidbody2D : public Component {
//    public:
//     WOBBLE_COMPONENT(Rigidbody2D)
//     float mass = 1;
//     void SetGravityScale(float v);  float gravityScale() const;
//     void WakeUp();
//   };
//   void Rigidbody2D::Reflect(TypeBuilder<Rigidbody2D>& t) {
//     t.Field("mass", &Rigidbody2D::mass)
//      .Property("gravityScale", &Rigidbody2D::gravityScale, &Rigidbody2D::SetGravityScale)
//      .Method("WakeUp", &Rigidbody2D::WakeUp);
//   }
//
// and is registered by its module's registration function (no static initialisers: they vanish
// from static libraries):  registry.Register<Rigidbody2D>();  registry.Register<CircleCollider2D,
// Collider2D>() names a reflected base whose fields are inherited.
//
// A plain record (Range, Keyframe, EffectorElement) is a struct with
//   static void Reflect(TypeBuilder<Range>& t);
// and can then be a field, or an element of a std::vector field, of any reflected type.
//
// Field types: bool, int, int64, float, double, std::string, enums (by name when the enum has
// names registered, else by integer), Vector2/3/4, Color, Rect, Ref<T> to objects and components
// (a path inside the same file when loading; remapped when cloning), std::shared_ptr<T> to assets
// (a content path, or an inline definition), reflected records, std::vector of any of these,
// AnimationCurve and EventList.

#include "engine/reflect/EventList.h"
#include "engine/reflect/TypeInfo.h"

#define WOBBLE_COMPONENT(Class)                                     \
  const char* TypeName() const override { return #Class; }          \
  static constexpr const char* kTypeName = #Class;                  \
  static void Reflect(::engine::TypeBuilder<Class>& t);
