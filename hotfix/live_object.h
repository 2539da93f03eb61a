#pragma once
// The live scene object or component of an instance id that managed code handed over, as the
// type the call needs; a clear error when it has been destroyed or is of another type.

#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/core/object.h"

namespace quarle {

template <typename T>
T& LiveObject(std::int32_t id, const char* what) {
  auto* typed = dynamic_cast<T*>(engine::Object::FindById(id));
  if (typed == nullptr) {
    throw std::invalid_argument(std::string(what) + " (instance id " + std::to_string(id) +
                                ") has been destroyed or is of another type");
  }
  return *typed;
}

}  // namespace quarle
