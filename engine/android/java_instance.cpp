#include "engine/android/java_instance.h"

#include <cstdio>

#include "engine/android/java_class.h"

namespace quarle::engine {
namespace {
// Sequential rather than address-based, so that call logs read the same in every run.
std::uint32_t nextHash = 0x100;
}  // namespace

JavaInstance::JavaInstance(const JavaClass& javaClass) : class_(&javaClass), hash_(nextHash++) {}

std::string JavaInstance::ToString() const {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%x", hash_);
  return class_->name() + "@" + hex;
}

}  // namespace quarle::engine
