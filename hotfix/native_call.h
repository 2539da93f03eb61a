#pragma once
// Internal calls: C++ functions that Quarle.Framework.dll declares as extern methods. A C++
// exception must never leave one (it would unwind through managed frames), so every body runs
// inside NativeCall, which turns an error into a managed exception that the runtime throws
// when the call returns: a managed exception caught on the way (ClrException) is thrown
// again as itself, std::invalid_argument becomes System.ArgumentException, anything else
// System.InvalidOperationException, each with the error's text. The call then returns the
// default value of its result type, which the runtime discards.
//
// The SDK bridge and later modules bind their own members the same way:
//   ClrRuntime::AddInternalCall("SDKManager::CallJavaFunction", &CallJavaFunction);
//   void CallJavaFunction(MonoString* name) { NativeCall([&] { ... }); }

#include <mono/metadata/object.h>

#include <cstdint>
#include <exception>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace quarle {

// Makes `error` the exception the runtime throws when the internal call returns.
void RaiseInManaged(std::exception_ptr error) noexcept;
// `error` as a managed exception (null for none): a managed one as itself, the others mapped
// as NativeCall maps them. The object lives while `error` does.
MonoObject* ManagedException(std::exception_ptr error) noexcept;

template <typename F>
auto NativeCall(F&& body) noexcept -> std::invoke_result_t<F> {
  using Result = std::invoke_result_t<F>;
  try {
    return body();
  } catch (...) {
    RaiseInManaged(std::current_exception());
  }
  if constexpr (!std::is_void_v<Result>) return Result{};
}

// The mscorlib exception nameSpace.name (System.IO.IOException, ...) with `message` as its
// Message, for internal calls whose callers expect the class library's own error types.
void RaiseCorlibException(const char* nameSpace, const char* name, const std::string& message) noexcept;

// As NativeCall, but an error of type E is thrown into managed code as the framework exception
// class `exceptionClass` (of Quarle.Framework.dll, made with its one-text constructor), so
// hot-fix code can catch it by its own type.
void RaiseFrameworkException(const char* exceptionClass, const std::string& message) noexcept;

template <typename E, typename F>
auto NativeCallRaising(const char* exceptionClass, F&& body) noexcept -> std::invoke_result_t<F> {
  using Result = std::invoke_result_t<F>;
  try {
    return body();
  } catch (const E& e) {
    RaiseFrameworkException(exceptionClass, e.what());
  } catch (...) {
    RaiseInManaged(std::current_exception());
  }
  if constexpr (!std::is_void_v<Result>) return Result{};
}

// Managed text as UTF-8 ("" for null), and back.
std::string TextOf(MonoString* text);
MonoString* ManagedText(const std::string& text);

// A managed byte[] (not null) as bytes, and bytes as a new byte[] of the current domain.
std::vector<std::uint8_t> BytesOf(MonoArray* bytes);
MonoArray* ManagedBytes(std::span<const std::uint8_t> bytes);

// A managed string[] (not null) as UTF-8 texts (a null entry as ""), and texts as a new string[].
std::vector<std::string> TextsOf(MonoArray* texts);
MonoArray* ManagedTexts(std::span<const std::string> texts);

}  // namespace quarle
