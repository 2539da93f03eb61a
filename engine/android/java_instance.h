#pragma once
// One object of the simulated device's Java heap. Each native class of the device derives
// its own instance type from this; the bridge hands them out shared, as Java references.

#include <cstdint>
#include <memory>
#include <string>

namespace quarle::engine {

class JavaClass;

// Always held by a shared_ptr (Java references are shared), so that a method may hand out
// its own receiver, as a builder's "with..." methods do.
class JavaInstance : public std::enable_shared_from_this<JavaInstance> {
 public:
  explicit JavaInstance(const JavaClass& javaClass);
  JavaInstance(const JavaInstance&) = delete;
  JavaInstance& operator=(const JavaInstance&) = delete;
  virtual ~JavaInstance() = default;

  const JavaClass& javaClass() const { return *class_; }
  // Object.hashCode: distinct per instance within a run.
  std::uint32_t identityHash() const { return hash_; }
  // Object.toString: "android.os.StatFs@1f".
  std::string ToString() const;

 private:
  const JavaClass* class_;
  std::uint32_t hash_;
};

// A java.lang.String read as an object (a String result taken as AndroidJavaObject).
class JavaStringInstance final : public JavaInstance {
 public:
  JavaStringInstance(const JavaClass& javaClass, std::string text)
      : JavaInstance(javaClass), text(std::move(text)) {}
  const std::string text;
};

}  // namespace quarle::engine
