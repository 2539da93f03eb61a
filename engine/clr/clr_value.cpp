/*
 * Names the kinds and guards typed reads of a value: every accessor goes through As, which
 * compares the stored kind with the requested one before touching the variant.
 */
#include "engine/clr/clr_value.h"

#include "engine/clr/clr_error.h"

namespace quarle::engine {

const char* ClrValueKindName(ClrValueKind kind) {
  switch (kind) {
    case ClrValueKind::Null:
      return "null";
    case ClrValueKind::Bool:
      return "bool";
    case ClrValueKind::Int32:
      return "int32";
    case ClrValueKind::Int64:
      return "int64";
    case ClrValueKind::Float:
      return "float";
    case ClrValueKind::Double:
      return "double";
    case ClrValueKind::String:
      return "string";
    case ClrValueKind::Object:
      return "object";
  }
  return "?";
}

ClrValue::ClrValue(ClrObject value) {
  // An empty object leaves the variant at monostate, so Kind() reports Null and not Object.
  if (value) value_ = std::move(value);
}

template <typename T>
const T& ClrValue::As(ClrValueKind kind) const {
  // Nothing is converted, not even a widening: AsInt64 on an int32 throws "value is int32, not
  // int64".
  if (Kind() != kind) {
    throw ClrError(std::string("value is ") + ClrValueKindName(Kind()) + ", not " + ClrValueKindName(kind));
  }
  // The kind is the variant's index, so T must be the alternative at that position; reordering the
  // enum or the variant alone breaks this.
  return std::get<T>(value_);
}

bool ClrValue::AsBool() const { return As<bool>(ClrValueKind::Bool); }
std::int32_t ClrValue::AsInt32() const { return As<std::int32_t>(ClrValueKind::Int32); }
std::int64_t ClrValue::AsInt64() const { return As<std::int64_t>(ClrValueKind::Int64); }
float ClrValue::AsFloat() const { return As<float>(ClrValueKind::Float); }
double ClrValue::AsDouble() const { return As<double>(ClrValueKind::Double); }
const std::string& ClrValue::AsString() const { return As<std::string>(ClrValueKind::String); }
const ClrObject& ClrValue::AsObject() const { return As<ClrObject>(ClrValueKind::Object); }

}  // namespace quarle::engine
