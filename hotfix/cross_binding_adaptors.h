#pragma once
// The cross-binding adaptors registered with each hot-fix domain: for every framework interface
// that hot-fix classes may implement and native framework code drives (the asynchronous state
// machine of `async CTask` methods, IDisposable), the adaptor class of Quarle.Framework.dll
// that names it and the native adaptor object that forwards its methods.
//
// Register finds them as the host prepares a domain: every class of the assembly that carries
// ILAdapterAttribute itself (not through a base class) is made with its parameterless
// constructor, and one that is a CrossBindingAdaptor naming a native adaptor object of this
// host is registered under its interface. The task library refuses to step a hot-fix state
// machine in a domain without the state-machine adaptor.
//
//   CrossBindingAdaptors::Register(domain, framework);
//   IDisposableAdaptor adaptor = CrossBindingAdaptors::Disposable(domain, hotFixObject);

#include <mono/utils/mono-forward.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/clr/clr_assembly.h"
#include "engine/clr/clr_domain.h"
#include "engine/clr/clr_object.h"
#include "hotfix/async_state_machine_adaptor.h"
#include "hotfix/disposable_adaptor.h"

namespace quarle {

class CrossBindingAdaptors {
 public:
  struct Entry {
    std::string adaptorClass;   // "IDisposableClassInheritanceAdaptor"
    std::string interfaceName;  // "System.IDisposable"
    std::string adaptorName;    // "IDisposableAdaptor"
    engine::ClrObject instance;
  };

  // Registers the adaptor classes of `assembly` with `domain` (replacing what an earlier
  // call registered there). A class marked but not registrable (no parameterless constructor,
  // not a CrossBindingAdaptor, an adaptor object this host lacks, or one that does not fit its
  // interface) is left out with a warning saying why. Answers what was registered.
  static const std::vector<Entry>& Register(const engine::ClrDomain& domain,
                                            const engine::ClrAssembly& assembly);

  // The entry of `domain` for the interface `interfaceName`, or null.
  static const Entry* For(MonoDomain* domain, std::string_view interfaceName);

  // The adaptor objects; throw std::invalid_argument when `domain` has no adaptor registered
  // for the interface.
  static IAsyncStateMachineAdaptor AsyncStateMachine(MonoDomain* domain, engine::ClrObject instance);
  static IDisposableAdaptor Disposable(MonoDomain* domain, engine::ClrObject instance);
};

}  // namespace quarle
