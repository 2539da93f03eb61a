/*
 * Works out how JSON holds a managed class and remembers the answer. The mapper asks JsonTypeOf
 * for the class of each value it converts; on the first request Describe sorts the class into a
 * kind and notes the element type and constructor where the kind needs them. For plain classes and
 * structs AddMembers collects the public fields and properties, which the reader looks up by key
 * with Find and the writer goes through in order.
 */
#include "hotfix/json_members.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/attrdefs.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/metadata.h>

#include <map>
#include <memory>

#include "hotfix/generic_arguments.h"
#include "hotfix/json_runtime_values.h"

namespace quarle {
namespace {

// Access is a number within the masked bits and not a set of flags, so it is compared whole. Null,
// for a property lacking that accessor, counts as not public.
bool IsPublic(MonoMethod* method) {
  return method != nullptr &&
         (mono_method_get_flags(method, nullptr) & MONO_METHOD_ATTR_ACCESS_MASK) == MONO_METHOD_ATTR_PUBLIC;
}

bool IsStatic(MonoMethod* method) {
  return (mono_method_get_flags(method, nullptr) & MONO_METHOD_ATTR_STATIC) != 0;
}

int ParamCount(MonoMethod* method) {
  return static_cast<int>(mono_signature_get_param_count(mono_method_signature(method)));
}

// Walks the class's own methods only, so a base class's constructor is not mistaken for one that
// makes this type.
MonoMethod* DefaultConstructor(MonoClass* type) {
  void* cursor = nullptr;
  while (MonoMethod* method = mono_class_get_methods(type, &cursor)) {
    if (std::string_view(mono_method_get_name(method)) == ".ctor" && ParamCount(method) == 0 &&
        IsPublic(method))
      return method;
  }
  return nullptr;
}

void AddMembers(MonoClass* type, JsonType& out) {
  // The type's own members first, then its bases'; a name already taken is not replaced.
  for (MonoClass* at = type; at != nullptr && at != mono_get_object_class(); at = mono_class_get_parent(at)) {
    void* cursor = nullptr;
    while (MonoClassField* field = mono_class_get_fields(at, &cursor)) {
      const std::uint32_t flags = mono_field_get_flags(field);
      if ((flags & MONO_FIELD_ATTR_FIELD_ACCESS_MASK) != MONO_FIELD_ATTR_PUBLIC) continue;
      if ((flags & (MONO_FIELD_ATTR_STATIC | MONO_FIELD_ATTR_LITERAL)) != 0) continue;
      if (out.Find(mono_field_get_name(field)) != nullptr) continue;
      JsonMember member;
      member.name = mono_field_get_name(field);
      member.type = mono_class_from_mono_type(mono_field_get_type(field));
      member.field = field;
      out.members.push_back(std::move(member));
    }
    // The cursor has to be null again to start a new walk.
    cursor = nullptr;
    while (MonoProperty* property = mono_class_get_properties(at, &cursor)) {
      MonoMethod* getter = mono_property_get_get_method(property);
      MonoMethod* setter = mono_property_get_set_method(property);
      // Each accessor is judged alone: a property with a public getter and a private setter stays
      // a member, but is written and not read.
      if (!IsPublic(getter)) getter = nullptr;
      if (!IsPublic(setter)) setter = nullptr;
      MonoMethod* any = getter != nullptr ? getter : setter;
      // Indexers and class-level properties are not members of a document.
      if (any == nullptr || IsStatic(any) || (getter != nullptr && ParamCount(getter) != 0) ||
          (setter != nullptr && ParamCount(setter) != 1))
        continue;
      if (out.Find(mono_property_get_name(property)) != nullptr) continue;
      JsonMember member;
      member.name = mono_property_get_name(property);
      MonoType* type =
          getter != nullptr ? mono_signature_get_return_type(mono_method_signature(getter)) : [&] {
            void* it = nullptr;
            return mono_signature_get_params(mono_method_signature(setter), &it);
          }();
      member.type = mono_class_from_mono_type(type);
      member.getter = getter;
      member.setter = setter;
      out.members.push_back(std::move(member));
    }
  }
}

std::unique_ptr<JsonType> Describe(MonoClass* type) {
  auto out = std::make_unique<JsonType>();
  out->type = type;
  if (type == nullptr || type == mono_get_object_class()) {
    out->kind = JsonKind::Any;
    return out;
  }
  out->raw = mono_class_get_type(type);
  int code = mono_type_get_type(out->raw);
  // An enum takes the type code of its underlying type, so one based on Byte is range-checked and
  // copied as a Byte.
  if (code == MONO_TYPE_VALUETYPE && mono_class_is_enum(type)) {
    out->kind = JsonKind::Enum;
    out->typeCode = mono_type_get_type(mono_class_enum_basetype(type));
    return out;
  }
  out->typeCode = code;
  // Must precede the struct case below: DateTime, Guid and Decimal are structs and would otherwise
  // be described by their members.
  if (const JsonKind runtime = JsonRuntimeValues::KindOf(type); runtime != JsonKind::Unsupported) {
    out->kind = runtime;
    return out;
  }
  switch (code) {
    case MONO_TYPE_BOOLEAN:
      out->kind = JsonKind::Boolean;
      return out;
    case MONO_TYPE_I1:
    case MONO_TYPE_U1:
    case MONO_TYPE_I2:
    case MONO_TYPE_U2:
    case MONO_TYPE_I4:
    case MONO_TYPE_U4:
    case MONO_TYPE_I8:
    case MONO_TYPE_U8:
      out->kind = JsonKind::Integer;
      return out;
    case MONO_TYPE_R4:
    case MONO_TYPE_R8:
      out->kind = JsonKind::Float;
      return out;
    case MONO_TYPE_CHAR:
      out->kind = JsonKind::Char;
      return out;
    case MONO_TYPE_STRING:
      out->kind = JsonKind::String;
      return out;
    case MONO_TYPE_SZARRAY:
      out->kind = JsonKind::Array;
      out->element = mono_class_get_element_class(type);
      return out;
    default:
      break;
  }
  const std::vector<MonoType*>& arguments = GenericArguments(type);
  // Must come before the plain-object case, which accepts generic classes too and would describe a
  // List by properties such as Capacity.
  if (IsGenericOf(type, "System.Collections.Generic.List") && arguments.size() == 1) {
    out->kind = JsonKind::List;
    out->element = mono_class_from_mono_type(arguments[0]);
    out->constructor = DefaultConstructor(type);
    return out;
  }
  if (IsGenericOf(type, "System.Collections.Generic.Dictionary") && arguments.size() == 2) {
    if (mono_type_get_type(arguments[0]) != MONO_TYPE_STRING) return out;  // keys are texts
    out->kind = JsonKind::Dictionary;
    out->element = mono_class_from_mono_type(arguments[1]);
    out->constructor = DefaultConstructor(type);
    return out;
  }
  const std::uint32_t flags = mono_class_get_flags(type);
  const bool valueType = mono_class_is_valuetype(type);
  // Abstract classes and interfaces are left out because no instance of them can be made. This
  // concerns reading; the writer goes by the class of the actual object.
  if ((code == MONO_TYPE_CLASS || code == MONO_TYPE_VALUETYPE ||
       (code == MONO_TYPE_GENERICINST && !IsGenericOf(type, "System.Nullable"))) &&
      (flags & (MONO_TYPE_ATTR_ABSTRACT | MONO_TYPE_ATTR_INTERFACE)) == 0 && !mono_class_is_delegate(type)) {
    out->kind = JsonKind::Object;
    // A class without such a constructor is still described: it can be written, and only reading
    // it fails.
    out->constructor = valueType ? nullptr : DefaultConstructor(type);
    AddMembers(type, *out);
  }
  return out;
}

}  // namespace

const JsonMember* JsonType::Find(const std::string& name) const {
  // Names match exactly, case included.
  for (const JsonMember& member : members)
    if (member.name == name) return &member;
  return nullptr;
}

const JsonType& JsonTypeOf(MonoClass* type) {
  // Describe records the classes of elements and members without describing them, so a class that
  // refers to itself causes no recursion. Each description stays at its own heap address, so
  // references handed out remain valid as the map grows.
  static std::map<MonoClass*, std::unique_ptr<JsonType>> known;
  auto found = known.find(type);
  if (found == known.end()) found = known.emplace(type, Describe(type)).first;
  return *found->second;
}

}  // namespace quarle
