/*
 * Forwards SetStateMachine with the raw managed object itself as the argument, as Mono expects for
 * reference types, and looks up the interface's type for a domain.
 */
#include "hotfix/async_state_machine_adaptor.h"

namespace quarle {

void IAsyncStateMachineAdaptor::SetStateMachine(const engine::ClrObject& stateMachine) {
  setStateMachineArgs_[0] = stateMachine.Get();
  setStateMachine_.Invoke(instance_, setStateMachineArgs_, domain_);
}

engine::ClrType IAsyncStateMachineClassInheritanceAdaptor::BaseCLRType(const engine::ClrDomain& domain) {
  return InterfaceMethod::CorlibType(domain, "System.Runtime.CompilerServices", "IAsyncStateMachine");
}

}  // namespace quarle
