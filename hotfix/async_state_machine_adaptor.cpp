#include "hotfix/async_state_machine_adaptor.h"

namespace quarle {

void IAsyncStateMachineAdaptor::SetStateMachine(const engine::ClrObject& stateMachine) {
  void* args[] = {stateMachine.Get()};
  setStateMachine_.Invoke(instance_, args);
}

}  // namespace quarle
