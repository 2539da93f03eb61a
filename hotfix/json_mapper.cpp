// Reading: a parsed document into managed objects.
#include "hotfix/json_mapper.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/clr/clr_error.h"
#include "engine/clr/clr_string.h"
#include "engine/clr/clr_type.h"
#include "hotfix/json_members.h"
#include "hotfix/json_path.h"
#include "hotfix/json_runtime_values.h"

namespace quarle {
namespace {

using nlohmann::json;

MonoClass* CorlibGeneric(const char* name) {
  // Mono's type-name parser writes into the text it is given, so it gets a writable copy and not
  // the literal.
  std::string copy = name;
  MonoType* type = mono_reflection_type_from_name(copy.data(), mono_get_corlib());
  return type != nullptr ? mono_class_from_mono_type(type) : nullptr;
}

// A managed exception comes back through the last argument of mono_runtime_invoke. It becomes a
// path failure here, so a throwing constructor, Add or setter is reported with its place in the
// document.
MonoObject* Invoke(MonoMethod* method, void* self, void** args, const JsonPath& path) {
  MonoObject* exception = nullptr;
  MonoObject* result = mono_runtime_invoke(method, self, args, &exception);
  if (exception != nullptr)
    path.Fail(std::string(mono_method_get_name(method)) +
              " failed: " + engine::ClrException::FromManaged(exception).Message());
  return result;
}

const char* KindOf(const json& node) {
  switch (node.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "a boolean";
    case json::value_t::string:
      return "a text";
    case json::value_t::array:
      return "an array";
    case json::value_t::object:
      return "an object";
    case json::value_t::number_float:
      return "a fraction";
    default:
      return "a whole number";
  }
}

// Walks the document and the managed type side by side. Read picks the conversion from the
// JsonType of the wanted class, and the container methods call Read again for what they hold. One
// JsonPath goes by reference through the whole walk: a step is pushed before the nested Read and
// popped after it, so a failure at depth names its place.
class Reader {
 public:
  explicit Reader(MonoDomain* domain) : domain_(domain) {}

  // `node` as a value of `type`: the object itself for references, a box for value types.
  MonoObject* Read(const json& node, MonoClass* type, JsonPath& path) {
    const JsonType& info = JsonTypeOf(type);
    // A value type has no null, and the containers unbox what Read returns for one without testing
    // it, so null fails here: for an Int32 it gives "null where System.Int32 is due".
    // System.Nullable is a value type too and refuses null likewise.
    if (node.is_null()) {
      if (info.kind != JsonKind::Any && mono_class_is_valuetype(type)) Mismatch(node, type, path);
      return nullptr;
    }
    switch (info.kind) {
      case JsonKind::Boolean: {
        if (!node.is_boolean()) Mismatch(node, type, path);
        // mono_value_box copies as many bytes as the class is wide, so the local must have the
        // managed layout, here the one-byte MonoBoolean.
        MonoBoolean value = node.get<bool>() ? 1 : 0;
        return mono_value_box(domain_, type, &value);
      }
      case JsonKind::Integer:
      case JsonKind::Enum:
        return Integer(node, type, info.typeCode, path);
      case JsonKind::Float: {
        if (!node.is_number()) Mismatch(node, type, path);
        const double value = node.get<double>();
        if (info.typeCode == MONO_TYPE_R8) return mono_value_box(domain_, type, const_cast<double*>(&value));
        const float single = static_cast<float>(value);
        // The cast turns a double beyond the Single range, such as 1e39, into infinity. Mere loss
        // of precision, as with 0.1, is accepted.
        if (std::isinf(single)) path.Fail(std::to_string(value) + " is out of range for System.Single");
        return mono_value_box(domain_, type, const_cast<float*>(&single));
      }
      case JsonKind::Char: {
        // A node that is no text becomes an empty string, so one length test refuses both cases.
        // Length counts UTF-16 units: a character that needs a surrogate pair has two and is
        // refused.
        const std::u16string text =
            node.is_string() ? engine::Utf8ToUtf16(node.get_ref<const std::string&>()) : u"";
        if (text.size() != 1) Mismatch(node, type, path, "one character");
        return mono_value_box(domain_, type, const_cast<char16_t*>(text.data()));
      }
      case JsonKind::String:
        if (!node.is_string()) Mismatch(node, type, path);
        return reinterpret_cast<MonoObject*>(engine::ClrStringFromUtf8(node.get_ref<const std::string&>()));
      case JsonKind::Array:
        if (!node.is_array()) Mismatch(node, type, path);
        return reinterpret_cast<MonoObject*>(Array(node, info.element, path));
      case JsonKind::List:
        if (!node.is_array()) Mismatch(node, type, path);
        return List(node, info, path);
      case JsonKind::Dictionary:
        if (!node.is_object()) Mismatch(node, type, path);
        return Dictionary(node, info, path);
      case JsonKind::Any:
        return Any(node, path);
      case JsonKind::DateTime:
      case JsonKind::Guid:
        if (!node.is_string()) Mismatch(node, type, path);
        return JsonRuntimeValues::Parse(node.get_ref<const std::string&>(), info.kind, type, path);
      case JsonKind::Decimal:
        if (!node.is_number()) Mismatch(node, type, path);
        // The number's shortest text: "19.99" for 19.99, so that the decimal is 19.99 exactly.
        return JsonRuntimeValues::Parse(node.dump(), info.kind, type, path);
      case JsonKind::Object:
        if (!node.is_object()) Mismatch(node, type, path);
        return Object(node, info, path);
      case JsonKind::Unsupported:
        break;
    }
    path.Fail(engine::ClrType::NameOf(type) + " cannot be read from JSON");
  }

 private:
  [[noreturn]] static void Mismatch(const json& node, MonoClass* type, const JsonPath& path,
                                    const std::string& wanted = {}) {
    path.Fail(std::string(KindOf(node)) + " where " +
              (wanted.empty() ? engine::ClrType::NameOf(type) : wanted) + " is due");
  }

  // For an enum, `code` is that of the underlying type while `type` stays the enum, so the box
  // gets the enum's class and the right width. The number is not checked against the enum's names.
  // Even 1.0 is refused, as the parser stores it as floating point.
  MonoObject* Integer(const json& node, MonoClass* type, int code, const JsonPath& path) {
    if (!node.is_number_integer()) Mismatch(node, type, path);
    // Unsigned documents above the signed range only fit UInt64.
    if (node.is_number_unsigned() && node.get<std::uint64_t>() > std::numeric_limits<std::int64_t>::max()) {
      if (code != MONO_TYPE_U8)
        path.Fail(node.dump() + " is out of range for " + engine::ClrType::NameOf(type));
      std::uint64_t value = node.get<std::uint64_t>();
      return mono_value_box(domain_, type, &value);
    }
    const std::int64_t value = node.get<std::int64_t>();
    const auto box = [&]<typename T>(T) -> MonoObject* {
      // The upper bound is compared unsigned and for positive values only, because a negative
      // number cast to unsigned would look huge. For Byte, 300 fails as above 255 and -1 as below
      // 0; for SByte, -5 passes both tests.
      if (value < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
          (value > 0 && static_cast<std::uint64_t>(value) > std::numeric_limits<T>::max()))
        path.Fail(std::to_string(value) + " is out of range for " + engine::ClrType::NameOf(type));
      T narrow = static_cast<T>(value);
      return mono_value_box(domain_, type, &narrow);
    };
    switch (code) {
      case MONO_TYPE_I1:
        return box(std::int8_t{});
      case MONO_TYPE_U1:
        return box(std::uint8_t{});
      case MONO_TYPE_I2:
        return box(std::int16_t{});
      case MONO_TYPE_U2:
        return box(std::uint16_t{});
      case MONO_TYPE_I4:
        return box(std::int32_t{});
      case MONO_TYPE_U4:
        return box(std::uint32_t{});
      case MONO_TYPE_U8:
        return box(std::uint64_t{});
      default:
        return box(std::int64_t{});
    }
  }

  MonoArray* Array(const json& node, MonoClass* element, JsonPath& path) {
    MonoArray* array = mono_array_new(domain_, element, node.size());
    const bool value = mono_class_is_valuetype(element);
    const int size = mono_class_array_element_size(element);
    for (std::size_t i = 0; i < node.size(); ++i) {
      path.Push(i);
      MonoObject* item = Read(node[i], element, path);
      path.Pop();
      // References are stored through the setref macro, which keeps the garbage collector
      // informed. Value elements lie in the array itself, so the box's contents are copied into
      // slot i; the box is there because Read refuses null for value types.
      if (!value) {
        mono_array_setref(array, i, item);
      } else {
        mono_value_copy(mono_array_addr_with_size(array, size, i), mono_object_unbox(item), element);
      }
    }
    return array;
  }

  // mono_object_new only allocates zeroed memory. That is already a default value for a struct,
  // but a class needs its constructor run, and before any member is filled, or its defaults would
  // overwrite what was read.
  MonoObject* New(const JsonType& info, const JsonPath& path) {
    if (info.constructor == nullptr && !mono_class_is_valuetype(info.type))
      path.Fail(engine::ClrType::NameOf(info.type) + " has no public parameterless constructor");
    MonoObject* object = mono_object_new(domain_, info.type);
    if (object == nullptr)
      path.Fail(engine::ClrType::NameOf(info.type) + " cannot be made: its class does not initialise");
    if (info.constructor != nullptr) Invoke(info.constructor, object, nullptr, path);
    return object;
  }

  MonoObject* List(const json& node, const JsonType& info, JsonPath& path) {
    MonoObject* list = New(info, path);
    MonoMethod* add = mono_class_get_method_from_name(info.type, "Add", 1);
    const bool value = mono_class_is_valuetype(info.element);
    for (std::size_t i = 0; i < node.size(); ++i) {
      path.Push(i);
      MonoObject* item = Read(node[i], info.element, path);
      // mono_runtime_invoke takes a value-type argument as a pointer to the bare data and a
      // reference argument as the object pointer itself.
      void* args[] = {value ? mono_object_unbox(item) : item};
      Invoke(add, list, args, path);
      path.Pop();
    }
    return list;
  }

  MonoObject* Dictionary(const json& node, const JsonType& info, JsonPath& path) {
    MonoObject* dictionary = New(info, path);
    MonoMethod* set = mono_class_get_method_from_name(info.type, "set_Item", 2);
    const bool value = mono_class_is_valuetype(info.element);
    // This json type keeps object keys sorted, so entries are added in key order and not in
    // document order: {"b":1,"a":2} adds a first.
    for (const auto& [key, item] : node.items()) {
      path.Push(key);
      MonoObject* read = Read(item, info.element, path);
      void* args[] = {engine::ClrStringFromUtf8(key), value ? mono_object_unbox(read) : read};
      Invoke(set, dictionary, args, path);
      path.Pop();
    }
    return dictionary;
  }

  // Chooses a managed class from the node alone and hands both back to Read. Nested values come
  // here again, since the List and Dictionary below hold System.Object.
  MonoObject* Any(const json& node, JsonPath& path) {
    switch (node.type()) {
      case json::value_t::boolean:
        return Read(node, mono_get_boolean_class(), path);
      case json::value_t::number_integer:
      case json::value_t::number_unsigned: {
        // Signed and unsigned nodes are tested apart, each read as the type it is stored in.
        // 2147483647 becomes Int32, 2147483648 Int64 and 9223372036854775808 UInt64.
        const bool small = node.is_number_unsigned()
                               ? node.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
                               : node.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                     node.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
        if (small) return Read(node, mono_get_int32_class(), path);
        const bool huge =
            node.is_number_unsigned() && node.get<std::uint64_t>() > std::numeric_limits<std::int64_t>::max();
        return Read(node, huge ? mono_get_uint64_class() : mono_get_int64_class(), path);
      }
      case json::value_t::number_float:
        return Read(node, mono_get_double_class(), path);
      case json::value_t::string:
        return Read(node, mono_get_string_class(), path);
      case json::value_t::array: {
        static MonoClass* list = CorlibGeneric("System.Collections.Generic.List`1[System.Object]");
        return Read(node, list, path);
      }
      case json::value_t::object: {
        static MonoClass* map =
            CorlibGeneric("System.Collections.Generic.Dictionary`2[System.String,System.Object]");
        return Read(node, map, path);
      }
      default:
        return nullptr;
    }
  }

  MonoObject* Object(const json& node, const JsonType& info, JsonPath& path) {
    MonoObject* object = New(info, path);
    for (const auto& [key, item] : node.items()) {
      const JsonMember* member = info.Find(key);
      // A property without a public setter is passed over like an unknown key, and its value is
      // not checked, so get-only properties that ToJson wrote do not fail the read.
      if (member == nullptr || (member->field == nullptr && member->setter == nullptr)) continue;
      path.Push(key);
      MonoObject* read = Read(item, member->type, path);
      const bool value = mono_class_is_valuetype(member->type);
      void* raw = value ? mono_object_unbox(read) : read;
      if (member->field != nullptr) {
        mono_field_set_value(object, member->field, raw);
      } else {
        void* args[] = {raw};
        // An instance method of a struct expects `this` to point at the data inside the box. The
        // setter thus changes the box itself, which is what gets returned.
        Invoke(member->setter, mono_class_is_valuetype(info.type) ? mono_object_unbox(object) : object, args,
               path);
      }
      path.Pop();
    }
    return object;
  }

  MonoDomain* domain_;
};

}  // namespace

// The text is parsed whole before a managed object is made, so malformed JSON runs no hot-fix
// constructor or setter. A mapping failure can come after some have run; the partly filled object
// is then dropped.
MonoObject* JsonMapper::ToObject(std::string_view text, MonoClass* type) {
  json document;
  try {
    // The parser itself keeps its own stack; the depth check keeps the mapping's bounded.
    document = json::parse(text, [](int depth, json::parse_event_t, json&) {
      // Depth 64 still passes and 65 throws. JsonMappingError is not a json::parse_error, so it
      // goes past the catch below with its own message.
      if (depth > kMaxDepth)
        throw JsonMappingError("the document nests deeper than " + std::to_string(kMaxDepth) + " levels");
      return true;
    });
  } catch (const json::parse_error& e) {
    throw JsonMappingError(std::string("the text is not JSON: ") + e.what());
  }
  JsonPath path;
  return Reader(mono_domain_get()).Read(document, type, path);
}

}  // namespace quarle
