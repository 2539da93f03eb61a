#include "engine/log/exception_text.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "engine/log/traced_error.h"

namespace quarle::engine {

std::string ExceptionTypeName(const std::exception& error) {
  if (const auto* traced = dynamic_cast<const TracedError*>(&error)) return traced->TypeName();
  if (dynamic_cast<const std::out_of_range*>(&error) != nullptr) return "System.ArgumentOutOfRangeException";
  if (dynamic_cast<const std::invalid_argument*>(&error) != nullptr) return "System.ArgumentException";
  if (dynamic_cast<const std::logic_error*>(&error) != nullptr) return "System.InvalidOperationException";
  if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) return "System.OutOfMemoryException";
  return "System.Exception";
}

namespace {

// A runaway recursion's trace holds thousands of frames, and a per-frame error is logged every
// frame: the log keeps the innermost ones, where the fault is.
constexpr int kMaxTraceLines = 60;

std::string Bounded(const std::string& trace) {
  std::size_t end = 0;
  for (int line = 0; line < kMaxTraceLines; ++line) {
    end = trace.find('\n', end);
    if (end == std::string::npos) return trace;
    ++end;
  }
  const auto more = std::count(trace.begin() + static_cast<std::ptrdiff_t>(end), trace.end(), '\n') + 1;
  return trace.substr(0, end) + "  … " + std::to_string(more) + " more lines";
}

}  // namespace

std::string ExceptionText(const std::exception& error) {
  const auto* traced = dynamic_cast<const TracedError*>(&error);
  // A managed error's text already begins with its type.
  std::string text = traced != nullptr ? std::string(error.what()) : ExceptionTypeName(error) + ": " + error.what();
  if (traced != nullptr && !traced->StackTrace().empty()) text += "\n" + Bounded(traced->StackTrace());
  return text;
}

std::string ExceptionText(const std::exception_ptr& error) {
  if (!error) return {};
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return ExceptionText(e);
  } catch (...) {
    return "System.Exception: (no message)";
  }
}

}  // namespace quarle::engine
