/*
 * Turns an exception that managed code threw into a ClrException holding its type name, message,
 * stack trace and inner exceptions as text. FromManaged reads the parts one by one through Mono's
 * invoke, and the constructor joins them into what the error shows. Each getter runs managed code
 * and may throw in turn, so a failed read gives an empty part instead of another error.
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
  // mono_runtime_invoke does no virtual dispatch, so the override has to be looked up from the
  // object's own class.
  MonoMethod* method = mono_object_get_virtual_method(exception, declared);
  MonoObject* nested = nullptr;
  MonoObject* text = mono_runtime_invoke(method, exception, nullptr, &nested);
  if (nested != nullptr || text == nullptr) return {};
  return ClrStringToUtf8(reinterpret_cast<MonoString*>(text));
}

std::string Compose(const std::string& typeName, const std::string& message) {
  return message.empty() ? typeName : typeName + ": " + message;
}

// The inner exceptions of `exception`, each after " ---> ", as Exception.ToString lays them
// out; a chain longer than any real one is cut.
std::string CausesOf(MonoObject* exception) {
  constexpr int kMaxCauses = 16;
  MonoMethod* getInner = mono_class_get_method_from_name(mono_get_exception_class(), "get_InnerException", 0);
  if (getInner == nullptr) return {};
  std::string causes;
  int depth = 0;
  for (MonoObject* outer = exception; depth < kMaxCauses; ++depth) {
    MonoObject* nested = nullptr;
    MonoObject* inner = mono_runtime_invoke(getInner, outer, nullptr, &nested);
    if (nested != nullptr || inner == nullptr) break;
    ClrObject held(inner);
    causes += " ---> " + Compose(ClrType::NameOf(mono_object_get_class(inner)), ReadText(inner, "get_Message"));
    const std::string trace = ReadText(inner, "get_StackTrace");
    if (!trace.empty()) causes += "\n" + trace;
    causes += "\n";
    outer = inner;
  }
  if (depth == 0) return {};
  // Two causes give two closing lines; the last has no line break, because the constructor adds
  // one when a stack trace follows.
  for (int i = 0; i < depth; ++i) causes += i + 1 < depth ? "   --- End of inner exception stack trace ---\n"
                                                          : "   --- End of inner exception stack trace ---";
  return causes;
}

}  // namespace

ClrException ClrException::FromManaged(MonoObject* exception) {
  ClrObject held(exception);  // reading the parts runs managed code, which may collect
  std::string typeName = ClrType::NameOf(mono_object_get_class(exception));
  // IL can throw an object that is not a System.Exception. It has none of the getters read below,
  // so the type name is all that is reported.
  if (mono_object_isinst(exception, mono_get_exception_class()) == nullptr) {
    return ClrException(std::move(typeName), {}, {}, std::move(held));
  }
  // The object may move while a getter runs, so each read takes its address from the handle again.
  std::string message = ReadText(held.Get(), "get_Message");
  std::string stackTrace = ReadText(held.Get(), "get_StackTrace");
  std::string causes = CausesOf(held.Get());
  return ClrException(std::move(typeName), std::move(message), std::move(stackTrace), std::move(held),
                      std::move(causes));
}

// Bases are built before members, and members in the order the class declares them. So Compose
// reads both strings before they are moved from, and stackTrace_ is joined before causes_ takes
// its text.
ClrException::ClrException(std::string typeName, std::string message, std::string stackTrace,
                           ClrObject exception, std::string causes)
    : ClrError(Compose(typeName, message)),
      typeName_(std::move(typeName)),
      message_(std::move(message)),
      stackTrace_(causes.empty() || stackTrace.empty() ? causes + stackTrace : causes + "\n" + stackTrace),
      causes_(std::move(causes)),
      exception_(std::move(exception)) {}

}  // namespace quarle::engine
