#include "engine/log/exception_text.h"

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

std::string ExceptionText(const std::exception& error) {
  const auto* traced = dynamic_cast<const TracedError*>(&error);
  // A managed error's text already begins with its type.
  std::string text = traced != nullptr ? std::string(error.what()) : ExceptionTypeName(error) + ": " + error.what();
  if (traced != nullptr && !traced->StackTrace().empty()) text += "\n" + traced->StackTrace();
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
