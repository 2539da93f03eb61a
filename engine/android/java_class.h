#pragma once
// The definition of one native Java class of the simulated device: its superclass and
// interfaces, constructors, methods and fields, each with its JNI types and the first API
// level that has it, implemented in C++. A device class is declared like
//   registry.Define("android.graphics.Rect")
//       .Method("width", {}, JavaType::Int(), [](const JavaCallContext& c) { ... });
// Overloads are tried in the order they were declared.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/android/java_value.h"

namespace quarle::engine {

class JavaClass;
class JavaInstance;

// What a method implementation sees: the receiver (null for static methods and
// constructors), the class the call was made on, and arguments already checked against
// the parameter types.
struct JavaCallContext {
  const JavaClass& javaClass;
  JavaInstance* self;
  const JavaArgs& args;

  // The receiver as the instance type of the defining class.
  template <typename T>
  T& Self() const {
    return dynamic_cast<T&>(*self);
  }
  // Null strings read as "".
  std::string String(std::size_t i) const { return args.at(i).AsString(); }
  std::int32_t Int(std::size_t i) const { return args.at(i).AsInt(); }
  std::int64_t Long(std::size_t i) const { return args.at(i).AsLong(); }
  bool Bool(std::size_t i) const { return args.at(i).AsBool(); }
  std::shared_ptr<JavaInstance> Object(std::size_t i) const { return args.at(i).AsObject(); }
};

using JavaMethodImpl = std::function<JavaValue(const JavaCallContext&)>;
using JavaConstructorImpl = std::function<std::shared_ptr<JavaInstance>(const JavaCallContext&)>;
using JavaFieldGetter = std::function<JavaValue(JavaInstance* self)>;
using JavaFieldSetter = std::function<void(JavaInstance* self, const JavaValue& value)>;

struct JavaMethod {
  std::string name;
  std::vector<JavaType> params;
  JavaType result;
  bool isStatic = false;
  int sinceApi = 1;
  JavaMethodImpl impl;
};

struct JavaConstructor {
  std::vector<JavaType> params;
  int sinceApi = 1;
  JavaConstructorImpl make;
};

struct JavaField {
  std::string name;
  JavaType type;
  bool isStatic = false;
  int sinceApi = 1;
  JavaFieldGetter get;
  JavaFieldSetter set;  // empty: final
};

class JavaClass {
 public:
  JavaClass(std::string name, std::string superName, int sinceApi);

  const std::string& name() const { return name_; }
  // "" for java.lang.Object.
  const std::string& superName() const { return superName_; }
  const std::vector<std::string>& interfaces() const { return interfaces_; }
  int sinceApi() const { return sinceApi_; }
  const std::vector<JavaConstructor>& constructors() const { return constructors_; }
  const std::vector<JavaMethod>& methods() const { return methods_; }
  const std::vector<JavaField>& fields() const { return fields_; }

  JavaClass& Implements(std::string interfaceName);
  JavaClass& Constructor(std::vector<JavaType> params, JavaConstructorImpl make, int sinceApi = 1);
  JavaClass& Method(std::string name, std::vector<JavaType> params, JavaType result, JavaMethodImpl impl,
                    int sinceApi = 1);
  JavaClass& StaticMethod(std::string name, std::vector<JavaType> params, JavaType result,
                          JavaMethodImpl impl, int sinceApi = 1);
  JavaClass& Field(std::string name, JavaType type, JavaFieldGetter get, JavaFieldSetter set = {},
                   int sinceApi = 1);
  JavaClass& StaticField(std::string name, JavaType type, JavaFieldGetter get, JavaFieldSetter set = {},
                         int sinceApi = 1);

 private:
  std::string name_;
  std::string superName_;
  std::vector<std::string> interfaces_;
  int sinceApi_;
  std::vector<JavaConstructor> constructors_;
  std::vector<JavaMethod> methods_;
  std::vector<JavaField> fields_;
};

}  // namespace quarle::engine
