/*
 * Passes static calls and static field access on a class found by name to the registry, each time
 * with a null instance and the static flag set.
 */
#include "engine/android/android_java_class.h"

#include "engine/android/java_class_registry.h"

namespace quarle::engine {

// Holds a pointer into the registry, not a copy, so the class entry must outlive this object and
// every copy of it.
AndroidJavaClass::AndroidJavaClass(const std::string& className)
    : class_(&JavaClassRegistry::Get().Require(className)) {}

const std::string& AndroidJavaClass::name() const { return class_->name(); }

JavaValue AndroidJavaClass::Invoke(const std::string& method, const JavaArgs& args,
                                   const JavaType& result) const {
  return JavaClassRegistry::Get().Call(*class_, nullptr, true, method, args, result);
}

JavaValue AndroidJavaClass::Read(const std::string& field, const JavaType& type) const {
  return JavaClassRegistry::Get().GetField(*class_, nullptr, true, field, type);
}

void AndroidJavaClass::Write(const std::string& field, const JavaType& type, const JavaValue& value) const {
  JavaClassRegistry::Get().SetField(*class_, nullptr, true, field, type, value);
}

}  // namespace quarle::engine
