#pragma once
// A Java class of the device by name, shaped like the engine's AndroidJavaClass: its static
// methods and fields.
//   int api = AndroidJavaClass("android.os.Build$VERSION").GetStatic<int>("SDK_INT");
//   AndroidJavaObject activity =
//       AndroidJavaClass("com.unity3d.player.UnityPlayer").GetStatic<AndroidJavaObject>("currentActivity");
// Types and errors as for AndroidJavaObject; an unknown class throws
// "java.lang.ClassNotFoundException: <name>" at construction. Main thread.

#include <string>

#include "engine/android/android_java_object.h"

namespace quarle::engine {

class JavaClass;

class AndroidJavaClass {
 public:
  explicit AndroidJavaClass(const std::string& className);

  template <typename R = void, typename... A>
  R CallStatic(const std::string& method, A&&... args) const {
    const JavaValue v =
        Invoke(method, java_detail::MakeArgs(std::forward<A>(args)...), java_detail::TypeOf<R>());
    if constexpr (!std::is_void_v<R>) return java_detail::FromValue<R>(v);
  }
  template <typename T>
  T GetStatic(const std::string& field) const {
    return java_detail::FromValue<T>(Read(field, java_detail::TypeOf<T>()));
  }
  template <typename T>
  void SetStatic(const std::string& field, T&& value) const {
    Write(field, java_detail::TypeOf<T>(), JavaValue(std::forward<T>(value)));
  }

  const std::string& name() const;
  const JavaClass& javaClass() const { return *class_; }

 private:
  JavaValue Invoke(const std::string& method, const JavaArgs& args, const JavaType& result) const;
  JavaValue Read(const std::string& field, const JavaType& type) const;
  void Write(const std::string& field, const JavaType& type, const JavaValue& value) const;

  const JavaClass* class_;
};

}  // namespace quarle::engine
