#pragma once
// Internal calls that read or write one public field of a framework component, for the
// components whose hot-fix class only passes values through:
//   inline constexpr char kAdaptive[] = "the CanvasAdaptive";
//   ClrRuntime::AddInternalCall(prefix + "GetHightScale", &FieldGetter<&CanvasAdaptive::HightScale, kAdaptive>);
// A destroyed component (or an id of another type) is an ArgumentException in the caller.
// Flags cross as MonoBoolean, vectors through a pointer (the managed side's out/ref).

#include <mono/metadata/object.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <type_traits>

#include "hotfix/live_object.h"
#include "hotfix/native_call.h"

namespace quarle {

template <typename>
struct FieldOf;
template <typename C, typename M>
struct FieldOf<M C::*> {
  using Owner = C;
  using Type = M;
  // What the field crosses as: numbers by value, flags as MonoBoolean, structs by pointer.
  using Value = std::conditional_t<std::is_same_v<M, bool>, MonoBoolean, M>;
};

template <auto Field, const char* What>
auto& LiveField(std::int32_t id) {
  return LiveObject<typename FieldOf<decltype(Field)>::Owner>(id, What).*Field;
}

template <auto Field, const char* What>
typename FieldOf<decltype(Field)>::Value FieldGetter(std::int32_t id) noexcept {
  using Value = typename FieldOf<decltype(Field)>::Value;
  return NativeCall([&]() -> Value { return static_cast<Value>(LiveField<Field, What>(id)); });
}

template <auto Field, const char* What>
void FieldSetter(std::int32_t id, typename FieldOf<decltype(Field)>::Value value) noexcept {
  using Type = typename FieldOf<decltype(Field)>::Type;
  NativeCall([&] { LiveField<Field, What>(id) = static_cast<Type>(value); });
}

// Struct fields (vectors): read into and written from the managed out/ref argument.
template <auto Field, const char* What>
void StructFieldGetter(std::int32_t id, typename FieldOf<decltype(Field)>::Type* value) noexcept {
  NativeCall([&] { *value = LiveField<Field, What>(id); });
}

template <auto Field, const char* What>
void StructFieldSetter(std::int32_t id, const typename FieldOf<decltype(Field)>::Type* value) noexcept {
  NativeCall([&] { LiveField<Field, What>(id) = *value; });
}

// One of a table of fields of the same type, by the selector the managed side passes.
template <typename C, typename M, std::size_t N>
M& FieldAt(M C::* const (&fields)[N], C& component, std::int32_t which) {
  if (which < 0 || static_cast<std::size_t>(which) >= N) throw std::invalid_argument("no such field");
  return component.*fields[which];
}

// A method without arguments of the live component.
template <auto Method, const char* What, typename C>
void MethodCall(std::int32_t id) noexcept {
  NativeCall([&] { (LiveObject<C>(id, What).*Method)(); });
}

}  // namespace quarle
