#pragma once
// Header only, for suites that link the task manager: runs a task as a root of Mgr::Task and
// keeps what became of it, so a test can step frames until it ended and read its result.
//
//   auto check = RunKept([] { return Mgr::VersionCheck->Check(); });
//   ... frames until check->ended() ...
//   ASSERT_TRUE(check->done) << check->error;

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "shell/mgr.h"
#include "tasks/tasks.h"

namespace quarle::testing {

// A task's outcome: `done` once it finished, `error` once its tree failed.
template <typename T>
struct Outcome {
  bool done = false;
  std::optional<T> value;
  std::string error;
  bool ended() const { return done || !error.empty(); }
};
template <>
struct Outcome<void> {
  bool done = false;
  std::string error;
  bool ended() const { return done || !error.empty(); }
};

namespace detail {
template <typename T, typename F>
CTask<void> KeepOutcome(F make, std::shared_ptr<Outcome<T>> outcome) {
  if constexpr (std::is_void_v<T>) {
    co_await make();
  } else {
    outcome->value = co_await make();
  }
  outcome->done = true;
}
}  // namespace detail

// Runs the task that `make` returns as a root of the task manager. The task is made inside the
// root's first step, so that it belongs to the root's tree; `make` may capture by reference,
// it is called before RunKept returns.
template <typename F>
auto RunKept(F make) {
  using T = typename std::invoke_result_t<F&>::ResultType;
  auto outcome = std::make_shared<Outcome<T>>();
  Mgr::Task->Run(detail::KeepOutcome<T>(std::move(make), outcome), [outcome](std::exception_ptr error) {
    if (!error) return;
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      outcome->error = e.what();
    }
  });
  return outcome;
}

}  // namespace quarle::testing
