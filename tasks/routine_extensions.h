#pragma once
// Awaiting things that are not tasks: each gives a task that the body awaits like any other.
// A coroutine body simply writes `co_await resumer`, `co_await operation` or
// `co_await instruction`; a host body calls these itself.

#include "tasks/detail/fwd.h"

namespace quarle {

struct RoutineExtensions {
  // A marker task that the resumer completes (at once when it was resumed before). Refuses,
  // with std::invalid_argument, a resumer that was not taken from RoutineBase::GetResumer.
  static CTask<void> GetAwaiter(IResumer<void>& resumer);
  template <typename T>
  static CTask<T> GetAwaiter(IResumer<T>& resumer);
  // WaitForAsyncOperation / WaitForCustomYieldInstruction, started at once.
  static CTask<void> GetAwaiter(engine::AsyncOperation& asyncOperation);
  static CTask<void> GetAwaiter(CustomYieldInstruction& customYieldInstruction);
};

}  // namespace quarle
