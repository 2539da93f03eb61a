#pragma once
// An error that knows where it was raised — a managed exception carries the interpreter's
// stack trace — so that the log can print the trace with the error.

#include <string>

namespace quarle::engine {

class TracedError {
 public:
  virtual ~TracedError() = default;
  // Empty when the trace could not be read.
  virtual const std::string& StackTrace() const = 0;
};

}  // namespace quarle::engine
