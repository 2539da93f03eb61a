/*
 * Reports a subcommand's bad arguments, so the caller can print and return in one statement.
 */
#include "tools/command_usage.h"

#include <cstdio>

namespace quarle::tools {

int UsageError(const char* command, const std::string& message, const char* help) {
  std::fprintf(stderr, "quarle %s: %s\n\n%s", command, message.c_str(), help);
  return 2;
}

}  // namespace quarle::tools
