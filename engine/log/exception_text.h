#pragma once
// How an error reads in the log, wherever it is caught: the type as the game's developers know
// it from .NET ("System.InvalidOperationException", never a C++ type name), the message, and
// the stack trace when the error carries one (errors from the hot-fix code do, with files and
// lines where the assembly's symbols are loaded):
//
//   System.InvalidOperationException: no save data
//     at HotFix_Quarle.Main.Update (single) [0x00012] in Main.cs:40

#include <exception>
#include <string>

namespace quarle::engine {

// The .NET name that stands for the error's kind: the managed type for an error from managed
// code, "System.ArgumentException" for an invalid argument, "System.InvalidOperationException"
// for a call at the wrong time, "System.Exception" for other failures.
std::string ExceptionTypeName(const std::exception& error);
// "<type>: <message>", then the stack trace on the lines below when there is one.
std::string ExceptionText(const std::exception& error);
// The same for an error of any kind; "" for none.
std::string ExceptionText(const std::exception_ptr& error);

}  // namespace quarle::engine
