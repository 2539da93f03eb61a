#pragma once
// A Java exception raised through the bridge, as the engine reports one: what() is the Java
// exception's class and message, "java.lang.NoSuchMethodError: no non-static method with
// name='GooglePay' signature='(I)V' in class Lexample/administrator/myapplication/MainActivity;".

#include <stdexcept>
#include <string>
#include <string_view>

namespace quarle::engine {

class AndroidJavaException : public std::runtime_error {
 public:
  AndroidJavaException(std::string javaClass, const std::string& message);

  // "java.lang.NoSuchMethodError"
  const std::string& javaClass() const { return javaClass_; }

  static AndroidJavaException ClassNotFound(std::string_view className);
  // `isStatic` picks "static" or "non-static"; the constructor's name is "<init>".
  static AndroidJavaException NoSuchMethod(bool isStatic, std::string_view name, std::string_view signature,
                                           std::string_view className);
  static AndroidJavaException NoSuchField(bool isStatic, std::string_view name, std::string_view signature,
                                          std::string_view className);
  static AndroidJavaException NullPointer(std::string_view what);
  static AndroidJavaException ClassCast(std::string_view from, std::string_view to);
  static AndroidJavaException IllegalArgument(std::string_view message);
  static AndroidJavaException IllegalAccess(std::string_view message);

 private:
  std::string javaClass_;
};

}  // namespace quarle::engine
