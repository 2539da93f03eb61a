#pragma once
// The cross-binding adaptor of the asynchronous state machine interface: the framework-side
// object that stands for the state machine of a hot-fix `async CTask` method, so the task
// library can step it. MoveNext and SetStateMachine forward to the hot-fix implementation
// (found at the first call and kept); the state machine stays alive through a GC handle.

#include <mono/utils/mono-forward.h>

#include <string>

#include "engine/clr/clr_domain.h"
#include "engine/clr/clr_object.h"
#include "engine/clr/clr_type.h"
#include "hotfix/interface_method.h"

namespace quarle {

class IAsyncStateMachineAdaptor {
 public:
  // Calls run in `domain`; without one, in the instance's own domain.
  explicit IAsyncStateMachineAdaptor(engine::ClrObject instance, MonoDomain* domain = nullptr)
      : domain_(domain), instance_(std::move(instance)) {}

  // Runs the state machine from its resume point. Throws ClrException when it throws.
  void MoveNext() { moveNext_.Invoke(instance_, nullptr, domain_); }
  void SetStateMachine(const engine::ClrObject& stateMachine);

  const engine::ClrObject& ILInstance() const { return instance_; }
  bool MoveNextResolved() const { return moveNext_.Resolved(); }
  // The hot-fix class's ToString (its full name unless it overrides it).
  std::string ToString() const { return instance_.ToString(); }

 private:
  MonoDomain* domain_;
  engine::ClrObject instance_;
  InterfaceMethod moveNext_{"System.Runtime.CompilerServices", "IAsyncStateMachine", "MoveNext", 0};
  InterfaceMethod setStateMachine_{"System.Runtime.CompilerServices", "IAsyncStateMachine", "SetStateMachine",
                                   1};
  // The one argument of SetStateMachine, reused by every call.
  void* setStateMachineArgs_[1] = {nullptr};
};

// The adaptor class: the interface it lets hot-fix classes implement, and the adaptor object
// it makes for one hot-fix instance.
class IAsyncStateMachineClassInheritanceAdaptor {
 public:
  using AdaptorType = IAsyncStateMachineAdaptor;

  // System.Runtime.CompilerServices.IAsyncStateMachine as `domain` sees it.
  static engine::ClrType BaseCLRType(const engine::ClrDomain& domain);
  static AdaptorType CreateCLRInstance(const engine::ClrDomain& domain, engine::ClrObject instance) {
    return AdaptorType(std::move(instance), domain.Raw());
  }
};

}  // namespace quarle
