/*
 * Turns a captured error into log text by rethrowing it to learn its dynamic type, then demangling
 * that type's name.
 */
#include "tasks/error_text.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/log/traced_error.h"

namespace quarle {

std::string TypeName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its buffer with malloc, so the deleter must be free, not delete.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::string ErrorText(const std::exception_ptr& error) {
  if (!error) return {};
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    std::string text = TypeName(typeid(e)) + ": " + e.what();
    // Errors from the hot-fix code carry the interpreter's stack trace: log it too.
    if (const auto* traced = dynamic_cast<const engine::TracedError*>(&e);
        traced && !traced->StackTrace().empty())
      text += "\n" + traced->StackTrace();
    return text;
  } catch (...) {
    // Anything not derived from std::exception lands here: a thrown int gives "int: (no message)".
    const std::type_info* type = abi::__cxa_current_exception_type();
    return (type != nullptr ? TypeName(*type) : std::string("unknown error")) + ": (no message)";
  }
}

}  // namespace quarle
