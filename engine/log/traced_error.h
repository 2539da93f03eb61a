#pragma once
// An error raised by managed code: it knows its managed type and where it was raised (the
// interpreter's stack trace), so that the log can print both with the error. Its what()
// begins with that type name ("System.Exception: deep").

#include <string>

namespace quarle::engine {

class TracedError {
 public:
  virtual ~TracedError() = default;
  // "System.InvalidOperationException" (nested types as "Outer/Inner").
  virtual const std::string& TypeName() const = 0;
  // Empty when the trace could not be read.
  virtual const std::string& StackTrace() const = 0;
};

}  // namespace quarle::engine
