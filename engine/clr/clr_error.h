#pragma once
// Errors of the CLI host. ClrError is a host-side failure (a bad image, an argument that
// does not fit a parameter, an option given too late); ClrException is an exception that
// managed code threw and the host caught at the boundary. Both end at the caller: nothing
// managed ever unwinds through C++ frames, and the runtime stays usable afterwards.

#include <stdexcept>
#include <string>

#include "engine/clr/clr_object.h"
#include "engine/log/traced_error.h"

namespace quarle::engine {

class ClrError : public std::runtime_error {
 public:
  explicit ClrError(const std::string& message) : std::runtime_error(message) {}
};

class ClrException : public ClrError, public TracedError {
 public:
  // Reads type name, message and stack trace from a managed exception object. Reading them
  // runs managed code; should that fail too, the parts that could be read are kept.
  static ClrException FromManaged(MonoObject* exception);

  ClrException(std::string typeName, std::string message, std::string stackTrace, ClrObject exception,
               std::string causes = {});

  // "System.InvalidOperationException" (nested types as "Outer/Inner").
  const std::string& TypeName() const override { return typeName_; }
  // The exception's Message.
  const std::string& Message() const { return message_; }
  // The managed stack trace; carries file names and lines when the assembly has symbols. An
  // exception that wraps others (a failed type initialiser, a call through reflection) has
  // their Causes() first, as the runtime prints an exception.
  const std::string& StackTrace() const override { return stackTrace_; }
  // The inner exceptions, innermost last, each " ---> Type: Message" and its stack trace on
  // the lines below, then "   --- End of inner exception stack trace ---"; empty without one.
  const std::string& Causes() const { return causes_; }
  // The exception object itself, held alive for as long as this error is.
  const ClrObject& Exception() const { return exception_; }

 private:
  std::string typeName_;
  std::string message_;
  std::string stackTrace_;
  std::string causes_;
  ClrObject exception_;
};

}  // namespace quarle::engine
