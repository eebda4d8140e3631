#pragma once
// ValueCodec: reads, writes and copies one described value (see ValueType). The content loader,
// the dumper and Instantiate all go through it, so a field type behaves the same in each.
//
// JSON forms: numbers and strings as themselves; an enum by name (or integer when it has no
// names); Vector2/3/4 and Vector2Int as arrays ([x, y, z]; a Vector3 may omit z); Rect as
// [x, y, width, height]; Color as "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1; a reference
// as a path string (or null); an asset as a content path or an inline definition object; a
// record as an object of its fields; a list as an array; an AnimationCurve as an array of keys,
// each [time, value], [time, value, inTangent, outTangent] or an object of those names; an
// EventList as an array of {"target", "component", "method", "arg"}.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/reflect/TypeInfo.h"

namespace engine {

/// What a value read from content can refer to, and where its problems are reported.
class ReadContext {
 public:
  virtual ~ReadContext() = default;
  /// The object a reference of `refType` names by `path`; false with `error` set when the path
  /// names nothing of that type.
  virtual bool ResolveRef(const ValueType& refType, std::string_view path, Object*& target, std::string& error) = 0;
  /// A problem with the value at `field` ("color", "points[2]", "onClick[0].method").
  virtual void Error(const std::string& field, const std::string& message) = 0;
};

/// How a dump names the objects its values refer to.
class WriteContext {
 public:
  virtual ~WriteContext() = default;
  /// A path string for `target`, or null when it cannot be named from the dumped tree.
  virtual nlohmann::json NameRef(const Object* target) = 0;
};

/// Originals to clones, for the references Instantiate points into the cloned tree.
using CloneMap = std::unordered_map<const Object*, Object*>;

class ValueCodec {
 public:
  /// Sets `*value` from `json`. A wrong value is reported at `field` and leaves the value (or,
  /// inside lists and records, that element) as it was; returns false when anything was wrong.
  /// Numbers are checked against `limits` when given, and a float field never takes a number
  /// beyond float range; an enum takes only its named values.
  static bool Read(const ValueType& type, void* value, const nlohmann::json& json, ReadContext& ctx,
                   const std::string& field, const FieldLimits* limits = nullptr);
  static nlohmann::json Write(const ValueType& type, const void* value, WriteContext& ctx);
  /// Copies `from` into `to`; references to originals in `map` become references to their
  /// clones, others are kept.
  static void Copy(const ValueType& type, const void* from, void* to, const CloneMap& map);

  /// Every described field of a record (`record` points at a value of `type`). Members of
  /// `json` that name no field are reported when `reportUnknown` is set.
  /// `inherited` limits apply to the fields that have none of their own (a record field with
  /// limits, such as a volume range).
  static bool ReadFields(const TypeInfo& type, void* record, const nlohmann::json& json, ReadContext& ctx,
                         const std::string& field, bool reportUnknown, const FieldLimits* inherited = nullptr);
  static void CopyFields(const TypeInfo& type, const void* from, void* to, const CloneMap& map);
  static nlohmann::json WriteFields(const TypeInfo& type, const void* record, WriteContext& ctx);

  /// One field by description, on an object of its owner's type (or derived).
  static bool ReadField(const FieldInfo& field, Object* object, const nlohmann::json& json, ReadContext& ctx,
                        const std::string& where);
  static void CopyField(const FieldInfo& field, const Object* from, Object* to, const CloneMap& map);
  static nlohmann::json WriteField(const FieldInfo& field, const Object* object, WriteContext& ctx);

  /// "the number 5", "the string \"x\"" (cut short): what a JSON value is, for error messages.
  static std::string Describe(const nlohmann::json& json);
};

}  // namespace engine
