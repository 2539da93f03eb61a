#pragma once
// The cross-binding adaptor of IDisposable: lets framework code dispose a hot-fix object.
// Dispose forwards to the hot-fix implementation (found at the first call and kept); the
// object stays alive through a GC handle while the adaptor holds it.

#include <mono/utils/mono-forward.h>

#include <string>

#include "engine/clr/clr_domain.h"
#include "engine/clr/clr_object.h"
#include "engine/clr/clr_type.h"
#include "hotfix/interface_method.h"

namespace quarle {

class IDisposableAdaptor {
 public:
  // Calls run in `domain`; without one, in the instance's own domain.
  explicit IDisposableAdaptor(engine::ClrObject instance, MonoDomain* domain = nullptr)
      : domain_(domain), instance_(std::move(instance)) {}

  void Dispose() { dispose_.Invoke(instance_, nullptr, domain_); }

  const engine::ClrObject& ILInstance() const { return instance_; }
  bool DisposeResolved() const { return dispose_.Resolved(); }
  std::string ToString() const { return instance_.ToString(); }

 private:
  MonoDomain* domain_;
  engine::ClrObject instance_;
  InterfaceMethod dispose_{"System", "IDisposable", "Dispose", 0};
};

// The adaptor class: the interface it lets hot-fix classes implement, and the adaptor object
// it makes for one hot-fix instance.
class IDisposableClassInheritanceAdaptor {
 public:
  using AdaptorType = IDisposableAdaptor;

  // System.IDisposable as `domain` sees it.
  static engine::ClrType BaseCLRType(const engine::ClrDomain& domain) {
    return InterfaceMethod::CorlibType(domain, "System", "IDisposable");
  }
  static AdaptorType CreateCLRInstance(const engine::ClrDomain& domain, engine::ClrObject instance) {
    return AdaptorType(std::move(instance), domain.Raw());
  }
};

}  // namespace quarle
