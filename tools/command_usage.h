#pragma once
// What the subcommands of the quarle executable share on their command line.
//
//   if (i + 1 >= argc) return UsageError("pack", arg + " needs a value", kHelp);

#include <string>

namespace quarle::tools {

// Prints "quarle COMMAND: MESSAGE", a blank line and the command's help text to stderr, and
// returns 2, the exit status of a usage error.
int UsageError(const char* command, const std::string& message, const char* help);

}  // namespace quarle::tools
