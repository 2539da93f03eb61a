/*
 * Makes managed objects that stand for native ones. Bind looks up the needed classes in the
 * framework assembly and stores them with their domain in one static record that the other methods
 * read. It has to run first: without it Wrap (for a non-null object) and NewTextAsset throw, while
 * Find gives null. Wrap picks a class from the object's native type and writes the instance id
 * into a new object, whereas NewTextAsset runs a managed constructor.
 */
#include "hotfix/framework_classes.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <map>

#include "engine/clr/clr_error.h"
#include "engine/clr/clr_runtime.h"
#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "hotfix/managed_component_types.h"
#include "hotfix/native_call.h"

namespace quarle {
namespace {

struct Binding {
  MonoDomain* domain = nullptr;
  MonoImage* image = nullptr;
  MonoClassField* instanceId = nullptr;
  MonoClass* gameObject = nullptr;
  MonoClass* component = nullptr;
  MonoClass* textAsset = nullptr;
  MonoMethod* textAssetCtor = nullptr;
  std::map<std::string, MonoClass*> classes;
};

Binding& Bound() {
  static Binding binding;
  return binding;
}

MonoClass* Require(MonoImage* image, const char* name) {
  MonoClass* found = mono_class_from_name(image, "", name);
  if (found == nullptr) throw engine::ClrError(std::string("Quarle.Framework.dll has no class ") + name);
  return found;
}

}  // namespace

void FrameworkClasses::Bind(const engine::ClrDomain& domain, const engine::ClrAssembly& framework) {
  // Filled as a local and stored at the end, so a throw midway leaves the earlier binding whole.
  // Storing it also empties the class cache, whose pointers belong to the earlier assembly.
  Binding binding;
  binding.image = framework.Image();
  binding.domain = domain.Raw();
  MonoClass* object = Require(binding.image, "Object");
  binding.instanceId = mono_class_get_field_from_name(object, "m_InstanceID");
  binding.gameObject = Require(binding.image, "GameObject");
  binding.component = Require(binding.image, "Component");
  binding.textAsset = Require(binding.image, "TextAsset");
  binding.textAssetCtor = mono_class_get_method_from_name(binding.textAsset, ".ctor", 2);
  if (binding.instanceId == nullptr || binding.textAssetCtor == nullptr)
    throw engine::ClrError("Quarle.Framework.dll does not match this host (Object.m_InstanceID, TextAsset)");
  Bound() = std::move(binding);
}

bool FrameworkClasses::IsBound() { return Bound().image != nullptr; }

MonoClass* FrameworkClasses::Find(const std::string& name) {
  Binding& binding = Bound();
  if (binding.image == nullptr) return nullptr;
  auto found = binding.classes.find(name);
  if (found != binding.classes.end()) return found->second;
  MonoClass* type = mono_class_from_name(binding.image, "", name.c_str());
  // A missing class is cached as null too, so each name is searched for once per binding.
  binding.classes.emplace(name, type);
  return type;
}

MonoObject* FrameworkClasses::Wrap(engine::Object* object, MonoClass* requested) {
  if (object == nullptr) return nullptr;
  Binding& binding = Bound();
  if (binding.image == nullptr)
    throw engine::ClrError("the framework classes are not bound to a hot-fix domain");
  MonoClass* type = nullptr;
  if (dynamic_cast<engine::GameObject*>(object) != nullptr) {
    type = binding.gameObject;
  } else if (auto* component = dynamic_cast<engine::Component*>(object)) {
    type = Find(ManagedComponentTypes::ManagedClassOf(*component));
    if (type == nullptr) type = binding.component;
    // The requested class wins when the component's own class does not derive from it, since the
    // caller expects an object of that class.
    if (requested != nullptr && type != requested && !mono_class_is_subclass_of(type, requested, false))
      type = requested;
  } else if (auto* asset = dynamic_cast<engine::Asset*>(object)) {
    // Asset classes carry the engine's type names (an object template is a GameObject).
    type = Find(asset->TypeName());
    // Object is sure to be found, as Bind fails without it.
    if (type == nullptr) type = Find("Object");
  } else {
    throw engine::ClrError("no framework class wraps the object " + object->name());
  }
  engine::ClrRuntime::EnterDomain(binding.domain);
  // mono_object_new runs no constructor, so the id is written into the field directly; Mono takes
  // a value field's new content by address.
  MonoObject* wrapper = mono_object_new(binding.domain, type);
  std::int32_t id = object->GetInstanceID();
  mono_field_set_value(wrapper, binding.instanceId, &id);
  return wrapper;
}

MonoObject* FrameworkClasses::NewTextAsset(const std::string& name, std::span<const std::uint8_t> bytes) {
  Binding& binding = Bound();
  if (binding.image == nullptr)
    throw engine::ClrError("the framework classes are not bound to a hot-fix domain");
  engine::ClrRuntime::EnterDomain(binding.domain);
  MonoArray* data = ManagedBytes(bytes);
  MonoObject* asset = mono_object_new(binding.domain, binding.textAsset);
  // The order follows the two-parameter constructor that Bind picked. Passing the length keeps a
  // name with a zero byte inside whole.
  void* args[] = {mono_string_new_len(binding.domain, name.data(), static_cast<unsigned>(name.size())), data};
  MonoObject* exception = nullptr;
  mono_runtime_invoke(binding.textAssetCtor, asset, args, &exception);
  if (exception != nullptr) throw engine::ClrException::FromManaged(exception);
  return asset;
}

}  // namespace quarle
