/*
 * Demangles type names through the C++ ABI and leaves the formatting of errors to the engine.
 */
#include "tasks/error_text.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/log/exception_text.h"

namespace quarle {

std::string TypeName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its buffer with malloc, so std::free must release it, not delete.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  // If demangling fails, the caller gets the raw mangled name.
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::string ErrorText(const std::exception_ptr& error) { return engine::ExceptionText(error); }

}  // namespace quarle
