#include "hotfix/native_call.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/exception.h>
#include <mono/metadata/image.h>
#include <mono/metadata/object.h>

#include <stdexcept>

#include "engine/clr/clr_error.h"
#include "engine/clr/clr_string.h"

namespace quarle {
namespace {

MonoException* CorlibException(const char* name, const std::string& message) {
  return mono_exception_from_name_msg(mono_get_corlib(), "System", name, message.c_str());
}

}  // namespace

void RaiseInManaged(std::exception_ptr error) noexcept {
  MonoException* managed = nullptr;
  try {
    std::rethrow_exception(error);
  } catch (const engine::ClrException& e) {
    managed = e.Exception() ? reinterpret_cast<MonoException*>(e.Exception().Get())
                            : CorlibException("InvalidOperationException", e.what());
  } catch (const std::invalid_argument& e) {
    managed = CorlibException("ArgumentException", e.what());
  } catch (const std::exception& e) {
    managed = CorlibException("InvalidOperationException", e.what());
  } catch (...) {
    managed = CorlibException("InvalidOperationException", "an unknown native error");
  }
  mono_runtime_set_pending_exception(managed, /*overwrite=*/1);
}

std::string TextOf(MonoString* text) { return engine::ClrStringToUtf8(text); }

MonoString* ManagedText(const std::string& text) { return engine::ClrStringFromUtf8(text); }

}  // namespace quarle
