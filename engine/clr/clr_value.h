#pragma once
// A value crossing the boundary: the argument of an invocation or its result. Primitive
// kinds and text are copied; anything else is a ClrObject (held by a GC handle), so a
// value may be stored anywhere on the C++ side.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "engine/clr/clr_object.h"

namespace quarle::engine {

enum class ClrValueKind { Null, Bool, Int32, Int64, Float, Double, String, Object };

const char* ClrValueKindName(ClrValueKind kind);

class ClrValue {
 public:
  ClrValue() = default;
  ClrValue(std::nullptr_t) {}
  ClrValue(bool value) : value_(value) {}
  ClrValue(std::int32_t value) : value_(value) {}
  ClrValue(std::int64_t value) : value_(value) {}
  ClrValue(float value) : value_(value) {}
  ClrValue(double value) : value_(value) {}
  ClrValue(std::string value) : value_(std::move(value)) {}
  ClrValue(std::string_view value) : value_(std::string(value)) {}
  ClrValue(const char* value) : value_(std::string(value)) {}
  // An empty object is the null value.
  ClrValue(ClrObject value);
  // A raw MonoObject* would silently become a bool; wrap it in a ClrObject instead.
  ClrValue(const void*) = delete;

  ClrValueKind Kind() const { return static_cast<ClrValueKind>(value_.index()); }
  bool IsNull() const { return Kind() == ClrValueKind::Null; }

  // Each accessor throws ClrError naming both kinds when the value is of another kind.
  bool AsBool() const;
  std::int32_t AsInt32() const;
  std::int64_t AsInt64() const;
  float AsFloat() const;
  double AsDouble() const;
  const std::string& AsString() const;
  const ClrObject& AsObject() const;

  // Kind and value equal; objects compare by identity.
  bool operator==(const ClrValue& other) const = default;

 private:
  template <typename T>
  const T& As(ClrValueKind kind) const;

  // Order follows ClrValueKind.
  std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string, ClrObject>
      value_;
};

}  // namespace quarle::engine
