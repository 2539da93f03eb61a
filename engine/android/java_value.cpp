/*
 * Turns Java types and values into JNI descriptors and readable text, and reads a value back as a
 * C++ string or object. kind() maps the stored variant alternative to a JavaKind, and Descriptor,
 * Format and Text branch on it. Text can be held as a std::string or as a JavaStringInstance;
 * AsString, Format and Text treat both alike.
 */
#include "engine/android/java_value.h"

#include <cstdio>
#include <cstdlib>

#include "engine/android/android_java_object.h"
#include "engine/android/java_class.h"
#include "engine/android/java_instance.h"

namespace quarle::engine {
namespace {

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += c;
    }
  }
  return out + "\"";
}

// Shortest text that reads back as the same number, as Java's Float/Double.toString aim for.
template <typename F>
std::string FloatText(F v, int digits) {
  char buf[64];
  // Tries more digits until the text parses back to v: 0.1f stops at one digit with "0.1", and 100
  // gives "1e+02". NaN never equals itself, so it runs through all the digits and still prints as
  // nan.
  for (int p = 1; p <= digits; ++p) {
    std::snprintf(buf, sizeof buf, "%.*g", p, static_cast<double>(v));
    if (static_cast<F>(std::strtod(buf, nullptr)) == v) break;
  }
  std::string s = buf;
  // 3 becomes "3.0". The n in the set catches nan and inf, which take no suffix.
  if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
  return s;
}

}  // namespace

std::string ClassDescriptor(std::string_view className) {
  std::string d = "L";
  for (char c : className) d += c == '.' ? '/' : c;
  return d + ";";
}

std::string JavaType::Descriptor() const {
  switch (kind) {
    case JavaKind::Void:
      return "V";
    case JavaKind::Boolean:
      return "Z";
    case JavaKind::Int:
      return "I";
    case JavaKind::Long:
      return "J";
    case JavaKind::Float:
      return "F";
    case JavaKind::Double:
      return "D";
    case JavaKind::String:
      return "Ljava/lang/String;";
    case JavaKind::Object:
      return ClassDescriptor(className.empty() ? "java.lang.Object" : className);
  }
  return "V";
}

JavaValue::JavaValue(std::shared_ptr<JavaInstance> object) {
  // A null pointer is not stored, so value_ keeps its default state.
  if (object) value_ = std::move(object);
}

JavaValue::JavaValue(const AndroidJavaObject& object) : JavaValue(object.instance()) {}

JavaKind JavaValue::kind() const {
  // The numbers are positions in the variant, so they must change along with the order of its
  // alternatives. Null has no kind of its own and reads as Object.
  switch (value_.index()) {
    case 1:
      return JavaKind::Boolean;
    case 2:
      return JavaKind::Int;
    case 3:
      return JavaKind::Long;
    case 4:
      return JavaKind::Float;
    case 5:
      return JavaKind::Double;
    case 6:
      return JavaKind::String;
    default:
      return JavaKind::Object;
  }
}

std::string JavaValue::AsString() const {
  if (const auto* s = std::get_if<std::string>(&value_)) return *s;
  if (const auto* o = std::get_if<std::shared_ptr<JavaInstance>>(&value_))
    if (const auto* text = dynamic_cast<const JavaStringInstance*>(o->get())) return text->text;
  return {};
}

std::shared_ptr<JavaInstance> JavaValue::AsObject() const {
  if (const auto* o = std::get_if<std::shared_ptr<JavaInstance>>(&value_)) return *o;
  return nullptr;
}

std::string JavaValue::ClassName() const {
  if (kind() == JavaKind::String) return "java.lang.String";
  if (auto o = AsObject()) return o->javaClass().name();
  return {};
}

std::string JavaValue::Descriptor() const {
  // Null carries no class, so it is described as a plain Object.
  if (IsNull()) return "Ljava/lang/Object;";
  if (kind() == JavaKind::Object) return ClassDescriptor(ClassName());
  return JavaType{kind(), {}}.Descriptor();
}

// Source-like form for logs: the long 5 gives 5L, the float 1.5 gives 1.5f, and strings are quoted
// and escaped; Text leaves all that off.
std::string JavaValue::Format() const {
  switch (kind()) {
    case JavaKind::String:
      return Quoted(AsString());
    case JavaKind::Long:
      return std::to_string(AsLong()) + "L";
    case JavaKind::Float:
      return FloatText(AsFloat(), 9) + "f";
    case JavaKind::Object:
      if (auto o = AsObject())
        return dynamic_cast<const JavaStringInstance*>(o.get()) ? Quoted(AsString()) : o->ToString();
      return "null";
    default:
      return Text();
  }
}

std::string JavaValue::Text() const {
  switch (kind()) {
    case JavaKind::Boolean:
      return AsBool() ? "true" : "false";
    case JavaKind::Int:
      return std::to_string(AsInt());
    case JavaKind::Long:
      return std::to_string(AsLong());
    case JavaKind::Float:
      return FloatText(AsFloat(), 9);
    case JavaKind::Double:
      return FloatText(AsDouble(), 17);
    case JavaKind::String:
      return AsString();
    case JavaKind::Object:
      if (auto o = AsObject())
        return dynamic_cast<const JavaStringInstance*>(o.get()) ? AsString() : o->ToString();
      return "null";
    case JavaKind::Void:
      break;
  }
  return {};
}

// Built from the argument values, not from declared parameters: an int and a string with a void
// result give (ILjava/lang/String;)V.
std::string MethodDescriptor(const JavaArgs& args, const JavaType& result) {
  std::string d = "(";
  for (const auto& a : args) d += a.Descriptor();
  return d + ")" + result.Descriptor();
}

}  // namespace quarle::engine
