#pragma once
// A reference to a Java object of the device, shaped like the engine's AndroidJavaObject:
//   AndroidJavaObject stat("android.os.StatFs", path);
//   std::int64_t size = stat.Call<std::int64_t>("getBlockSizeLong");
//   AndroidJavaObject rect = list.Call<AndroidJavaObject>("get", 0);
//   int top = rect.Get<int>("top");
// Result and field types: void, bool, std::int32_t, std::int64_t, float, double,
// std::string (null reads as ""), AndroidJavaObject (null reads as a null reference).
// Arguments are the same types, string literals and nullptr; a single JavaArgs argument
// spreads into the arguments, as an object[] does. Unknown members, wrong argument types
// and calls on a null reference throw AndroidJavaException. Main thread.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/android/java_value.h"

namespace quarle::engine {

class AndroidJavaObject;

namespace java_detail {

template <typename>
inline constexpr bool kNotABridgeType = false;

// The Java type a C++ result, field or argument type stands for.
template <typename T>
JavaType TypeOf() {
  using U = std::decay_t<T>;
  if constexpr (std::is_void_v<U>)
    return JavaType::Void();
  else if constexpr (std::is_same_v<U, bool>)
    return JavaType::Boolean();
  else if constexpr (std::is_same_v<U, std::int32_t>)
    return JavaType::Int();
  else if constexpr (std::is_same_v<U, std::int64_t>)
    return JavaType::Long();
  else if constexpr (std::is_same_v<U, float>)
    return JavaType::Float();
  else if constexpr (std::is_same_v<U, double>)
    return JavaType::Double();
  else if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, const char*>)
    return JavaType::String();
  else if constexpr (std::is_same_v<U, AndroidJavaObject> || std::is_same_v<U, std::nullptr_t>)
    return JavaType::Object();
  else
    static_assert(kNotABridgeType<U>, "not a type the Java bridge carries");
}

template <typename... A>
JavaArgs MakeArgs(A&&... args) {
  if constexpr (sizeof...(A) == 1 && (std::is_same_v<std::remove_cvref_t<A>, JavaArgs> && ...))
    return JavaArgs(std::forward<A>(args)...);
  else
    return JavaArgs{JavaValue(std::forward<A>(args))...};
}

template <typename R>
R FromValue(const JavaValue& v);

}  // namespace java_detail

class AndroidJavaObject {
 public:
  AndroidJavaObject() = default;  // a null reference
  AndroidJavaObject(std::nullptr_t) {}
  explicit AndroidJavaObject(std::shared_ptr<JavaInstance> instance) : instance_(std::move(instance)) {}
  // Constructs a new object of `className` with the constructor that takes these arguments.
  template <typename... A>
  explicit AndroidJavaObject(const std::string& className, A&&... args)
      : instance_(Construct(className, java_detail::MakeArgs(std::forward<A>(args)...))) {}

  template <typename R = void, typename... A>
  R Call(const std::string& method, A&&... args) const {
    return Result<R>(
        Invoke(false, method, java_detail::MakeArgs(std::forward<A>(args)...), java_detail::TypeOf<R>()));
  }
  // A static method of the object's class.
  template <typename R = void, typename... A>
  R CallStatic(const std::string& method, A&&... args) const {
    return Result<R>(
        Invoke(true, method, java_detail::MakeArgs(std::forward<A>(args)...), java_detail::TypeOf<R>()));
  }
  template <typename T>
  T Get(const std::string& field) const {
    return java_detail::FromValue<T>(Read(false, field, java_detail::TypeOf<T>()));
  }
  template <typename T>
  T GetStatic(const std::string& field) const {
    return java_detail::FromValue<T>(Read(true, field, java_detail::TypeOf<T>()));
  }
  template <typename T>
  void Set(const std::string& field, T&& value) const {
    Write(false, field, java_detail::TypeOf<T>(), JavaValue(std::forward<T>(value)));
  }
  template <typename T>
  void SetStatic(const std::string& field, T&& value) const {
    Write(true, field, java_detail::TypeOf<T>(), JavaValue(std::forward<T>(value)));
  }

  bool IsNull() const { return instance_ == nullptr; }
  explicit operator bool() const { return instance_ != nullptr; }
  // The object's class name; "" for a null reference.
  std::string className() const;
  const std::shared_ptr<JavaInstance>& instance() const { return instance_; }
  bool operator==(const AndroidJavaObject& other) const = default;

 private:
  template <typename R>
  static R Result(const JavaValue& v) {
    if constexpr (!std::is_void_v<R>) return java_detail::FromValue<R>(v);
  }
  static std::shared_ptr<JavaInstance> Construct(const std::string& className, const JavaArgs& args);
  JavaValue Invoke(bool isStatic, const std::string& method, const JavaArgs& args,
                   const JavaType& result) const;
  JavaValue Read(bool isStatic, const std::string& field, const JavaType& type) const;
  void Write(bool isStatic, const std::string& field, const JavaType& type, const JavaValue& value) const;

  std::shared_ptr<JavaInstance> instance_;
};

namespace java_detail {
template <typename R>
R FromValue(const JavaValue& v) {
  if constexpr (std::is_same_v<R, bool>)
    return v.AsBool();
  else if constexpr (std::is_same_v<R, std::int32_t>)
    return v.AsInt();
  else if constexpr (std::is_same_v<R, std::int64_t>)
    return v.AsLong();
  else if constexpr (std::is_same_v<R, float>)
    return v.AsFloat();
  else if constexpr (std::is_same_v<R, double>)
    return v.AsDouble();
  else if constexpr (std::is_same_v<R, std::string>)
    return v.AsString();
  else
    return AndroidJavaObject(v.AsObject());
}
}  // namespace java_detail

}  // namespace quarle::engine
