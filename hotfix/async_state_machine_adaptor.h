#pragma once
// The cross-binding adaptor of the asynchronous state machine interface: the framework-side
// object that stands for the state machine of a hot-fix `async CTask` method, so the task
// library can step it. MoveNext and SetStateMachine forward to the hot-fix implementation
// (found at the first call and kept); the state machine stays alive through a GC handle.

#include <string>

#include "engine/clr/clr_object.h"
#include "hotfix/interface_method.h"

namespace quarle {

class IAsyncStateMachineAdaptor {
 public:
  explicit IAsyncStateMachineAdaptor(engine::ClrObject instance) : instance_(std::move(instance)) {}

  // Runs the state machine from its resume point. Throws ClrException when it throws.
  void MoveNext() { moveNext_.Invoke(instance_, nullptr); }
  void SetStateMachine(const engine::ClrObject& stateMachine);

  const engine::ClrObject& ILInstance() const { return instance_; }
  bool MoveNextResolved() const { return moveNext_.Resolved(); }
  // The hot-fix class's ToString (its full name unless it overrides it).
  std::string ToString() const { return instance_.ToString(); }

 private:
  engine::ClrObject instance_;
  InterfaceMethod moveNext_{"System.Runtime.CompilerServices", "IAsyncStateMachine", "MoveNext", 0};
  InterfaceMethod setStateMachine_{"System.Runtime.CompilerServices", "IAsyncStateMachine", "SetStateMachine",
                                   1};
};

}  // namespace quarle
