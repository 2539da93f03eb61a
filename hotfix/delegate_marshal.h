#pragma once
// How the C++ side of a delegate adapter names and converts each parameter and result type.
// A type's name is the registry's notation (see delegate_adapters.h): primitives and text by
// their runtime names, the framework's and the runtime's structs and enumerations by their
// full names, and every other reference type as "object".
//
// Structs and enumerations are boxed as the class of the delegate's own parameter (read from
// its Invoke signature when the delegate is taken), so a C++ struct only has to match the
// managed layout: Vector2, Vector3, KeyValuePair<int, int> and enumerations are copied as
// they are; a KeyValuePair<int, object> is filled field by field, which lets the runtime see
// the reference it holds.

#include <mono/metadata/object-forward.h>
#include <mono/utils/mono-forward.h>

#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/clr/clr_object.h"
#include "engine/clr/clr_value.h"
#include "engine/core/math.h"

namespace quarle {

// KeyValuePair<K, V> of the runtime's collections.
template <typename K, typename V>
struct ClrKeyValuePair {
  K Key{};
  V Value{};
};

// A value of the managed enumeration that `Tag::name` names (32-bit underlying type).
template <typename Tag>
struct ClrEnum {
  std::int32_t value = 0;
};

struct SocketErrorTag {
  static constexpr const char* name = "System.Net.Sockets.SocketError";
};
using SocketError = ClrEnum<SocketErrorTag>;

namespace detail {

template <typename T>
struct ManagedType;

template <>
struct ManagedType<void> {
  static std::string Name() { return "System.Void"; }
};
template <>
struct ManagedType<bool> {
  static std::string Name() { return "System.Boolean"; }
};
template <>
struct ManagedType<std::int32_t> {
  static std::string Name() { return "System.Int32"; }
};
template <>
struct ManagedType<std::int64_t> {
  static std::string Name() { return "System.Int64"; }
};
template <>
struct ManagedType<float> {
  static std::string Name() { return "System.Single"; }
};
template <>
struct ManagedType<double> {
  static std::string Name() { return "System.Double"; }
};
template <>
struct ManagedType<std::string> {
  static std::string Name() { return "System.String"; }
};
// The framework's vector structs (Quarle.Framework.dll, global namespace).
template <>
struct ManagedType<engine::Vector2> {
  static std::string Name() { return "Vector2"; }
};
template <>
struct ManagedType<engine::Vector3> {
  static std::string Name() { return "Vector3"; }
};
template <>
struct ManagedType<engine::Vector2Int> {
  static std::string Name() { return "Vector2Int"; }
};
// Any reference type other than string: a hot-fix object, an array, a framework wrapper.
template <>
struct ManagedType<engine::ClrObject> {
  static std::string Name() { return "object"; }
};
template <typename K, typename V>
struct ManagedType<ClrKeyValuePair<K, V>> {
  static std::string Name() {
    return "System.Collections.Generic.KeyValuePair<" + ManagedType<K>::Name() + "," +
           ManagedType<V>::Name() + ">";
  }
};
template <typename Tag>
struct ManagedType<ClrEnum<Tag>> {
  static std::string Name() { return Tag::name; }
};

template <typename T>
inline constexpr bool kIsPlainValue =
    std::is_same_v<T, bool> || std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t> ||
    std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, std::string> ||
    std::is_same_v<T, engine::ClrObject>;

// `size` bytes at `data` boxed as the struct or enumeration `type`; throws ClrError when the
// managed value has another size.
engine::ClrValue BoxAs(MonoClass* type, const void* data, std::size_t size);
// A KeyValuePair<int, object> (`type`) with its two fields set.
engine::ClrValue BoxPair(MonoClass* type, std::int32_t key, const engine::ClrObject& value);

// A value as a managed object: primitives boxed, text a new string.
engine::ClrObject ObjectOf(const engine::ClrValue& value);

// `value` as the argument of a parameter of class `type`.
template <typename A>
engine::ClrValue ToManaged(MonoClass* type, A value) {
  if constexpr (kIsPlainValue<A>) {
    (void)type;
    return engine::ClrValue(std::move(value));
  } else if constexpr (std::is_same_v<A, ClrKeyValuePair<std::int32_t, engine::ClrObject>>) {
    return BoxPair(type, value.Key, value.Value);
  } else {
    static_assert(std::is_trivially_copyable_v<A>, "a struct parameter must be copied as it is");
    return BoxAs(type, &value, sizeof value);
  }
}

template <typename R>
R FromManaged(const engine::ClrValue& value) {
  if constexpr (std::is_void_v<R>) {
    return;
  } else if constexpr (std::is_same_v<R, bool>) {
    return value.AsBool();
  } else if constexpr (std::is_same_v<R, std::int32_t>) {
    return value.AsInt32();
  } else if constexpr (std::is_same_v<R, std::int64_t>) {
    return value.AsInt64();
  } else if constexpr (std::is_same_v<R, float>) {
    return value.AsFloat();
  } else if constexpr (std::is_same_v<R, double>) {
    return value.AsDouble();
  } else if constexpr (std::is_same_v<R, std::string>) {
    return value.IsNull() ? std::string() : value.AsString();
  } else {
    static_assert(std::is_same_v<R, engine::ClrObject>, "results are primitives, text or objects");
    // An object result that is a string or a boxed primitive came back as its value: box it again.
    if (value.IsNull()) return engine::ClrObject();
    return value.Kind() == engine::ClrValueKind::Object ? value.AsObject() : ObjectOf(value);
  }
}

// Registers the calling thread with the runtime in `domain` when it is not yet (a delegate
// called on a worker thread); the thread leaves the runtime again when it ends.
void AttachThread(MonoDomain* domain);

}  // namespace detail
}  // namespace quarle
