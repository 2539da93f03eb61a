#include "hotfix/delegate_adapters.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>
#include <mono/metadata/threads.h>

#include <set>
#include <stdexcept>
#include <unordered_map>

#include "engine/clr/clr_arguments.h"
#include "engine/clr/clr_domain.h"
#include "engine/clr/clr_error.h"
#include "engine/clr/clr_type.h"
#include "hotfix/generic_arguments.h"

namespace quarle {
namespace {

// The set answers lookups and spots duplicates, the vector keeps registration order. Add changes
// both together, so they hold the same texts.
struct Registry {
  std::set<std::string> known;
  std::vector<std::string> ordered;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// Declared ahead because it and GenericStructText call each other, which is how nested generic
// structs get their text.
std::string TypeText(MonoType* type);

// A generic struct with its reference arguments as "object", so one adapter serves
// KeyValuePair<int, any hot-fix class>.
std::string GenericStructText(MonoClass* type) {
  std::string name = engine::ClrType::NameOf(type);
  // Drops the argument list so that it can be written anew through TypeText, where a class
  // argument turns into "object".
  name = name.substr(0, name.find('<'));
  name += '<';
  bool first = true;
  for (MonoType* argument : GenericArguments(type)) {
    if (!first) name += ',';
    name += TypeText(argument);
    first = false;
  }
  return name + '>';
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
      // A generic class such as List<int> is a reference and loses its arguments; a generic struct
      // keeps them, since its layout depends on them.
      if (!mono_class_is_valuetype(type_class)) return "object";
      return GenericStructText(type_class);
    }
    default:
      // Other value types (structs, enums, small integers) need adapters of their own.
      return engine::ClrType::NameOf(mono_class_from_mono_type(type));
  }
}

// Both failures throw std::invalid_argument, so callers never get a null signature.
MonoMethodSignature* InvokeSignature(MonoClass* type) {
  if (!mono_class_is_delegate(type))
    throw std::invalid_argument("an object of type " + engine::ClrType::NameOf(type) + " is not a delegate");
  MonoMethod* invoke = mono_get_delegate_invoke(type);
  MonoMethodSignature* signature = invoke != nullptr ? mono_method_signature(invoke) : nullptr;
  if (signature == nullptr)
    throw std::invalid_argument("the delegate type " + engine::ClrType::NameOf(type) + " has no Invoke");
  return signature;
}

}  // namespace

engine::ClrValue detail::BoxAs(MonoClass* type, const void* data, std::size_t size) {
  // Boxing copies as many bytes as the managed type has, so a smaller native value would be read
  // past its end. A ClrEnum has 4 bytes; an enumeration over a byte has 1 and is refused here.
  const std::size_t managedSize = mono_class_value_size(type, nullptr);
  if (managedSize != size) {
    throw engine::ClrError("the managed value type " + engine::ClrType::NameOf(type) + " has " +
                           std::to_string(managedSize) + " bytes, the native one " + std::to_string(size));
  }
  return engine::ClrObject(mono_value_box(mono_domain_get(), type, const_cast<void*>(data)));
}

engine::ClrObject detail::ObjectOf(const engine::ClrValue& value) {
  return engine::ClrObject(engine::ClrArguments::Box(value));
}

engine::ClrValue detail::BoxPair(MonoClass* type, std::int32_t key, const engine::ClrObject& value) {
  MonoObject* box = mono_object_new(mono_domain_get(), type);
  void* cursor = nullptr;
  MonoClassField* fields[2] = {};
  int count = 0;
  // Counts past two instead of stopping there, so a struct with three fields ends at 3 and is
  // refused rather than half filled. The first field listed takes the key, the second the value.
  while (MonoClassField* field = mono_class_get_fields(type, &cursor)) {
    if (count < 2) fields[count] = field;
    ++count;
  }
  if (count != 2) throw engine::ClrError(engine::ClrType::NameOf(type) + " is not a key-value pair");
  // The field setter keeps the collector informed of the reference it stores.
  mono_field_set_value(box, fields[0], &key);
  // For a reference field the setter takes the object pointer itself, whereas the int key above is
  // passed by address.
  mono_field_set_value(box, fields[1], value.Get());
  return engine::ClrObject(box);
}

void detail::AttachThread(MonoDomain* domain) {
  // Threads the runtime made, and the main thread, already have a current domain.
  if (mono_domain_get() != nullptr) return;
  struct Attached {
    MonoThread* thread;
    ~Attached() { mono_thread_detach(thread); }
  };
  // Built once per thread, on the first call that gets this far; its destructor detaches the
  // thread when the thread ends. Later calls find a current domain and return early.
  thread_local Attached attached{mono_thread_attach(domain)};
}

void DelegateAdapters::Add(const std::string& signature) {
  Registry& registry = TheRegistry();
  // insert reports false for a signature already known, which keeps repeats out of the ordered
  // list.
  if (registry.known.insert(signature).second) registry.ordered.push_back(signature);
}

bool DelegateAdapters::IsRegistered(const std::string& signature) {
  return TheRegistry().known.contains(signature);
}

const std::vector<std::string>& DelegateAdapters::Signatures() { return TheRegistry().ordered; }

std::string DelegateAdapters::SignatureOfType(MonoClass* type) {
  // A delegate class's signature never changes: worked out once per class.
  static std::unordered_map<MonoClass*, std::string> known;
  // An unloaded domain's classes are freed, and a later class may get one's address.
  [[maybe_unused]] static const bool released =
      engine::ClrDomain::AtUnload([](MonoDomain*) { known.clear(); });
  if (auto found = known.find(type); found != known.end()) return found->second;
  MonoMethodSignature* signature = InvokeSignature(type);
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
  known.emplace(type, text);
  return text;
}

std::string DelegateAdapters::SignatureOf(MonoObject* delegate) {
  return SignatureOfType(mono_object_get_class(delegate));
}

void DelegateAdapters::Check(MonoObject* delegate, const std::string& expected) {
  const std::string signature = SignatureOf(delegate);
  const std::string typeName = engine::ClrType::NameOf(mono_object_get_class(delegate));
  // One lookup covers the expected signature too: if that one is unregistered, the delegate either
  // has the same text and fails here, or has another and fails here or at the comparison below.
  if (!IsRegistered(signature)) {
    throw std::invalid_argument("no delegate adapter is registered for " + signature + " (delegate type " +
                                typeName + "); the framework takes delegates of registered signatures only");
  }
  if (signature != expected) {
    throw std::invalid_argument("a delegate of signature " + signature + " (delegate type " + typeName +
                                ") was handed where " + expected + " is expected");
  }
}

MonoDomain* DelegateAdapters::DomainOf(MonoObject* delegate) { return mono_object_get_domain(delegate); }

// Fills the span in parameter order with the classes that ToManaged later boxes structs as. Slots
// beyond the last parameter become null; after a successful Check the counts agree.
void DelegateAdapters::ParameterTypes(MonoObject* delegate, std::span<MonoClass*> types) {
  MonoMethodSignature* signature = InvokeSignature(mono_object_get_class(delegate));
  void* cursor = nullptr;
  for (MonoClass*& type : types) {
    MonoType* parameter = mono_signature_get_params(signature, &cursor);
    type = parameter != nullptr ? mono_class_from_mono_type(parameter) : nullptr;
  }
}

}  // namespace quarle
