#pragma once
// Internal calls that read or write one public field of a framework component, for the
// components whose hot-fix class only passes values through:
//   inline constexpr char kAdaptive[] = "the CanvasAdaptive";
//   ClrRuntime::AddInternalCall(prefix + "GetHightScale", &FieldGetter<&CanvasAdaptive::HightScale, kAdaptive>);
// A destroyed component (or an id of another type) is an ArgumentException in the caller.
// Flags cross as MonoBoolean, vectors through a pointer (the managed side's out/ref), scene
// object references as a wrapper one way and an instance id the other (0 or an object of
// another type clears them).
//
// Components with many such fields share a few calls per kind of value, each taking a
// selector into a table of accessors (the selectors shared with the managed class):
//   constexpr FieldAccess<float> kFloats[] = {Access<&Trigger::durationThreshold, kPress>(), ...};
//   ClrRuntime::AddInternalCall(prefix + "GetFloat", &GetSelected<kFloats>);

#include <mono/metadata/object.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <type_traits>

#include "engine/core/object.h"
#include "engine/core/object_ref.h"
#include "hotfix/framework_classes.h"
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

// Scene object references: read as a wrapper, written by instance id.
template <typename>
struct RefTarget;
template <typename T>
struct RefTarget<engine::ObjectRef<T>> {
  using Type = T;
};

template <auto Field, const char* What>
MonoObject* RefFieldGetter(std::int32_t id) noexcept {
  return NativeCall([&] { return FrameworkClasses::Wrap(LiveField<Field, What>(id).Get()); });
}

template <auto Field, const char* What>
void RefFieldSetter(std::int32_t id, std::int32_t objectId) noexcept {
  using Target = typename RefTarget<typename FieldOf<decltype(Field)>::Type>::Type;
  NativeCall([&] { LiveField<Field, What>(id) = dynamic_cast<Target*>(engine::Object::FindById(objectId)); });
}

// The getter and setter of one field, as a row of a selector table.
template <typename Get, typename Set>
struct FieldAccessOf {
  Get get;
  Set set;
};
template <typename V>
using FieldAccess = FieldAccessOf<V (*)(std::int32_t) noexcept, void (*)(std::int32_t, V) noexcept>;
template <typename V>
using StructFieldAccess =
    FieldAccessOf<void (*)(std::int32_t, V*) noexcept, void (*)(std::int32_t, const V*) noexcept>;
using RefFieldAccess =
    FieldAccessOf<MonoObject* (*)(std::int32_t) noexcept, void (*)(std::int32_t, std::int32_t) noexcept>;

template <auto Field, const char* What>
constexpr auto Access() {
  using Type = typename FieldOf<decltype(Field)>::Type;
  using Value = typename FieldOf<decltype(Field)>::Value;
  if constexpr (std::is_arithmetic_v<Type>) {
    return FieldAccess<Value>{&FieldGetter<Field, What>, &FieldSetter<Field, What>};
  } else if constexpr (requires { typename RefTarget<Type>::Type; }) {
    return RefFieldAccess{&RefFieldGetter<Field, What>, &RefFieldSetter<Field, What>};
  } else {
    return StructFieldAccess<Type>{&StructFieldGetter<Field, What>, &StructFieldSetter<Field, What>};
  }
}

// The row `which` of `table`, or null after raising an ArgumentException in the caller.
template <typename Row, std::size_t N>
const Row* SelectedRow(const Row (&table)[N], std::int32_t which) noexcept {
  if (which >= 0 && static_cast<std::size_t>(which) < N) return &table[which];
  RaiseInManaged(std::make_exception_ptr(std::invalid_argument("no such field")));
  return nullptr;
}

// The internal calls over a selector table: GetSelected<kFloats>(id, which), and so on.
template <const auto& Table, typename... Value>
auto GetSelected(std::int32_t id, std::int32_t which, Value... value) noexcept {
  const auto* row = SelectedRow(Table, which);
  using Result = decltype(row->get(id, value...));  // void for the struct getters
  return row != nullptr ? row->get(id, value...) : Result();
}

template <const auto& Table, typename Value>
void SetSelected(std::int32_t id, std::int32_t which, Value value) noexcept {
  if (const auto* row = SelectedRow(Table, which)) row->set(id, value);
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
