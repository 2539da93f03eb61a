/*
 * Builds the exceptions the bridge throws: each factory pairs a fixed Java class name with a
 * message worded from its arguments. The constructor joins the two into what() and also keeps the
 * class name by itself, so a catcher can tell the kinds apart without parsing text.
 */
#include "engine/android/android_java_exception.h"

#include "engine/android/java_value.h"

namespace quarle::engine {
namespace {
// Copies a view into a string, because operator+ does not join a std::string with a string_view
// before C++26.
std::string S(std::string_view v) { return std::string(v); }
}  // namespace

// The base is initialised before javaClass_, so it reads the parameter while it still holds its
// text; the move comes after. An empty message drops the ": " too, leaving the class name alone in
// what().
AndroidJavaException::AndroidJavaException(std::string javaClass, const std::string& message)
    : std::runtime_error(javaClass + (message.empty() ? "" : ": " + message)),
      javaClass_(std::move(javaClass)) {}

AndroidJavaException AndroidJavaException::ClassNotFound(std::string_view className) {
  return {"java.lang.ClassNotFoundException", S(className)};
}

AndroidJavaException AndroidJavaException::NoSuchMethod(bool isStatic, std::string_view name,
                                                        std::string_view signature,
                                                        std::string_view className) {
  return {"java.lang.NoSuchMethodError", "no " + S(isStatic ? "static" : "non-static") +
                                             " method with name='" + S(name) + "' signature='" +
                                             S(signature) + "' in class " + ClassDescriptor(className)};
}

AndroidJavaException AndroidJavaException::NoSuchField(bool isStatic, std::string_view name,
                                                       std::string_view signature,
                                                       std::string_view className) {
  return {"java.lang.NoSuchFieldError", "no " + S(isStatic ? "static" : "non-static") + " field with name='" +
                                            S(name) + "' signature='" + S(signature) + "' in class " +
                                            ClassDescriptor(className)};
}

// `what` is a verb phrase that has to fit the sentence: "read field 'top'" gives "Attempt to read
// field 'top' on a null object reference".
AndroidJavaException AndroidJavaException::NullPointer(std::string_view what) {
  return {"java.lang.NullPointerException", "Attempt to " + S(what) + " on a null object reference"};
}

AndroidJavaException AndroidJavaException::ClassCast(std::string_view from, std::string_view to) {
  return {"java.lang.ClassCastException", S(from) + " cannot be cast to " + S(to)};
}

AndroidJavaException AndroidJavaException::IllegalArgument(std::string_view message) {
  return {"java.lang.IllegalArgumentException", S(message)};
}

AndroidJavaException AndroidJavaException::IllegalAccess(std::string_view message) {
  return {"java.lang.IllegalAccessException", S(message)};
}

}  // namespace quarle::engine
