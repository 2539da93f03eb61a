// Errors as the log shows them: .NET type names, and the stack trace of managed errors, kept
// to its innermost frames.

#include "engine/log/exception_text.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/log/traced_error.h"

namespace quarle::engine {
namespace {

// An error that is both a std::runtime_error and a TracedError, so the formatter can get a type
// name and a trace from it. Its what() already begins with the type name, and the expected text
// has that name just once.
class ManagedFailure : public std::runtime_error, public TracedError {
 public:
  explicit ManagedFailure(std::string trace)
      : std::runtime_error("System.StackOverflowException: Operation caused a stack overflow."),
        trace_(std::move(trace)) {}
  const std::string& TypeName() const override { return type_; }
  const std::string& StackTrace() const override { return trace_; }

 private:
  std::string type_ = "System.StackOverflowException";
  std::string trace_;
};

// Newlines go between frames and not after the last, so the trace can be joined to other text
// exactly; a count of 0 gives an empty string.
std::string Frames(int count) {
  std::string trace;
  for (int i = 0; i < count; ++i) {
    if (i > 0) trace += '\n';
    trace += "  at HotFix_Quarle.Main.Recurse (int) in Main.cs:";
    trace += std::to_string(i);
  }
  return trace;
}

TEST(ExceptionTextTest, NamesErrorsAsDotNetDoesAndKeepsTracesToTheirInnermostFrames) {
  const std::string head = "System.StackOverflowException: Operation caused a stack overflow.";
  // Numbering starts at 0, so these 60 lines are also the first 60 of Frames(5000): the long case
  // expects them, then 5000 - 60 = 4940 more lines.
  const std::string sixty = Frames(60);
  // std::invalid_argument and std::out_of_range derive from std::logic_error, so their rows fail
  // if the base type is matched first.
  const struct {
    std::exception_ptr error;
    std::string text;
  } cases[] = {
      {std::make_exception_ptr(std::runtime_error("Routine is dead!")), "System.Exception: Routine is dead!"},
      {std::make_exception_ptr(std::logic_error("not loaded")), "System.InvalidOperationException: not loaded"},
      {std::make_exception_ptr(std::invalid_argument("x")), "System.ArgumentException: x"},
      {std::make_exception_ptr(std::out_of_range("9")), "System.ArgumentOutOfRangeException: 9"},
      {std::make_exception_ptr(42), "System.Exception: (no message)"},
      {std::make_exception_ptr(ManagedFailure("")), head},
      {std::make_exception_ptr(ManagedFailure(sixty)), head + "\n" + sixty},
      // A runaway recursion's trace every frame would flood the log.
      {std::make_exception_ptr(ManagedFailure(Frames(5000))), head + "\n" + sixty + "\n  … 4940 more lines"},
      {nullptr, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ExceptionText(c.error), c.text);
}

}  // namespace
}  // namespace quarle::engine
