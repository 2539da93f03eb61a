#include "hotfix/delegate_adapters.h"

#include <mono/metadata/class.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/object.h>

#include <map>
#include <stdexcept>

#include "engine/clr/clr_error.h"
#include "engine/clr/clr_type.h"
#include "hotfix/framework_classes.h"

namespace quarle {
namespace {

struct Entry {
  std::type_index native;
};

std::map<std::string, Entry>& Registry() {
  static std::map<std::string, Entry> registry;
  return registry;
}

// Which signature each registered C++ function type stands for, for the refusal's text.
std::map<std::type_index, std::string>& NativeNames() {
  static std::map<std::type_index, std::string> names;
  return names;
}

std::string TypeText(MonoType* type) {
  switch (mono_type_get_type(type)) {
    case MONO_TYPE_VOID:
      return "System.Void";
    case MONO_TYPE_BOOLEAN:
      return "System.Boolean";
    case MONO_TYPE_I4:
      return "System.Int32";
    case MONO_TYPE_I8:
      return "System.Int64";
    case MONO_TYPE_R4:
      return "System.Single";
    case MONO_TYPE_R8:
      return "System.Double";
    case MONO_TYPE_STRING:
      return "System.String";
    case MONO_TYPE_CLASS:
    case MONO_TYPE_OBJECT:
    case MONO_TYPE_SZARRAY:
    case MONO_TYPE_ARRAY:
      return "object";
    case MONO_TYPE_GENERICINST: {
      MonoClass* type_class = mono_class_from_mono_type(type);
      if (!mono_class_is_valuetype(type_class)) return "object";
      return engine::ClrType::NameOf(type_class);
    }
    default:
      // Other value types (structs, enums, small integers) need adapters of their own.
      return engine::ClrType::NameOf(mono_class_from_mono_type(type));
  }
}

}  // namespace

engine::ClrValue detail::BoxStruct(const engine::ClrDelegate& target, const char* className,
                                   const void* data) {
  MonoClass* type = FrameworkClasses::Find(className);
  if (type == nullptr)
    throw engine::ClrError(std::string("the framework struct ") + className + " is not bound");
  MonoDomain* domain = mono_object_get_domain(target.Object().Get());
  return engine::ClrObject(mono_value_box(domain, type, const_cast<void*>(data)));
}

void DelegateAdapters::Add(const std::string& signature, std::type_index native) {
  Registry().try_emplace(signature, Entry{native});
  NativeNames().try_emplace(native, signature);
}

bool DelegateAdapters::IsRegistered(const std::string& signature) { return Registry().contains(signature); }

std::vector<std::string> DelegateAdapters::Signatures() {
  std::vector<std::string> out;
  for (const auto& [signature, entry] : Registry()) out.push_back(signature);
  return out;
}

std::string DelegateAdapters::SignatureOf(MonoObject* delegate) {
  MonoClass* type = mono_object_get_class(delegate);
  if (!mono_class_is_delegate(type))
    throw std::invalid_argument("an object of type " + engine::ClrType::NameOf(type) + " is not a delegate");
  MonoMethod* invoke = mono_get_delegate_invoke(type);
  MonoMethodSignature* signature = invoke != nullptr ? mono_method_signature(invoke) : nullptr;
  if (signature == nullptr)
    throw std::invalid_argument("the delegate type " + engine::ClrType::NameOf(type) + " has no Invoke");
  std::string text = TypeText(mono_signature_get_return_type(signature));
  text += '(';
  void* cursor = nullptr;
  bool first = true;
  while (MonoType* parameter = mono_signature_get_params(signature, &cursor)) {
    if (!first) text += ',';
    text += TypeText(parameter);
    first = false;
  }
  text += ')';
  return text;
}

void DelegateAdapters::Check(MonoObject* delegate, std::type_index expected) {
  const std::string signature = SignatureOf(delegate);
  const auto found = Registry().find(signature);
  const std::string typeName = engine::ClrType::NameOf(mono_object_get_class(delegate));
  if (found == Registry().end()) {
    throw std::invalid_argument("no delegate adapter is registered for " + signature + " (delegate type " +
                                typeName + "); the framework takes delegates of registered signatures only");
  }
  if (found->second.native != expected) {
    const auto wanted = NativeNames().find(expected);
    throw std::invalid_argument(
        "a delegate of signature " + signature + " (delegate type " + typeName + ") was handed where " +
        (wanted != NativeNames().end() ? wanted->second : std::string("another signature")) + " is expected");
  }
}

}  // namespace quarle
