// java.lang.Object, String and Integer, java.util.ArrayList and org.json.JSONObject: what the
// other device classes hand out or take (a list of rectangles, a boxed manifest value, a
// String read as an object, the properties of an analytics event).

#include <nlohmann/json.hpp>
#include <string>

#include "engine/android/android_java_exception.h"
#include "engine/android/device_classes.h"
#include "engine/android/java_class_registry.h"
#include "engine/android/java_instance.h"

namespace quarle::engine {
namespace {

// Backs five of Java's basic classes with C++ code, where a registered constructor or a New
// function creates an instance and the methods read that instance through the call context.
// Integers and JSON objects are fixed once built, and no method registered here changes a list.
// NewInteger and NewArrayList let C++ code make the same objects without a Java constructor call;
// they look their class up in the registry, so RegisterLangClasses has to run first.
class IntegerInstance final : public JavaInstance {
 public:
  IntegerInstance(const JavaClass& c, std::int32_t value) : JavaInstance(c), value(value) {}
  const std::int32_t value;
};

// The size and get methods read the same vector, so an index below the reported size is valid for
// get.
class ArrayListInstance final : public JavaInstance {
 public:
  ArrayListInstance(const JavaClass& c, std::vector<JavaValue> items)
      : JavaInstance(c), items(std::move(items)) {}
  std::vector<JavaValue> items;
};

// An org.json.JSONObject keeps its members in the order they were written, as Android's does.
class JsonObjectInstance final : public JavaInstance {
 public:
  JsonObjectInstance(const JavaClass& c, nlohmann::ordered_json value)
      : JavaInstance(c), value(std::move(value)) {}
  // The registered constructor turns away everything that is not a JSON object, so toString and
  // length can rely on having members to write and count.
  const nlohmann::ordered_json value;
};

}  // namespace

void RegisterLangClasses(JavaClassRegistry& registry) {
  using T = JavaType;
  // These methods use self directly instead of casting it to an instance type, so they work on an
  // object of whatever C++ type.
  registry.Define("java.lang.Object")
      .Method("toString", {}, T::String(), [](const JavaCallContext& c) { return c.self->ToString(); })
      .Method("hashCode", {}, T::Int(),
              [](const JavaCallContext& c) { return static_cast<std::int32_t>(c.self->identityHash()); });

  registry.Define("java.lang.String")
      .Method("toString", {}, T::String(),
              [](const JavaCallContext& c) { return c.Self<JavaStringInstance>().text; })
      .Method("length", {}, T::Int(), [](const JavaCallContext& c) {
        return static_cast<std::int32_t>(c.Self<JavaStringInstance>().text.size());
      });

  registry.Define("java.lang.Integer", "java.lang.Number")
      .Constructor(
          {T::Int()},
          [](const JavaCallContext& c) { return std::make_shared<IntegerInstance>(c.javaClass, c.Int(0)); })
      .Method("intValue", {}, T::Int(),
              [](const JavaCallContext& c) { return c.Self<IntegerInstance>().value; })
      .Method("toString", {}, T::String(),
              [](const JavaCallContext& c) { return std::to_string(c.Self<IntegerInstance>().value); });
  // Integer names this class as its parent above; it carries no members of its own.
  registry.Define("java.lang.Number");

  registry.Define("org.json.JSONObject")
      .Constructor({T::String()},
                   [](const JavaCallContext& c) {
                     // The last argument turns parse exceptions off, so malformed text gives a
                     // discarded value. That value is not an object either, which sends "{a" and
                     // the valid but unsuitable "[1]" to the same JSONException.
                     auto value = nlohmann::ordered_json::parse(c.String(0), nullptr, false);
                     if (!value.is_object())
                       throw AndroidJavaException(
                           "org.json.JSONException",
                           "Value " + c.String(0) + " cannot be converted to JSONObject");
                     return std::make_shared<JsonObjectInstance>(c.javaClass, std::move(value));
                   })
      .Method("toString", {}, T::String(),
              [](const JavaCallContext& c) { return c.Self<JsonObjectInstance>().value.dump(); })
      .Method("length", {}, T::Int(), [](const JavaCallContext& c) {
        // Counts top-level members only: {"a":1,"b":{"c":2}} has length 2.
        return static_cast<std::int32_t>(c.Self<JsonObjectInstance>().value.size());
      });

  registry.Define("java.util.ArrayList")
      .Implements("java.util.List")
      .Method("size", {}, T::Int(),
              [](const JavaCallContext& c) {
                return static_cast<std::int32_t>(c.Self<ArrayListInstance>().items.size());
              })
      .Method("get", {T::Int()}, T::Object(), [](const JavaCallContext& c) {
        const auto& items = c.Self<ArrayListInstance>().items;
        const std::int32_t i = c.Int(0);
        // The sign is tested before the cast, so only an index that converts unchanged is compared
        // with the size. With two items, 0 and 1 pass, while 2 raises "Index: 2, Size: 2".
        if (i < 0 || static_cast<std::size_t>(i) >= items.size())
          throw AndroidJavaException(
              "java.lang.IndexOutOfBoundsException",
              "Index: " + std::to_string(i) + ", Size: " + std::to_string(items.size()));
        return items[static_cast<std::size_t>(i)];
      });
}

std::shared_ptr<JavaInstance> NewInteger(std::int32_t value) {
  return std::make_shared<IntegerInstance>(JavaClassRegistry::Get().Require("java.lang.Integer"), value);
}

// Takes the items by value and moves them on, so a caller that moves its vector in avoids a copy.
// The Java class registers no constructor, which leaves this function to supply the elements.
std::shared_ptr<JavaInstance> NewArrayList(std::vector<JavaValue> items) {
  return std::make_shared<ArrayListInstance>(JavaClassRegistry::Get().Require("java.util.ArrayList"),
                                             std::move(items));
}

}  // namespace quarle::engine
