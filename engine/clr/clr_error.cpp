/*
 * Turns a managed exception object into a C++ error carrying its type name, message and stack
 * trace as text. FromManaged holds the object, reads the texts through ReadText and passes them to
 * the constructor, which has Compose build the what() text. A getter that throws costs only its
 * own text.
 */
#include "engine/clr/clr_error.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "engine/clr/clr_string.h"
#include "engine/clr/clr_type.h"

namespace quarle::engine {
namespace {

// The text of a string property of System.Exception, through its override; empty when
// reading it fails in turn.
std::string ReadText(MonoObject* exception, const char* getter) {
  MonoMethod* declared = mono_class_get_method_from_name(mono_get_exception_class(), getter, 0);
  if (declared == nullptr) return {};
  MonoMethod* method = mono_object_get_virtual_method(exception, declared);
  MonoObject* nested = nullptr;
  MonoObject* text = mono_runtime_invoke(method, exception, nullptr, &nested);
  // A null text is normal here: the stack trace of an exception that was never thrown is null.
  if (nested != nullptr || text == nullptr) return {};
  return ClrStringToUtf8(reinterpret_cast<MonoString*>(text));
}

std::string Compose(const std::string& typeName, const std::string& message) {
  return message.empty() ? typeName : typeName + ": " + message;
}

}  // namespace

ClrException ClrException::FromManaged(MonoObject* exception) {
  ClrObject held(exception);  // reading the parts runs managed code, which may collect
  std::string typeName = ClrType::NameOf(mono_object_get_class(exception));
  // Managed code can throw objects that do not derive from System.Exception; these lack the
  // getters, so only the type name is kept.
  if (mono_object_isinst(exception, mono_get_exception_class()) == nullptr) {
    return ClrException(std::move(typeName), {}, {}, std::move(held));
  }
  std::string message = ReadText(held.Get(), "get_Message");
  std::string stackTrace = ReadText(held.Get(), "get_StackTrace");
  return ClrException(std::move(typeName), std::move(message), std::move(stackTrace), std::move(held));
}

// The base is initialised before the members, so Compose reads both strings before they are moved
// from.
ClrException::ClrException(std::string typeName, std::string message, std::string stackTrace,
                           ClrObject exception)
    : ClrError(Compose(typeName, message)),
      typeName_(std::move(typeName)),
      message_(std::move(message)),
      stackTrace_(std::move(stackTrace)),
      exception_(std::move(exception)) {}

}  // namespace quarle::engine
