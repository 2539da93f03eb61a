#pragma once
// The registry of delegate adapters: what native code accepts when hot-fix code hands it a
// delegate. One marshaller per registered signature turns the call's C++ arguments into
// managed values, invokes the delegate and converts its result back. The std::function that
// Take returns holds the delegate through a GC handle, so the delegate (and whatever its
// closure captured) stays alive for as long as native code keeps the function.
//
// A signature is written the way the runtime sees the delegate's Invoke method, with every
// reference type other than string as "object": "System.Boolean()",
// "System.Void(System.Int32,System.String)", "System.Int32(object,object)". A delegate whose
// signature has no adapter, or one handed where another signature is expected, is refused
// when it is handed over (std::invalid_argument; an ArgumentException in the hot-fix code).

#include <mono/metadata/object-forward.h>

#include <cstdint>
#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/clr/clr_delegate.h"
#include "engine/clr/clr_object.h"
#include "engine/clr/clr_value.h"
#include "engine/core/math.h"

namespace quarle {

namespace detail {
template <typename T>
struct ManagedTypeName;
template <>
struct ManagedTypeName<void> {
  static constexpr const char* value = "System.Void";
};
template <>
struct ManagedTypeName<bool> {
  static constexpr const char* value = "System.Boolean";
};
template <>
struct ManagedTypeName<std::int32_t> {
  static constexpr const char* value = "System.Int32";
};
template <>
struct ManagedTypeName<std::int64_t> {
  static constexpr const char* value = "System.Int64";
};
template <>
struct ManagedTypeName<float> {
  static constexpr const char* value = "System.Single";
};
template <>
struct ManagedTypeName<double> {
  static constexpr const char* value = "System.Double";
};
template <>
struct ManagedTypeName<std::string> {
  static constexpr const char* value = "System.String";
};
// The framework's vector structs (Quarle.Framework.dll, global namespace).
template <>
struct ManagedTypeName<engine::Vector2> {
  static constexpr const char* value = "Vector2";
};
template <>
struct ManagedTypeName<engine::Vector3> {
  static constexpr const char* value = "Vector3";
};
// Any reference type other than string: a hot-fix object, an array, a framework wrapper.
template <>
struct ManagedTypeName<engine::ClrObject> {
  static constexpr const char* value = "object";
};

// `data` boxed as the framework struct `className` in the delegate's domain.
engine::ClrValue BoxStruct(const engine::ClrDelegate& target, const char* className, const void* data);

template <typename A>
engine::ClrValue ToManaged(const engine::ClrDelegate& target, A value) {
  if constexpr (std::is_same_v<A, engine::Vector2> || std::is_same_v<A, engine::Vector3>)
    return BoxStruct(target, ManagedTypeName<A>::value, &value);
  else
    return engine::ClrValue(std::move(value));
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
    return value.IsNull() ? engine::ClrObject() : value.AsObject();
  }
}
}  // namespace detail

class DelegateAdapters {
 public:
  // Registers the marshaller of R(A...); registering it again changes nothing.
  template <typename R, typename... A>
  static void Register() {
    Add(SignatureText<R, A...>(), std::type_index(typeid(R(A...))));
  }

  // The delegate as a function of signature Sig (R(A...)). Throws std::invalid_argument when
  // no adapter is registered for the delegate's signature or it is not Sig. A null delegate
  // gives an empty function.
  template <typename Sig>
  static std::function<Sig> Take(MonoObject* delegate) {
    if (delegate == nullptr) return {};
    Check(delegate, std::type_index(typeid(Sig)));
    return Marshaller<Sig>{engine::ClrDelegate(delegate)};
  }

  // The signature of a delegate object, in the registry's notation.
  static std::string SignatureOf(MonoObject* delegate);
  static bool IsRegistered(const std::string& signature);
  static std::vector<std::string> Signatures();

  template <typename R, typename... A>
  static std::string SignatureText() {
    std::string text = detail::ManagedTypeName<R>::value;
    text += '(';
    bool first = true;
    ((text += first ? "" : ",", text += detail::ManagedTypeName<A>::value, first = false), ...);
    text += ')';
    return text;
  }

 private:
  template <typename Sig>
  struct Marshaller;
  template <typename R, typename... A>
  struct Marshaller<R(A...)> {
    engine::ClrDelegate target;
    R operator()(A... args) const {
      const engine::ClrValue values[sizeof...(A) + 1] = {detail::ToManaged(target, std::move(args))...};
      return detail::FromManaged<R>(target.Invoke(std::span(values, sizeof...(A))));
    }
  };

  static void Add(const std::string& signature, std::type_index native);
  static void Check(MonoObject* delegate, std::type_index expected);
};

}  // namespace quarle
