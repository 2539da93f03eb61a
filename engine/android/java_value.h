#pragma once
// Values and types that cross the Java bridge. A value is what one JNI argument or result
// can hold: null, a boolean, a 32- or 64-bit integer, a float, a double, a string or an
// object reference. Integers keep their width, as in a JNI signature: an int argument does
// not match a long parameter.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quarle::engine {

class JavaInstance;
class AndroidJavaObject;

enum class JavaKind { Void, Boolean, Int, Long, Float, Double, String, Object };

// A parameter, field or result type. Object types name their class ("android.graphics.Rect");
// "java.lang.Object" accepts every reference.
struct JavaType {
  JavaKind kind = JavaKind::Void;
  std::string className;

  static JavaType Void() { return {JavaKind::Void, {}}; }
  static JavaType Boolean() { return {JavaKind::Boolean, {}}; }
  static JavaType Int() { return {JavaKind::Int, {}}; }
  static JavaType Long() { return {JavaKind::Long, {}}; }
  static JavaType Float() { return {JavaKind::Float, {}}; }
  static JavaType Double() { return {JavaKind::Double, {}}; }
  static JavaType String() { return {JavaKind::String, "java.lang.String"}; }
  static JavaType Object(std::string className = "java.lang.Object") {
    return {JavaKind::Object, std::move(className)};
  }

  bool IsReference() const { return kind == JavaKind::String || kind == JavaKind::Object; }
  // The JNI descriptor: "I", "Ljava/lang/String;", "Landroid/os/Build$VERSION;".
  std::string Descriptor() const;
};

// "Landroid/os/StatFs;" for "android.os.StatFs".
std::string ClassDescriptor(std::string_view className);

class JavaValue {
 public:
  JavaValue() = default;  // null
  JavaValue(std::nullptr_t) {}
  JavaValue(bool v) : value_(v) {}
  template <std::integral I>
  requires(!std::same_as<I, bool> && !std::same_as<I, char>) JavaValue(I v) {
    if constexpr (sizeof(I) <= 4)
      value_ = static_cast<std::int32_t>(v);
    else
      value_ = static_cast<std::int64_t>(v);
  }
  JavaValue(float v) : value_(v) {}
  JavaValue(double v) : value_(v) {}
  JavaValue(std::string v) : value_(std::move(v)) {}
  JavaValue(const char* v) : value_(std::string(v)) {}
  JavaValue(std::string_view v) : value_(std::string(v)) {}
  JavaValue(std::shared_ptr<JavaInstance> object);
  JavaValue(const AndroidJavaObject& object);

  // The kind of the value itself; null reads as Object.
  JavaKind kind() const;
  bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }
  bool AsBool() const { return std::get<bool>(value_); }
  std::int32_t AsInt() const { return std::get<std::int32_t>(value_); }
  std::int64_t AsLong() const { return std::get<std::int64_t>(value_); }
  float AsFloat() const { return std::get<float>(value_); }
  double AsDouble() const { return std::get<double>(value_); }
  // A string, a java.lang.String object's text, or "" for null.
  std::string AsString() const;
  // An object reference, or null (strings are not objects here).
  std::shared_ptr<JavaInstance> AsObject() const;
  // The class of an object value, "java.lang.String" for a string, "" otherwise.
  std::string ClassName() const;
  // The descriptor this value gives an argument list: "I", "Ljava/lang/String;", null as
  // "Ljava/lang/Object;".
  std::string Descriptor() const;

  // As Java prints it in a call log: "text" quoted, 5, 5L, 1.5f, 1.5, true, null,
  // android.os.StatFs@1a.
  std::string Format() const;
  // The plain text of the value, for substitution into message texts: text unquoted,
  // numbers in decimal, true/false, null.
  std::string Text() const;

  bool operator==(const JavaValue& other) const = default;

 private:
  std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string,
               std::shared_ptr<JavaInstance>>
      value_;
};

// An argument list. Passed as the single argument of Call/CallStatic/a constructor, its
// elements become the arguments, as an object[] does for a params parameter.
using JavaArgs = std::vector<JavaValue>;

// "(ILjava/lang/String;)V" for an argument list and a result type.
std::string MethodDescriptor(const JavaArgs& args, const JavaType& result);

}  // namespace quarle::engine
