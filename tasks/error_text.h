#pragma once
// Texts of errors as the task library reports them.

#include <exception>
#include <string>
#include <typeinfo>

namespace quarle {

// The readable (demangled) name of a type.
std::string TypeName(const std::type_info& type);
// "<type>: <message>" with the type's .NET name, e.g. "System.Exception: Routine is dead!",
// followed on the next lines by the stack trace of an error that carries one.
std::string ErrorText(const std::exception_ptr& error);

}  // namespace quarle
