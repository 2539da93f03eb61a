#include "config/managed_record_reader.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/attrdefs.h>
#include <mono/metadata/image.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/object.h>

#include <array>
#include <cstring>
#include <map>
#include <memory>

#include "config/config_arrays.h"
#include "config/config_error.h"
#include "config/managed_arrays.h"
#include "engine/clr/clr_domain.h"
#include "engine/clr/clr_error.h"
#include "engine/clr/clr_string.h"
#include "engine/clr/clr_type.h"
#include "hotfix/generic_arguments.h"

namespace quarle {
namespace {

using Text = std::u16string_view;
using config_detail::ReadArray;

// Borrows the string's own UTF-16 buffer without copying, so the view holds only while the string
// lives. Callers deal with null first.
Text View(MonoString* text) {
  return {reinterpret_cast<const char16_t*>(mono_string_chars(text)),
          static_cast<std::size_t>(mono_string_length(text))};
}

// Only the first parameter's type code is compared, and `parameterType` is ignored when `count` is
// 0. A static constructor is named .cctor and so never matches. Answers null when nothing fits,
// which the callers store and ReadValue or Convert report later.
MonoMethod* ConstructorTaking(MonoClass* type, int count, int parameterType) {
  void* cursor = nullptr;
  while (MonoMethod* method = mono_class_get_methods(type, &cursor)) {
    if (std::string_view(mono_method_get_name(method)) != ".ctor") continue;
    MonoMethodSignature* signature = mono_method_signature(method);
    if (static_cast<int>(mono_signature_get_param_count(signature)) != count) continue;
    if (count == 0) return method;
    void* it = nullptr;
    if (mono_type_get_type(mono_signature_get_params(signature, &it)) == parameterType) return method;
  }
  return nullptr;
}

// SZARRAY is the one-dimensional, zero-based array, so int[,] does not count.
bool IsIntArray(MonoType* type) {
  return mono_type_get_type(type) == MONO_TYPE_SZARRAY &&
         mono_class_get_element_class(mono_class_from_mono_type(type)) == mono_get_int32_class();
}

// Taking the element test as a function lets the check nest: with IsIntArray it recognises
// List<int[]>, with IsListOfIntArrays it recognises List<List<int[]>>.
bool IsListOf(MonoClass* type, bool (*element)(MonoType*)) {
  if (!IsGenericOf(type, "System.Collections.Generic.List")) return false;
  const auto& arguments = GenericArguments(type);
  return arguments.size() == 1 && element(arguments[0]);
}

bool IsListOfIntArrays(MonoType* type) {
  return mono_type_get_type(type) == MONO_TYPE_GENERICINST &&
         IsListOf(mono_class_from_mono_type(type), IsIntArray);
}

// The flags Describe has set are tested before the table, which knows types by their short names
// only. A hot-fix struct named Int32 is found in the table but fails the corlib check and ends as
// Unknown; int[,] is not in the table and ends as OtherArray.
ConfigFieldKind KindOf(const ObjectFieldMetadata& field) {
  if (field.IsListListArray) return ConfigFieldKind::ListListArray;
  if (field.IsListArray) return ConfigFieldKind::ListArray;
  if (field.IsLang) return ConfigFieldKind::Lang;
  static const std::map<std::string, ConfigFieldKind, std::less<>> kinds = {
      {"Boolean[]", ConfigFieldKind::BooleanArray},
      {"Single[]", ConfigFieldKind::SingleArray},
      {"String[]", ConfigFieldKind::StringArray},
      {"Int16[]", ConfigFieldKind::Int16Array},
      {"Byte[]", ConfigFieldKind::ByteArray},
      {"Double[]", ConfigFieldKind::DoubleArray},
      {"Int32[]", ConfigFieldKind::Int32Array},
      {"Int64[]", ConfigFieldKind::Int64Array},
      {"Int64", ConfigFieldKind::Int64},
      {"Int16", ConfigFieldKind::Int16},
      {"Int32", ConfigFieldKind::Int32},
      {"Byte", ConfigFieldKind::Byte},
      {"Double", ConfigFieldKind::Double},
      {"Single", ConfigFieldKind::Single},
      {"Boolean", ConfigFieldKind::Boolean},
      {"DateTime", ConfigFieldKind::DateTime},
      {"String", ConfigFieldKind::String},
  };
  const auto found = kinds.find(field.TypeName);
  if (found != kinds.end()) {
    // Only corlib's types of these names are read (a hot-fix class named String is not text).
    if (mono_class_get_image(field.type) == mono_get_corlib() ||
        (field.IsArray &&
         mono_class_get_image(mono_class_get_element_class(field.type)) == mono_get_corlib()))
      return found->second;
  }
  return field.IsArray ? ConfigFieldKind::OtherArray : ConfigFieldKind::Unknown;
}

ObjectFieldMetadata Describe(MonoClassField* field) {
  ObjectFieldMetadata out;
  out.FieldInfo = field;
  out.name = mono_field_get_name(field);
  out.isStatic = (mono_field_get_flags(field) & MONO_FIELD_ATTR_STATIC) != 0;
  MonoType* type = mono_field_get_type(field);
  out.type = mono_class_from_mono_type(type);
  // Arrays of several dimensions count here too, so that KindOf can answer OtherArray for them.
  out.IsArray = mono_type_get_type(type) == MONO_TYPE_SZARRAY || mono_type_get_type(type) == MONO_TYPE_ARRAY;
  out.IsListArray = IsListOfIntArrays(type);
  out.IsListListArray =
      mono_type_get_type(type) == MONO_TYPE_GENERICINST && IsListOf(out.type, IsListOfIntArrays);
  out.TypeName = mono_class_get_name(out.type);
  // Matched by short name, so a Lang class of any namespace counts. The comparison has to come
  // before TypeName is replaced on the next line.
  out.IsLang = out.TypeName == "Lang";
  if (out.IsLang) out.TypeName = engine::ClrType::NameOf(out.type);
  // KindOf reads the flags and TypeName set above, so it must run after them; the constructor
  // lookup in turn needs the kind.
  out.kind = KindOf(out);
  if (out.kind == ConfigFieldKind::Lang) out.constructor = ConstructorTaking(out.type, 1, MONO_TYPE_STRING);
  return out;
}

// Decides which fields take a column. Non-public fields take none, nor do constants, which have no
// storage to write to.
bool IsRowField(MonoClassField* field, bool ownClass) {
  const std::uint32_t flags = mono_field_get_flags(field);
  if ((flags & MONO_FIELD_ATTR_FIELD_ACCESS_MASK) != MONO_FIELD_ATTR_PUBLIC) return false;
  if ((flags & MONO_FIELD_ATTR_LITERAL) != 0) return false;
  // The field enumeration gives a base class's instance fields, not its class-level ones.
  return ownClass || (flags & MONO_FIELD_ATTR_STATIC) == 0;
}

// Column order is the class's own fields first, then each base's going up: with `b` declared in a
// class derived from one declaring `a`, the row is b, a. A struct keeps a null constructor, since
// its zeroed memory is already a valid value.
std::unique_ptr<ObjectMetadata> Build(MonoClass* type) {
  auto out = std::make_unique<ObjectMetadata>();
  out->typeName = engine::ClrType::NameOf(type);
  if (!mono_class_is_valuetype(type)) out->constructor = ConstructorTaking(type, 0, 0);
  // A struct's base is System.ValueType, which has no fields of a row.
  MonoClass* last = mono_class_is_valuetype(type) ? type : mono_get_object_class();
  // `last` is itself visited before the walk ends; an interface, which has no parent, ends it
  // through null.
  for (MonoClass* at = type; at != nullptr; at = at == last ? nullptr : mono_class_get_parent(at)) {
    void* cursor = nullptr;
    while (MonoClassField* field = mono_class_get_fields(at, &cursor)) {
      if (!IsRowField(field, at == type)) continue;
      out->FieldInfo.push_back(Describe(field));
      out->hasStatics = out->hasStatics || out->FieldInfo.back().isStatic;
    }
  }
  return out;
}

// Passing &exception makes the runtime hand a managed exception back here, where it can be thrown
// as a C++ one.
MonoObject* Invoke(MonoMethod* method, void* self, void** args) {
  MonoObject* exception = nullptr;
  MonoObject* result = mono_runtime_invoke(method, self, args, &exception);
  if (exception != nullptr) throw engine::ClrException::FromManaged(exception);
  return result;
}

// Calls the managed DateTime.Parse(string), found once by its single parameter. That overload
// reads by the thread's current culture, not by the NumberCulture given to Convert.
MonoObject* DateTimeOf(MonoString* text) {
  static MonoMethod* parse = [] {
    MonoClass* dateTime = mono_class_from_name(mono_get_corlib(), "System", "DateTime");
    void* cursor = nullptr;
    while (MonoMethod* method = mono_class_get_methods(dateTime, &cursor)) {
      if (std::string_view(mono_method_get_name(method)) != "Parse") continue;
      if (mono_signature_get_param_count(mono_method_signature(method)) == 1) return method;
    }
    return static_cast<MonoMethod*>(nullptr);
  }();
  void* args[] = {text};
  try {
    return Invoke(parse, nullptr, args);
  } catch (const engine::ClrException& e) {
    // Turned into ConfigValueError because that is the type ReadValue catches to add the record,
    // row and field.
    throw ConfigValueError("\"" + engine::ClrStringToUtf8(text) + "\" is not a DateTime (" + e.Message() +
                           ")");
  }
}

// The value of one field: written into `slot` (value types) or answered (references).
MonoObject* Convert(const ObjectFieldMetadata& field, MonoString* text, bool withLang,
                    const NumberCulture& culture, std::array<std::uint8_t, 16>& slot) {
  // Copies the value's bytes to the start of `slot` and answers null, so a case can return it
  // directly. An Int16 fills two bytes; the rest may still hold an earlier field's bytes, which go
  // unread because the runtime copies only the field's own size.
  const auto store = [&](auto value) {
    static_assert(sizeof value <= 16);
    std::memcpy(slot.data(), &value, sizeof value);
    return static_cast<MonoObject*>(nullptr);
  };
  // Rests on the order of the enum: the kinds up to DateTime must be exactly those that cannot
  // take a null text.
  const bool number = field.kind <= ConfigFieldKind::DateTime;
  if (text == nullptr && number)
    throw ConfigValueError("no text where " + WithArticle(field.TypeName) + " is due");
  // For arrays and lists a null text therefore reads like an empty one, while String and Lang use
  // `text` itself and still see the null.
  const Text view = text != nullptr ? View(text) : Text();
  switch (field.kind) {
    case ConfigFieldKind::Int64:
      return store(ConfigParse::Integer<std::int64_t>(view, culture));
    case ConfigFieldKind::Int16:
      return store(ConfigParse::Integer<std::int16_t>(view, culture));
    case ConfigFieldKind::Int32:
      return store(ConfigParse::Integer<std::int32_t>(view, culture));
    case ConfigFieldKind::Byte:
      return store(ConfigParse::Integer<std::uint8_t>(view, culture));
    case ConfigFieldKind::Double:
      return store(ConfigParse::Double(view, culture));
    case ConfigFieldKind::Single:
      return store(ConfigParse::Single(view, culture));
    case ConfigFieldKind::Boolean:
      return store(static_cast<MonoBoolean>(ConfigParse::Boolean(view) ? 1 : 0));
    case ConfigFieldKind::DateTime: {
      MonoObject* boxed = DateTimeOf(text);
      // The parsed date arrives boxed, so its bytes are copied out from behind the object header,
      // with the size asked of the runtime.
      std::memcpy(slot.data(), mono_object_unbox(boxed),
                  mono_class_value_size(mono_object_get_class(boxed), nullptr));
      return nullptr;
    }
    case ConfigFieldKind::String:
      // The record shares the row's string object; managed strings are immutable, so no copy is
      // needed.
      return reinterpret_cast<MonoObject*>(text);
    // In the array cases the element class and the ReadArray type must stay paired, since
    // ManagedArrays::Of copies raw elements of the native width. With the fixed separator, "1;2;3"
    // in an Int32[] field gives three elements.
    case ConfigFieldKind::BooleanArray:
      return reinterpret_cast<MonoObject*>(
          ManagedArrays::Of(mono_get_boolean_class(), ReadArray<bool>(view, u';', culture)));
    case ConfigFieldKind::SingleArray:
      return reinterpret_cast<MonoObject*>(
          ManagedArrays::Of(mono_get_single_class(), ReadArray<float>(view, u';', culture)));
    case ConfigFieldKind::Int16Array:
      return reinterpret_cast<MonoObject*>(
          ManagedArrays::Of(mono_get_int16_class(), ReadArray<std::int16_t>(view, u';', culture)));
    case ConfigFieldKind::ByteArray:
      return reinterpret_cast<MonoObject*>(
          ManagedArrays::Of(mono_get_byte_class(), ReadArray<std::uint8_t>(view, u';', culture)));
    case ConfigFieldKind::DoubleArray:
      return reinterpret_cast<MonoObject*>(
          ManagedArrays::Of(mono_get_double_class(), ReadArray<double>(view, u';', culture)));
    case ConfigFieldKind::Int32Array:
      return reinterpret_cast<MonoObject*>(
          ManagedArrays::Of(mono_get_int32_class(), ReadArray<std::int32_t>(view, u';', culture)));
    case ConfigFieldKind::Int64Array:
      return reinterpret_cast<MonoObject*>(
          ManagedArrays::Of(mono_get_int64_class(), ReadArray<std::int64_t>(view, u';', culture)));
    case ConfigFieldKind::StringArray:
      return reinterpret_cast<MonoObject*>(
          ManagedArrays::Of(mono_get_string_class(), ReadArray<std::u16string>(view, u';', culture)));
    case ConfigFieldKind::ListArray:
      return ManagedArrays::ListArrayOf(config_detail::ReadListArray(view, culture));
    case ConfigFieldKind::ListListArray:
      return ManagedArrays::ListListArrayOf(config_detail::ReadListListArray(view, culture));
    case ConfigFieldKind::Lang: {
      // Comes before the constructor check, so a Lang class without a fitting constructor fails
      // only when Lang objects are wanted.
      if (!withLang) return nullptr;
      if (field.constructor == nullptr)
        throw ConfigValueError(field.TypeName + " has no constructor taking the text");
      MonoObject* lang = mono_object_new(mono_domain_get(), field.type);
      void* args[] = {text};
      try {
        Invoke(field.constructor, lang, args);
      } catch (const engine::ClrException& e) {
        throw ConfigValueError(field.TypeName + "(\"" + engine::ClrStringToUtf8(text) +
                               "\") failed: " + e.what());
      }
      return lang;
    }
    // ReadValue skips both kinds before converting; the cases keep the switch complete.
    case ConfigFieldKind::OtherArray:
    case ConfigFieldKind::Unknown:
      return nullptr;
  }
  return nullptr;
}

// Must agree with Convert: true means the value is its return value, false means it lies in
// `slot`. This too rests on the enum's order, so a new value kind has to come before BooleanArray.
bool IsReference(const ObjectFieldMetadata& field) {
  return field.kind == ConfigFieldKind::String || field.kind >= ConfigFieldKind::BooleanArray;
}

// Used for error messages only, where a null entry is shown as the word null.
std::vector<std::string> RowTexts(MonoArray* args) {
  std::vector<std::string> row;
  for (uintptr_t i = 0; i < mono_array_length(args); ++i) {
    MonoString* text = mono_array_get(args, MonoString*, i);
    row.push_back(text != nullptr ? engine::ClrStringToUtf8(text) : "null");
  }
  return row;
}

}  // namespace

const ObjectMetadata& ManagedRecordReader::MetadataOf(MonoClass* type) {
  // An unloaded domain's classes are freed, and a later class may get one's address.
  static std::map<MonoClass*, std::unique_ptr<ObjectMetadata>> object_metadata;
  [[maybe_unused]] static const bool released =
      engine::ClrDomain::AtUnload([](MonoDomain*) { object_metadata.clear(); });
  auto found = object_metadata.find(type);
  if (found == object_metadata.end()) found = object_metadata.emplace(type, Build(type)).first;
  return *found->second;
}

MonoObject* ManagedRecordReader::ReadValue(MonoClass* type, MonoArray* args, bool withLang,
                                           const NumberCulture& culture) {
  const ObjectMetadata& metadata = MetadataOf(type);
  if (args == nullptr) throw ConfigError(metadata.typeName + ": no row");
  const std::size_t texts = mono_array_length(args);
  // Fields of kinds that are not read still count and need a column; surplus texts are ignored.
  // With three fields and two texts, the error names FieldInfo[2], the third.
  if (texts < metadata.FieldInfo.size()) {
    const ObjectFieldMetadata& missing = metadata.FieldInfo[texts];
    throw ConfigError::TooFew(metadata.typeName, RowTexts(args), metadata.FieldInfo.size(), texts,
                              missing.name, missing.TypeName);
  }
  // Checked before anything is allocated: the runtime cannot instantiate an abstract class or
  // interface, and a class needs the constructor invoked below. Structs are exempt.
  const std::uint32_t flags = mono_class_get_flags(type);
  if ((flags & (MONO_TYPE_ATTR_ABSTRACT | MONO_TYPE_ATTR_INTERFACE)) != 0 ||
      (!mono_class_is_valuetype(type) && metadata.constructor == nullptr))
    throw ConfigError(metadata.typeName + " cannot be made: it has no parameterless constructor");

  MonoDomain* domain = mono_domain_get();
  MonoObject* record = mono_object_new(domain, type);
  if (record == nullptr)
    throw ConfigError(metadata.typeName + " cannot be made: its class does not initialise");
  // Runs before any column is written, so the row's values replace those the constructor sets, and
  // a skipped field keeps what the constructor gave it.
  if (metadata.constructor != nullptr) Invoke(metadata.constructor, record, nullptr);
  // Class-level values are kept until the whole row has read: a failing row changes nothing.
  MonoArray* staged = metadata.hasStatics
                          ? mono_array_new(domain, mono_get_object_class(), metadata.FieldInfo.size())
                          : nullptr;
  // Raw bytes can wait in native memory, but references go to the managed `staged` array, because
  // the collector does not look inside a vector's heap block. Both are indexed by field position,
  // leaving the entries of instance fields unused.
  std::vector<std::array<std::uint8_t, 16>> stagedValues(metadata.hasStatics ? metadata.FieldInfo.size() : 0);
  std::array<std::uint8_t, 16> slot{};
  for (std::size_t i = 0; i < metadata.FieldInfo.size(); ++i) {
    const ObjectFieldMetadata& field = metadata.FieldInfo[i];
    // The index is both field and column, so a skipped field still uses up its text: for fields
    // id, extra (Unknown) and name, the row "7", "x", "Sword" sets id to 7 and name to Sword.
    if (field.kind == ConfigFieldKind::Unknown || field.kind == ConfigFieldKind::OtherArray) continue;
    MonoString* text = mono_array_get(args, MonoString*, i);
    MonoObject* value = nullptr;
    try {
      value = Convert(field, text, withLang, culture, slot);
    } catch (const ConfigValueError& e) {
      // Only unreadable texts are wrapped here; other exceptions pass through unchanged.
      throw ConfigError::Field(metadata.typeName, RowTexts(args), i, field.name, field.TypeName, e.what());
    }
    if (field.isStatic) {
      if (IsReference(field))
        mono_array_setref(staged, i, value);
      else
        stagedValues[i] = slot;
      continue;
    }
    // The runtime expects a reference as the object pointer itself and a value type as the address
    // of its bytes. A struct record is boxed, so the same call serves it.
    mono_field_set_value(record, field.FieldInfo,
                         IsReference(field) ? static_cast<void*>(value) : slot.data());
  }
  if (metadata.hasStatics) {
    // Static storage belongs to a class within a domain. One vtable is enough because IsRowField
    // drops the static fields of base classes, leaving only those of `type`.
    MonoVTable* vtable = mono_class_vtable(domain, type);
    for (std::size_t i = 0; i < metadata.FieldInfo.size(); ++i) {
      const ObjectFieldMetadata& field = metadata.FieldInfo[i];
      // The same kinds are skipped as in the first loop; their staged entries were never filled,
      // and writing them would overwrite the fields with null or zeros.
      if (!field.isStatic || field.kind == ConfigFieldKind::Unknown ||
          field.kind == ConfigFieldKind::OtherArray)
        continue;
      mono_field_static_set_value(vtable, field.FieldInfo,
                                  IsReference(field)
                                      ? static_cast<void*>(mono_array_get(staged, MonoObject*, i))
                                      : stagedValues[i].data());
    }
  }
  // For a struct type this is the boxed value.
  return record;
}

}  // namespace quarle
