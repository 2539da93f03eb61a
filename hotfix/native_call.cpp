#include "hotfix/native_call.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/exception.h>
#include <mono/metadata/image.h>
#include <mono/metadata/object.h>

#include <cstring>
#include <stdexcept>

#include "engine/clr/clr_error.h"
#include "engine/clr/clr_string.h"
#include "hotfix/framework_classes.h"

namespace quarle {
namespace {

MonoException* CorlibException(const char* name, const std::string& message, const char* nameSpace = "System") {
  return mono_exception_from_name_msg(mono_get_corlib(), nameSpace, name, message.c_str());
}

// The runtime throws it when the internal call returns.
void Raise(MonoException* exception) { mono_runtime_set_pending_exception(exception, /*overwrite=*/1); }

}  // namespace

void RaiseInManaged(std::exception_ptr error) noexcept {
  // `error` holds a managed exception caught on the way until the runtime has it.
  Raise(reinterpret_cast<MonoException*>(ManagedException(error)));
}

MonoObject* ManagedException(std::exception_ptr error) noexcept {
  if (!error) return nullptr;
  MonoException* exception = nullptr;
  try {
    std::rethrow_exception(error);
  } catch (const engine::ClrException& e) {
    exception = e.Exception() ? reinterpret_cast<MonoException*>(e.Exception().Get())
                              : CorlibException("InvalidOperationException", e.what());
  } catch (const std::invalid_argument& e) {
    exception = CorlibException("ArgumentException", e.what());
  } catch (const std::exception& e) {
    exception = CorlibException("InvalidOperationException", e.what());
  } catch (...) {
    exception = CorlibException("InvalidOperationException", "an unknown native error");
  }
  return reinterpret_cast<MonoObject*>(exception);
}

void RaiseCorlibException(const char* nameSpace, const char* name, const std::string& message) noexcept {
  Raise(CorlibException(name, message, nameSpace));
}

void RaiseFrameworkException(const char* exceptionClass, const std::string& message) noexcept {
  MonoClass* type = FrameworkClasses::Find(exceptionClass);
  // Matched by name and parameter count, not parameter type. A missing class and a missing
  // constructor both end in the fallback below.
  MonoMethod* constructor = type != nullptr ? mono_class_get_method_from_name(type, ".ctor", 1) : nullptr;
  if (constructor == nullptr) {
    Raise(CorlibException("InvalidOperationException", message));
    return;
  }
  // Only allocates; the constructor has to be invoked separately.
  MonoObject* exception = mono_object_new(mono_domain_get(), type);
  void* args[] = {engine::ClrStringFromUtf8(message)};
  MonoObject* failed = nullptr;
  // An exception thrown by the constructor lands in `failed` and is raised in place of the
  // half-built one.
  mono_runtime_invoke(constructor, exception, args, &failed);
  Raise(reinterpret_cast<MonoException*>(failed != nullptr ? failed : exception));
}

std::string TextOf(MonoString* text) { return engine::ClrStringToUtf8(text); }

MonoString* ManagedText(const std::string& text) { return engine::ClrStringFromUtf8(text); }

std::vector<std::uint8_t> BytesOf(MonoArray* bytes) {
  const auto length = static_cast<std::size_t>(mono_array_length(bytes));
  if (length == 0) return {};
  const auto* first = mono_array_addr(bytes, std::uint8_t, 0);
  return {first, first + length};
}

MonoArray* ManagedBytes(std::span<const std::uint8_t> bytes) {
  MonoArray* array = mono_array_new(mono_domain_get(), mono_get_byte_class(), bytes.size());
  // An empty span may have a null data pointer, which memcpy must not receive even for zero bytes.
  if (!bytes.empty()) std::memcpy(mono_array_addr(array, std::uint8_t, 0), bytes.data(), bytes.size());
  return array;
}

std::vector<std::string> TextsOf(MonoArray* texts) {
  std::vector<std::string> result;
  result.reserve(mono_array_length(texts));
  for (uintptr_t i = 0; i < mono_array_length(texts); ++i)
    result.push_back(TextOf(mono_array_get(texts, MonoString*, i)));
  return result;
}

MonoArray* ManagedTexts(std::span<const std::string> texts) {
  MonoArray* array = mono_array_new(mono_domain_get(), mono_get_string_class(), texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) mono_array_setref(array, i, ManagedText(texts[i]));
  return array;
}

}  // namespace quarle
