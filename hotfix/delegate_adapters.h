#pragma once
// The registry of delegate adapters: what native code accepts when hot-fix code hands it a
// delegate. One marshaller per registered signature turns the call's C++ arguments into
// managed values, invokes the delegate and converts its result back. The std::function that
// Take returns holds the delegate through a GC handle, so the delegate (and whatever its
// closure captured) stays alive for as long as native code keeps the function. It may be
// called on any thread: a thread the runtime does not know yet is registered with it first
// (the socket and thread callbacks run on threads of their own).
//
// A signature is written the way the runtime sees the delegate's Invoke method, with every
// reference type other than string as "object": "System.Boolean()",
// "System.Void(System.Int32,System.String)", "System.Int32(object,object)",
// "System.Int32(System.Collections.Generic.KeyValuePair<System.Int32,object>)". Any delegate
// type of a registered signature is taken (Action<int>, EngineAction<int>, a hot-fix
// delegate type), so the framework's target delegate types need no conversion. A delegate
// whose signature has no adapter, or one handed where another signature is expected, is
// refused when it is handed over (std::invalid_argument, an ArgumentException in the hot-fix
// code); so is a Take of a signature nobody registered.
//
//   DelegateAdapters::Register<void, std::int32_t>();
//   std::function<void(std::int32_t)> f = DelegateAdapters::Take<void(std::int32_t)>(delegate);

#include <mono/metadata/object-forward.h>

#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/clr/clr_delegate.h"
#include "hotfix/delegate_marshal.h"

namespace quarle {

class DelegateAdapters {
 public:
  // Registers the marshaller of R(A...); registering it again changes nothing.
  template <typename R, typename... A>
  static void Register() {
    Add(SignatureText<R, A...>());
  }

  // The delegate as a function of signature Sig (R(A...)). Throws std::invalid_argument when
  // no adapter is registered for Sig or for the delegate's signature, or they differ. A null
  // delegate gives an empty function.
  template <typename Sig>
  static std::function<Sig> Take(MonoObject* delegate) {
    if (delegate == nullptr) return {};
    return Marshaller<Sig>::Make(delegate);
  }

  // The signature of a delegate object (or of a delegate class), in the registry's notation.
  static std::string SignatureOf(MonoObject* delegate);
  static std::string SignatureOfType(MonoClass* delegateType);
  static bool IsRegistered(const std::string& signature);
  // In registration order.
  static const std::vector<std::string>& Signatures();

  template <typename R, typename... A>
  static std::string SignatureText() {
    std::string text = detail::ManagedType<R>::Name();
    text += '(';
    bool first = true;
    ((text += first ? "" : ",", text += detail::ManagedType<A>::Name(), first = false), ...);
    text += ')';
    return text;
  }

 private:
  template <typename Sig>
  struct Marshaller;
  template <typename R, typename... A>
  struct Marshaller<R(A...)> {
    engine::ClrDelegate target;
    MonoDomain* domain;
    std::array<MonoClass*, sizeof...(A)> types;

    static Marshaller Make(MonoObject* delegate) {
      Check(delegate, SignatureText<R, A...>());
      Marshaller m{engine::ClrDelegate(delegate), DomainOf(delegate), {}};
      ParameterTypes(delegate, m.types);
      return m;
    }

    R operator()(A... args) const {
      // The delegate's domain has been unloaded (a development reload): the code it would
      // run is gone, and native code that still holds the function gets nothing back.
      if (target.Object().Get() == nullptr) {
        if constexpr (std::is_void_v<R>)
          return;
        else
          return R{};
      }
      detail::AttachThread(domain);
      std::size_t i = 0;
      const engine::ClrValue values[sizeof...(A) + 1] = {detail::ToManaged(types[i++], std::move(args))...};
      return detail::FromManaged<R>(target.Invoke(std::span(values, sizeof...(A))));
    }
  };

  static void Add(const std::string& signature);
  static void Check(MonoObject* delegate, const std::string& expected);
  static MonoDomain* DomainOf(MonoObject* delegate);
  static void ParameterTypes(MonoObject* delegate, std::span<MonoClass*> types);
};

}  // namespace quarle
