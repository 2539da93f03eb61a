/*
 * Turns ClrValue arguments into the pointers that mono_runtime_invoke expects, and an object
 * returned by managed code back into a ClrValue. The constructor checks the argument count and
 * calls Convert for each parameter, which lets the parameter's type decide what is accepted. Value
 * types end up as a pointer to raw bytes, in a slot of this object or inside an existing box;
 * reference types end up as the object pointer itself. The slots must therefore outlive the call
 * that uses them. Whatever does not fit throws ClrError.
 */
#include "engine/clr/clr_arguments.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/debug-helpers.h>
#include <mono/metadata/metadata.h>

#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "engine/clr/clr_error.h"
#include "engine/clr/clr_string.h"
#include "engine/clr/clr_type.h"

namespace quarle::engine {
namespace {

std::string MethodName(MonoMethod* method) {
  // Mono allocates the name, so it is copied and then given back with mono_free.
  char* name = mono_method_full_name(method, 1);
  std::string result = name;
  mono_free(name);
  return result;
}

// The index counts from 0, the message from 1. Since this never returns, the cases in Convert that
// end with it do not fall through.
[[noreturn]] void Mismatch(MonoMethod* method, int index, MonoType* type, const ClrValue& value) {
  char* typeName = mono_type_get_name(type);
  std::string message = "argument " + std::to_string(index + 1) + " of " + MethodName(method) + ": " +
                        ClrValueKindName(value.Kind()) + " does not fit " + typeName;
  mono_free(typeName);
  throw ClrError(message);
}

// An integral argument as a 64-bit number; none for other kinds.
std::optional<std::int64_t> Integral(const ClrValue& value) {
  if (value.Kind() == ClrValueKind::Int32) return value.AsInt32();
  if (value.Kind() == ClrValueKind::Int64) return value.AsInt64();
  return std::nullopt;
}

// The largest unsigned 64-bit number would turn into -1 as std::int64_t and make the range empty,
// so for that type only the sign is tested. Other types compare both ends: 200 fails for
// std::int8_t, whose range is -128 to 127.
template <typename T>
bool InRange(std::int64_t value) {
  if constexpr (std::is_unsigned_v<T> && sizeof(T) == 8) {
    return value >= 0;
  } else {
    return value >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
           value <= static_cast<std::int64_t>(std::numeric_limits<T>::max());
  }
}

}  // namespace

// Copies the value into the slot of its parameter and points the parameter there, so the caller's
// value need not live on.
template <typename T>
void ClrArguments::Store(int index, T value) {
  static_assert(sizeof(T) <= sizeof(Slot));
  std::memcpy(slots_[index].bytes, &value, sizeof value);
  params_[index] = slots_[index].bytes;
}

// False covers both a value that is not integral and one out of range; the slot and the parameter
// are then left untouched.
template <typename T>
bool ClrArguments::StoreIntegral(int index, std::optional<std::int64_t> value) {
  if (!value || !InRange<T>(*value)) return false;
  Store(index, static_cast<T>(*value));
  return true;
}

ClrArguments::ClrArguments(MonoMethod* method, std::span<const ClrValue> values) {
  MonoMethodSignature* signature = mono_method_signature(method);
  if (signature == nullptr) throw ClrError("cannot read the signature of " + MethodName(method));
  const int count = static_cast<int>(mono_signature_get_param_count(signature));
  if (count != static_cast<int>(values.size())) {
    throw ClrError(MethodName(method) + " takes " + std::to_string(count) + " arguments, got " +
                   std::to_string(values.size()));
  }
  // Convert indexes the slots without a check of its own, so this limit must be tested before the
  // loop.
  if (count > kMaxArguments) {
    throw ClrError(MethodName(method) + " has more than " + std::to_string(kMaxArguments) + " parameters");
  }
  // Mono's cursor over the parameter types: it starts as null and moves on with each call, so the
  // types must be fetched in order, once per argument.
  void* iterator = nullptr;
  for (int i = 0; i < count; ++i)
    Convert(method, i, mono_signature_get_params(signature, &iterator), values[i]);
}

void ClrArguments::Convert(MonoMethod* method, int index, MonoType* type, const ClrValue& value) {
  if (mono_type_is_byref(type)) Mismatch(method, index, type, value);  // ref and out are not offered
  MonoClass* parameterClass = mono_class_from_mono_type(type);
  int typeCode = mono_type_get_type(type);
  // An enum is treated as its underlying type, so a plain number can be passed for it: one based
  // on byte takes an Int32 from 0 to 255.
  if (typeCode == MONO_TYPE_VALUETYPE && mono_class_is_enum(parameterClass)) {
    typeCode = mono_type_get_type(mono_class_enum_basetype(parameterClass));
  }

  // A boxed value of exactly the parameter's value type passes as it is (structs, enums
  // and primitives that came back from managed code as objects).
  if (value.Kind() == ClrValueKind::Object && mono_class_is_valuetype(parameterClass)) {
    MonoObject* object = value.AsObject().Get();
    // The class must match exactly: a boxed int is accepted neither for a long nor for an enum
    // based on int.
    if (mono_object_get_class(object) != parameterClass) Mismatch(method, index, type, value);
    // This points into the box itself, with no copy in a slot, so the object must stay alive until
    // the call has been made.
    params_[index] = mono_object_unbox(object);
    return;
  }

  const std::optional<std::int64_t> integral = Integral(value);
  switch (typeCode) {
    case MONO_TYPE_BOOLEAN:
      if (value.Kind() != ClrValueKind::Bool) Mismatch(method, index, type, value);
      return Store<MonoBoolean>(index, value.AsBool() ? 1 : 0);
    case MONO_TYPE_I1:
      if (!StoreIntegral<std::int8_t>(index, integral)) Mismatch(method, index, type, value);
      return;
    case MONO_TYPE_U1:
      if (!StoreIntegral<std::uint8_t>(index, integral)) Mismatch(method, index, type, value);
      return;
    case MONO_TYPE_I2:
      if (!StoreIntegral<std::int16_t>(index, integral)) Mismatch(method, index, type, value);
      return;
    case MONO_TYPE_U2:
    // A char is given as the number of its UTF-16 unit, 65 for 'A'; a string of one character is
    // refused.
    case MONO_TYPE_CHAR:
      if (!StoreIntegral<std::uint16_t>(index, integral)) Mismatch(method, index, type, value);
      return;
    case MONO_TYPE_I4:
      if (!StoreIntegral<std::int32_t>(index, integral)) Mismatch(method, index, type, value);
      return;
    case MONO_TYPE_U4:
      if (!StoreIntegral<std::uint32_t>(index, integral)) Mismatch(method, index, type, value);
      return;
    case MONO_TYPE_I8:
      if (!StoreIntegral<std::int64_t>(index, integral)) Mismatch(method, index, type, value);
      return;
    case MONO_TYPE_U8:
      if (!StoreIntegral<std::uint64_t>(index, integral)) Mismatch(method, index, type, value);
      return;
    case MONO_TYPE_R4:
      // Int64 and Double are refused here. An Int32 beyond 2^24 may be rounded: 16777217 is passed
      // as 16777216.
      if (value.Kind() == ClrValueKind::Float) return Store(index, value.AsFloat());
      if (value.Kind() == ClrValueKind::Int32) return Store(index, static_cast<float>(value.AsInt32()));
      Mismatch(method, index, type, value);
    case MONO_TYPE_R8:
      // Takes Float and both integer kinds as well; an Int64 beyond 2^53 may be rounded.
      if (value.Kind() == ClrValueKind::Double) return Store(index, value.AsDouble());
      if (value.Kind() == ClrValueKind::Float) return Store(index, static_cast<double>(value.AsFloat()));
      if (integral) return Store(index, static_cast<double>(*integral));
      Mismatch(method, index, type, value);
    // These are passed as object pointers and share the code after the switch.
    case MONO_TYPE_STRING:
    case MONO_TYPE_OBJECT:
    case MONO_TYPE_CLASS:
    case MONO_TYPE_SZARRAY:
    case MONO_TYPE_ARRAY:
    case MONO_TYPE_GENERICINST:
      break;
    default:  // structs passed as anything but their own boxes, pointers, open generics
      Mismatch(method, index, type, value);
  }

  // A generic struct has the same type code as a generic class and gets this far. Without this
  // test, null or an object pointer would be stored where the call expects the struct's bytes.
  if (mono_class_is_valuetype(parameterClass)) Mismatch(method, index, type, value);
  if (value.IsNull()) {
    params_[index] = nullptr;
    return;
  }
  // For a parameter of type object, the Int32 5 becomes a boxed System.Int32.
  MonoObject* object = Box(value);
  // Tests whether the object can be assigned to the parameter, so derived classes and implemented
  // interfaces pass, while a string for an int[] does not.
  if (mono_object_isinst(object, parameterClass) == nullptr) Mismatch(method, index, type, value);
  params_[index] = object;
}

// mono_value_box copies the bytes into a new object, so the address of a local is enough. Each
// number is boxed as exactly its own kind, with no widening.
MonoObject* ClrArguments::Box(const ClrValue& value) {
  MonoDomain* domain = mono_domain_get();
  switch (value.Kind()) {
    case ClrValueKind::Null:
      return nullptr;
    case ClrValueKind::Bool: {
      MonoBoolean raw = value.AsBool() ? 1 : 0;
      return mono_value_box(domain, mono_get_boolean_class(), &raw);
    }
    case ClrValueKind::Int32: {
      std::int32_t raw = value.AsInt32();
      return mono_value_box(domain, mono_get_int32_class(), &raw);
    }
    case ClrValueKind::Int64: {
      std::int64_t raw = value.AsInt64();
      return mono_value_box(domain, mono_get_int64_class(), &raw);
    }
    case ClrValueKind::Float: {
      float raw = value.AsFloat();
      return mono_value_box(domain, mono_get_single_class(), &raw);
    }
    case ClrValueKind::Double: {
      double raw = value.AsDouble();
      return mono_value_box(domain, mono_get_double_class(), &raw);
    }
    case ClrValueKind::String:
      return reinterpret_cast<MonoObject*>(ClrStringFromUtf8(value.AsString()));
    case ClrValueKind::Object:
      return value.AsObject().Get();
  }
  return nullptr;
}

ClrValue ClrArguments::ResultOf(MonoObject* result) {
  // A void method and one that returned null look the same here.
  if (result == nullptr) return {};
  MonoClass* type = mono_object_get_class(result);
  // Stays null for reference types; `read` is called only after the class has matched a primitive,
  // when there are bytes to read.
  void* raw = mono_class_is_valuetype(type) ? mono_object_unbox(result) : nullptr;
  // The argument only selects the type to read; its value is not used.
  const auto read = [raw]<typename T>(T) {
    T value;
    std::memcpy(&value, raw, sizeof value);
    return value;
  };
  // Classes are compared exactly, so an enum does not match its underlying type and falls through
  // to the end.
  if (type == mono_get_string_class()) return ClrStringToUtf8(reinterpret_cast<MonoString*>(result));
  if (type == mono_get_boolean_class()) return read(MonoBoolean{}) != 0;
  if (type == mono_get_int32_class()) return read(std::int32_t{});
  if (type == mono_get_int64_class()) return read(std::int64_t{});
  if (type == mono_get_single_class()) return read(float{});
  if (type == mono_get_double_class()) return read(double{});
  // Types narrower than 32 bits widen to Int32 with their value kept: sbyte -1 stays -1, byte 200
  // stays 200.
  if (type == mono_get_sbyte_class()) return static_cast<std::int32_t>(read(std::int8_t{}));
  if (type == mono_get_byte_class()) return static_cast<std::int32_t>(read(std::uint8_t{}));
  if (type == mono_get_int16_class()) return static_cast<std::int32_t>(read(std::int16_t{}));
  if (type == mono_get_uint16_class() || type == mono_get_char_class()) {
    return static_cast<std::int32_t>(read(std::uint16_t{}));
  }
  // A uint can exceed the Int32 range (up to 4294967295), so it becomes an Int64.
  if (type == mono_get_uint32_class()) return static_cast<std::int64_t>(read(std::uint32_t{}));
  // The rest stays an object: classes, arrays, structs, enums and ulong. A boxed value kept this
  // way can be passed on to a parameter of the same type through the box branch of Convert.
  return ClrObject(result);
}

}  // namespace quarle::engine
