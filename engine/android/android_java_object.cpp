/*
 * Holds the untemplated half of the object reference: construction, calls and field access end in
 * the class registry, which is given the class of the held instance. Calls, reads and writes test
 * for a null reference first, as the class itself comes from the instance.
 */
#include "engine/android/android_java_object.h"

#include "engine/android/android_java_exception.h"
#include "engine/android/java_class_registry.h"
#include "engine/android/java_instance.h"

namespace quarle::engine {

std::string AndroidJavaObject::className() const { return instance_ ? instance_->javaClass().name() : ""; }

std::shared_ptr<JavaInstance> AndroidJavaObject::Construct(const std::string& className,
                                                           const JavaArgs& args) {
  // The class is looked up by name first, since the registry makes an instance from a class entry.
  auto& registry = JavaClassRegistry::Get();
  return registry.New(registry.Require(className), args);
}

JavaValue AndroidJavaObject::Invoke(bool isStatic, const std::string& method, const JavaArgs& args,
                                    const JavaType& result) const {
  // Static calls fail here as well: without an instance there is no class to call on.
  if (!instance_) throw AndroidJavaException::NullPointer("invoke method '" + method + "'");
  // A static call still takes its class from the instance but passes null as the target.
  return JavaClassRegistry::Get().Call(instance_->javaClass(), isStatic ? nullptr : instance_.get(), isStatic,
                                       method, args, result);
}

JavaValue AndroidJavaObject::Read(bool isStatic, const std::string& field, const JavaType& type) const {
  if (!instance_) throw AndroidJavaException::NullPointer("read field '" + field + "'");
  return JavaClassRegistry::Get().GetField(instance_->javaClass(), isStatic ? nullptr : instance_.get(),
                                           isStatic, field, type);
}

void AndroidJavaObject::Write(bool isStatic, const std::string& field, const JavaType& type,
                              const JavaValue& value) const {
  // Thrown before the registry is reached, so nothing is stored.
  if (!instance_) throw AndroidJavaException::NullPointer("write field '" + field + "'");
  JavaClassRegistry::Get().SetField(instance_->javaClass(), isStatic ? nullptr : instance_.get(), isStatic,
                                    field, type, value);
}

}  // namespace quarle::engine
