/*
 * Looks up, checks and runs the members of the simulated device's classes. Get fills the registry
 * once through RegisterDeviceClasses; after that New, Call, GetField and SetField do the work. A
 * call walks from the given class up through Super, picks the first method whose name, API level,
 * arguments and result type fit, records it, runs its implementation and passes the value through
 * Convert. Failed lookups surface as AndroidJavaException, while a class defined twice or a
 * primitive result of the wrong kind raises std::logic_error.
 */
#include "engine/android/java_class_registry.h"

#include <stdexcept>

#include "engine/android/android_java_exception.h"
#include "engine/android/device_classes.h"
#include "engine/android/java_call_log.h"
#include "engine/android/java_instance.h"
#include "engine/android/simulated_device.h"

namespace quarle::engine {
namespace {

constexpr std::string_view kObject = "java.lang.Object";

// Primitives must match exactly: a method declared to return int is not found when the caller asks
// for long.
bool ResultFits(const JavaType& declared, const JavaType& wanted) {
  if (wanted.kind == JavaKind::Void) return true;
  if (!wanted.IsReference()) return declared.kind == wanted.kind;
  if (!declared.IsReference()) return false;
  // A method declared to return Object may be read as a String; the value decides.
  if (wanted.kind == JavaKind::String)
    return declared.kind == JavaKind::String || declared.className == kObject;
  return true;  // an AndroidJavaObject takes any reference
}

// Fields match by kind alone: an AndroidJavaObject reads an object field of any class.
bool FieldFits(const JavaType& declared, const JavaType& wanted) { return declared.kind == wanted.kind; }

}  // namespace

JavaClassRegistry& JavaClassRegistry::Get() {
  static JavaClassRegistry registry;
  // The comma expression lets a static initializer run the registration exactly once. Registration
  // has to use the reference it is given, because calling Get() from inside it would re-enter this
  // initialization.
  static const bool populated = (RegisterDeviceClasses(registry), true);
  (void)populated;
  return registry;
}

JavaClass& JavaClassRegistry::Define(std::string name, std::string superName, int sinceApi) {
  if (classes_.count(name) != 0) throw std::logic_error("Java class defined twice: " + name);
  if (name == kObject) superName.clear();
  auto owned = std::make_unique<JavaClass>(name, std::move(superName), sinceApi);
  // Taken before the pointer moves into the map; the class itself stays put on the heap, so the
  // reference holds as more classes are added.
  JavaClass& def = *owned;
  classes_.emplace(std::move(name), std::move(owned));
  return def;
}

const JavaClass* JavaClassRegistry::Find(std::string_view name) const {
  auto it = classes_.find(name);
  // The level is read on each lookup: a class with sinceApi 26 is absent at level 25 and present
  // at 26.
  if (it == classes_.end() || it->second->sinceApi() > SimulatedDevice::ApiLevel()) return nullptr;
  return it->second.get();
}

const JavaClass& JavaClassRegistry::Require(std::string_view name) const {
  if (const JavaClass* c = Find(name)) return *c;
  throw AndroidJavaException::ClassNotFound(name);
}

const JavaClass* JavaClassRegistry::Super(const JavaClass& javaClass) const {
  return javaClass.superName().empty() ? nullptr : Find(javaClass.superName());
}

// Interfaces are compared by name along the superclass chain only; interfaces of an interface are
// not followed, so a class or one of its superclasses must list each one.
bool JavaClassRegistry::IsAssignable(std::string_view from, std::string_view to) const {
  if (to == kObject || from == to) return true;
  for (const JavaClass* c = Find(from); c != nullptr; c = Super(*c)) {
    if (c->name() == to) return true;
    for (const auto& i : c->interfaces())
      if (i == to) return true;
  }
  return false;
}

bool JavaClassRegistry::HasMethod(std::string_view className, std::string_view method) const {
  for (const JavaClass* c = Find(className); c != nullptr; c = Super(*c))
    for (const auto& m : c->methods())
      if (m.name == method) return true;
  return false;
}

bool JavaClassRegistry::Accepts(const JavaType& param, const JavaValue& arg) const {
  // No widening: an int argument does not fit a long parameter, and null fits references only.
  if (!param.IsReference()) return !arg.IsNull() && arg.kind() == param.kind;
  if (arg.IsNull()) return true;
  if (arg.kind() != JavaKind::String && arg.kind() != JavaKind::Object) return false;
  return IsAssignable(arg.ClassName(), param.className);
}

bool JavaClassRegistry::Accepts(const std::vector<JavaType>& params, const JavaArgs& args) const {
  if (params.size() != args.size()) return false;
  for (std::size_t i = 0; i < params.size(); ++i)
    if (!Accepts(params[i], args[i])) return false;
  return true;
}

JavaValue JavaClassRegistry::Convert(const JavaValue& value, const JavaType& result) const {
  if (result.kind == JavaKind::Void) return {};
  if (!result.IsReference()) {
    if (value.IsNull() || value.kind() != result.kind)
      throw std::logic_error("device method returned " + value.Descriptor() + " for " + result.Descriptor());
    return value;
  }
  if (value.IsNull()) return {};
  const auto object = value.AsObject();
  const bool isText =
      value.kind() == JavaKind::String || dynamic_cast<const JavaStringInstance*>(object.get());
  if (result.kind == JavaKind::String) {
    if (!isText) throw AndroidJavaException::ClassCast(value.ClassName(), "java.lang.String");
    return value.AsString();
  }
  // A plain string read as an object gets a fresh wrapper, hence a new identity hash each time;
  // one already wrapped passes through unchanged.
  if (isText && !object)
    return JavaValue(std::make_shared<JavaStringInstance>(Require("java.lang.String"), value.AsString()));
  return value;
}

std::shared_ptr<JavaInstance> JavaClassRegistry::New(const JavaClass& javaClass, const JavaArgs& args) const {
  const int api = SimulatedDevice::ApiLevel();
  for (const auto& ctor : javaClass.constructors()) {
    if (ctor.sinceApi > api || !Accepts(ctor.params, args)) continue;
    // Recorded before make runs, so calls made inside the constructor follow it in the log.
    JavaCallLog::Record({javaClass.name(), "<init>", false, args});
    return ctor.make({javaClass, nullptr, args});
  }
  throw AndroidJavaException::NoSuchMethod(false, "<init>", MethodDescriptor(args, JavaType::Void()),
                                           javaClass.name());
}

JavaValue JavaClassRegistry::Call(const JavaClass& javaClass, JavaInstance* self, bool isStatic,
                                  std::string_view name, const JavaArgs& args, const JavaType& result) const {
  if (!isStatic && self == nullptr)
    throw AndroidJavaException::NullPointer("invoke method '" + std::string(name) + "'");
  const int api = SimulatedDevice::ApiLevel();
  // The search goes class by class, so a fitting method in a subclass hides the one above; if its
  // arguments do not fit, the walk continues to the superclass.
  for (const JavaClass* c = &javaClass; c != nullptr; c = Super(*c)) {
    for (const auto& m : c->methods()) {
      if (m.name != name || m.isStatic != isStatic || m.sinceApi > api) continue;
      if (!Accepts(m.params, args) || !ResultFits(m.result, result)) continue;
      // The log names the receiver's own class, while the implementation gets the class the call
      // was made on. For an instance of B called through its superclass A, the log says B and the
      // context says A.
      JavaCallLog::Record(
          {self != nullptr ? self->javaClass().name() : javaClass.name(), m.name, isStatic, args});
      return Convert(m.impl({javaClass, self, args}), result);
    }
  }
  throw AndroidJavaException::NoSuchMethod(isStatic, name, MethodDescriptor(args, result), javaClass.name());
}

const JavaField* JavaClassRegistry::FindField(const JavaClass& javaClass, bool isStatic,
                                              std::string_view name, const JavaType& type,
                                              const JavaClass*& owner) const {
  const int api = SimulatedDevice::ApiLevel();
  // owner advances with the search, so on return it is the declaring class, which may be a
  // superclass of the one asked for.
  for (owner = &javaClass; owner != nullptr; owner = Super(*owner))
    for (const auto& f : owner->fields())
      if (f.name == name && f.isStatic == isStatic && f.sinceApi <= api && FieldFits(f.type, type)) return &f;
  throw AndroidJavaException::NoSuchField(isStatic, name, type.Descriptor(), javaClass.name());
}

JavaValue JavaClassRegistry::GetField(const JavaClass& javaClass, JavaInstance* self, bool isStatic,
                                      std::string_view name, const JavaType& type) const {
  if (!isStatic && self == nullptr)
    throw AndroidJavaException::NullPointer("read field '" + std::string(name) + "'");
  const JavaClass* owner = nullptr;
  return Convert(FindField(javaClass, isStatic, name, type, owner)->get(self), type);
}

void JavaClassRegistry::SetField(const JavaClass& javaClass, JavaInstance* self, bool isStatic,
                                 std::string_view name, const JavaType& type, const JavaValue& value) const {
  if (!isStatic && self == nullptr)
    throw AndroidJavaException::NullPointer("write field '" + std::string(name) + "'");
  const JavaClass* owner = nullptr;
  const JavaField& f = *FindField(javaClass, isStatic, name, type, owner);
  const std::string field = owner->name() + "." + f.name;
  if (!f.set) throw AndroidJavaException::IllegalAccess("field " + field + " is final");
  // FindField matched the type by kind alone, so the class of an object value is checked here,
  // before the setter sees it. Null passes for a reference field.
  if (!Accepts(f.type, value))
    throw AndroidJavaException::IllegalArgument("field " + field + " of type " + f.type.Descriptor() +
                                                " cannot hold " + value.Descriptor());
  f.set(self, value);
}

}  // namespace quarle::engine
