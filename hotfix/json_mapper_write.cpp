// Writing: managed objects into a document.
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/clr/clr_error.h"
#include "engine/clr/clr_string.h"
#include "engine/clr/clr_type.h"
#include "hotfix/json_mapper.h"
#include "hotfix/json_members.h"
#include "hotfix/json_path.h"
#include "hotfix/json_runtime_values.h"

namespace quarle {
namespace {

// Members in the order they are declared.
using json = nlohmann::ordered_json;

// Copies the bytes inside a box out as a T. T must be as wide as the boxed type, since a wider one
// would read past the value.
template <typename T>
T Raw(MonoObject* box) {
  T value;
  std::memcpy(&value, mono_object_unbox(box), sizeof value);
  return value;
}

json Number(double value, const JsonPath& path) {
  // The json library writes a non-finite double as null without an error, so it is refused here.
  if (!std::isfinite(value)) path.Fail("NaN and infinities cannot be written in JSON");
  return value;
}

// A Single as the shortest text that reads back as the same Single (0.1f is 0.1, not
// 0.100000001490116).
json Single(float value, const JsonPath& path) {
  if (!std::isfinite(value)) path.Fail("NaN and infinities cannot be written in JSON");
  char text[32];
  // Widening the float directly would be written as 0.10000000149011612. Going through its
  // shortest text "0.1" gives the double 0.1, which is written as 0.1.
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  double wide = 0;
  std::from_chars(text, end, wide);
  return wide;
}

// A decimal's invariant text as a JSON number: whole numbers exactly, fractions as the nearest
// double, which the document keeps.
json Decimal(const std::string& text) {
  const char* end = text.data() + text.size();
  std::int64_t whole = 0;
  // Only a text consumed to its end counts as whole: "19" does, while "19.99" stops at the point
  // and goes on as a double. So does a whole number too large for Int64, which then has a double's
  // precision.
  if (const auto [at, error] = std::from_chars(text.data(), end, whole); error == std::errc() && at == end)
    return whole;
  double value = 0;
  std::from_chars(text.data(), end, value);
  return value;
}

// Builds the document from the object downwards. Write chooses by the kind of the value's class,
// and the container methods call it again for what they hold, pushing each step on the shared path
// first so that a failure can name its place.
class Writer {
 public:
  explicit Writer(MonoDomain* domain) : domain_(domain) {}

  json Write(MonoObject* value, JsonPath& path) {
    if (value == nullptr) return nullptr;
    // Checked before anything is read from the object, so a cycle of references ends in an error
    // instead of exhausting the stack. Null is answered earlier and passes at any depth.
    if (path.Depth() > JsonMapper::kMaxDepth)
      path.Fail("the object nests deeper than " + std::to_string(JsonMapper::kMaxDepth) +
                " levels (a cycle of references?)");
    // The object's own class decides, not the declared type of the member or element holding it:
    // an Int32 in an Object field is written as a number, and a derived instance with its own
    // members too.
    MonoClass* type = mono_object_get_class(value);
    const JsonType& info = JsonTypeOf(type);
    switch (info.kind) {
      case JsonKind::Boolean:
        return Raw<MonoBoolean>(value) != 0;
      case JsonKind::Integer:
      case JsonKind::Enum:
        return Integer(value, info.typeCode);
      case JsonKind::Float:
        return info.typeCode == MONO_TYPE_R8 ? Number(Raw<double>(value), path)
                                             : Single(Raw<float>(value), path);
      case JsonKind::Char: {
        const char16_t c = Raw<char16_t>(value);
        return engine::Utf16ToUtf8(std::u16string_view(&c, 1));
      }
      case JsonKind::String:
        return engine::ClrStringToUtf8(reinterpret_cast<MonoString*>(value));
      case JsonKind::Array:
        return Array(reinterpret_cast<MonoArray*>(value), info.element, path);
      case JsonKind::List:
        // ToArray gives a copy typed by the list's element, so lists share the array code.
        return Array(reinterpret_cast<MonoArray*>(Call(value, "ToArray", path)), info.element, path);
      case JsonKind::Dictionary:
        return Dictionary(value, info, path);
      case JsonKind::Any:
        // Any means an instance of exactly System.Object here, which has no members to write.
        return json::object();
      case JsonKind::DateTime:
      case JsonKind::Guid:
        return JsonRuntimeValues::Text(value, info.kind, path);
      case JsonKind::Decimal:
        return Decimal(JsonRuntimeValues::Text(value, info.kind, path));
      case JsonKind::Object:
        return Object(value, info, path);
      case JsonKind::Unsupported:
        break;
    }
    path.Fail(engine::ClrType::NameOf(type) + " cannot be written in JSON");
  }

 private:
  // Width and sign must follow the type code: a Byte of 200 read as an SByte would come out as
  // -56.
  static json Integer(MonoObject* box, int code) {
    switch (code) {
      case MONO_TYPE_I1:
        return Raw<std::int8_t>(box);
      case MONO_TYPE_U1:
        return Raw<std::uint8_t>(box);
      case MONO_TYPE_I2:
        return Raw<std::int16_t>(box);
      case MONO_TYPE_U2:
        return Raw<std::uint16_t>(box);
      case MONO_TYPE_I4:
        return Raw<std::int32_t>(box);
      case MONO_TYPE_U4:
        return Raw<std::uint32_t>(box);
      case MONO_TYPE_U8:
        return Raw<std::uint64_t>(box);
      default:
        return Raw<std::int64_t>(box);
    }
  }

  // Looks the method up by name and parameter count on the object's own class. `self` is passed as
  // it is, so it must be a reference object and not a boxed struct.
  MonoObject* Call(MonoObject* self, const char* method, const JsonPath& path, void** args = nullptr,
                   int count = 0) {
    MonoMethod* found = mono_class_get_method_from_name(mono_object_get_class(self), method, count);
    if (found == nullptr)
      path.Fail(std::string("no ") + method + " on " + engine::ClrType::NameOf(mono_object_get_class(self)));
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(found, self, args, &exception);
    if (exception != nullptr)
      path.Fail(std::string(method) + " failed: " + engine::ClrException::FromManaged(exception).Message());
    return result;
  }

  MonoObject* Element(MonoArray* array, MonoClass* element, std::size_t i) {
    // Write expects an object, so a value element is boxed on its way out; a reference, null
    // included, is passed on unchanged.
    if (!mono_class_is_valuetype(element)) return mono_array_get(array, MonoObject*, i);
    return mono_value_box(domain_, element,
                          mono_array_addr_with_size(array, mono_class_array_element_size(element), i));
  }

  json Array(MonoArray* array, MonoClass* element, JsonPath& path) {
    json out = json::array();
    for (std::size_t i = 0; array != nullptr && i < mono_array_length(array); ++i) {
      path.Push(i);
      out.push_back(Write(Element(array, element, i), path));
      path.Pop();
    }
    return out;
  }

  json Dictionary(MonoObject* dictionary, const JsonType& info, JsonPath& path) {
    // Keys and Values of a Dictionary enumerate in the same order, so once both are copied out,
    // index i pairs a key with its value.
    MonoObject* keys = Call(dictionary, "get_Keys", path);
    MonoObject* values = Call(dictionary, "get_Values", path);
    const auto count = static_cast<std::uintptr_t>(
        *static_cast<std::int32_t*>(mono_object_unbox(Call(dictionary, "get_Count", path))));
    MonoArray* keyArray = mono_array_new(domain_, mono_get_string_class(), count);
    MonoArray* valueArray = mono_array_new(domain_, info.element, count);
    std::int32_t zero = 0;
    void* keyArgs[] = {keyArray, &zero};
    Call(keys, "CopyTo", path, keyArgs, 2);
    void* valueArgs[] = {valueArray, &zero};
    Call(values, "CopyTo", path, valueArgs, 2);
    json out = json::object();
    for (std::uintptr_t i = 0; i < count; ++i) {
      const std::string key = engine::ClrStringToUtf8(mono_array_get(keyArray, MonoString*, i));
      path.Push(key);
      out[key] = Write(Element(valueArray, info.element, i), path);
      path.Pop();
    }
    return out;
  }

  json Object(MonoObject* object, const JsonType& info, JsonPath& path) {
    json out = json::object();
    const bool valueType = mono_class_is_valuetype(info.type);
    for (const JsonMember& member : info.members) {
      // Members that JSON cannot hold (delegates, pointers) are left out.
      if (mono_class_is_delegate(member.type)) continue;
      // A property with only a public setter can be filled from JSON but not written.
      if (member.field == nullptr && member.getter == nullptr) continue;
      path.Push(member.name);
      MonoObject* value = nullptr;
      if (member.field != nullptr) {
        value = mono_field_get_value_object(domain_, member.field, object);
      } else {
        MonoObject* exception = nullptr;
        // A struct's getter needs `this` to point at the data inside the box, not at the box.
        value = mono_runtime_invoke(member.getter, valueType ? mono_object_unbox(object) : object, nullptr,
                                    &exception);
        if (exception != nullptr)
          path.Fail("reading it failed: " + engine::ClrException::FromManaged(exception).Message());
      }
      out[member.name] = Write(value, path);
      path.Pop();
    }
    return out;
  }

  MonoDomain* domain_;
};

}  // namespace

// The document is built in full before dump turns it into text, so a failure yields no partial
// JSON.
std::string JsonMapper::ToJson(MonoObject* value) {
  JsonPath path;
  return Writer(mono_domain_get()).Write(value, path).dump();
}

}  // namespace quarle
