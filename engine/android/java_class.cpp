/*
 * Builds a class definition through chained calls: each adder appends one entry to a list and
 * returns the same object. Entries keep their declaration order, and the registry takes the first
 * one that fits, so the order of overloads decides which is run.
 */
#include "engine/android/java_class.h"

namespace quarle::engine {

JavaClass::JavaClass(std::string name, std::string superName, int sinceApi)
    : name_(std::move(name)), superName_(std::move(superName)), sinceApi_(sinceApi) {}

JavaClass& JavaClass::Implements(std::string interfaceName) {
  interfaces_.push_back(std::move(interfaceName));
  return *this;
}

JavaClass& JavaClass::Constructor(std::vector<JavaType> params, JavaConstructorImpl make, int sinceApi) {
  constructors_.push_back({std::move(params), sinceApi, std::move(make)});
  return *this;
}

JavaClass& JavaClass::Method(std::string name, std::vector<JavaType> params, JavaType result,
                             JavaMethodImpl impl, int sinceApi) {
  // The braces fill JavaMethod by position, with false as isStatic, so they must follow its member
  // order.
  methods_.push_back(
      {std::move(name), std::move(params), std::move(result), false, sinceApi, std::move(impl)});
  return *this;
}

JavaClass& JavaClass::StaticMethod(std::string name, std::vector<JavaType> params, JavaType result,
                                   JavaMethodImpl impl, int sinceApi) {
  methods_.push_back(
      {std::move(name), std::move(params), std::move(result), true, sinceApi, std::move(impl)});
  return *this;
}

JavaClass& JavaClass::Field(std::string name, JavaType type, JavaFieldGetter get, JavaFieldSetter set,
                            int sinceApi) {
  // Appending may move the list's storage, so a JavaField pointer from the registry's FindField
  // must not be held across it.
  fields_.push_back({std::move(name), std::move(type), false, sinceApi, std::move(get), std::move(set)});
  return *this;
}

JavaClass& JavaClass::StaticField(std::string name, JavaType type, JavaFieldGetter get, JavaFieldSetter set,
                                  int sinceApi) {
  fields_.push_back({std::move(name), std::move(type), true, sinceApi, std::move(get), std::move(set)});
  return *this;
}

}  // namespace quarle::engine
