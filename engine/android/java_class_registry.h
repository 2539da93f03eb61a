#pragma once
// The simulated device's class path and method dispatch: Java class name -> C++ class, and
// the JNI-like rules the bridge follows to find a constructor, method or field. A member
// is found by its name and by the types of the arguments and of the wanted result, the way
// a JNI signature is matched, so an int where a String is declared is a NoSuchMethodError.
// Members and classes newer than the device's API level do not exist on it. Main thread.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/android/java_class.h"

namespace quarle::engine {

class JavaClassRegistry {
 public:
  // The process's registry; it holds the simulated device's classes from the first use.
  static JavaClassRegistry& Get();

  // Adds a class. Throws std::logic_error when the name is taken: instances point at their
  // class, so a definition is never replaced.
  JavaClass& Define(std::string name, std::string superName = "java.lang.Object", int sinceApi = 1);
  // The class as the device has it, or nullptr (unknown, or newer than its API level).
  const JavaClass* Find(std::string_view name) const;
  // Find, or throws java.lang.ClassNotFoundException.
  const JavaClass& Require(std::string_view name) const;
  // Whether a reference of class `from` may be passed where `to` is declared.
  bool IsAssignable(std::string_view from, std::string_view to) const;
  // Whether the class or a superclass declares a method of that name (any signature).
  bool HasMethod(std::string_view className, std::string_view method) const;

  // Constructs an object; recorded in the call log as "<init>".
  std::shared_ptr<JavaInstance> New(const JavaClass& javaClass, const JavaArgs& args) const;
  // Calls a method of `javaClass` or one of its superclasses. `self` is the receiver of an
  // instance call; `result` is the type the caller reads the result as (Void: whatever the
  // method returns is dropped). Every call is recorded in the call log.
  JavaValue Call(const JavaClass& javaClass, JavaInstance* self, bool isStatic, std::string_view name,
                 const JavaArgs& args, const JavaType& result) const;
  JavaValue GetField(const JavaClass& javaClass, JavaInstance* self, bool isStatic, std::string_view name,
                     const JavaType& type) const;
  void SetField(const JavaClass& javaClass, JavaInstance* self, bool isStatic, std::string_view name,
                const JavaType& type, const JavaValue& value) const;

 private:
  JavaClassRegistry() = default;
  const JavaClass* Super(const JavaClass& javaClass) const;
  bool Accepts(const JavaType& param, const JavaValue& arg) const;
  bool Accepts(const std::vector<JavaType>& params, const JavaArgs& args) const;
  JavaValue Convert(const JavaValue& value, const JavaType& result) const;
  // The field and the class declaring it, or throws NoSuchFieldError.
  const JavaField* FindField(const JavaClass& javaClass, bool isStatic, std::string_view name,
                             const JavaType& type, const JavaClass*& owner) const;

  std::map<std::string, std::unique_ptr<JavaClass>, std::less<>> classes_;
};

}  // namespace quarle::engine
