#pragma once
// The argument block of one invocation, converted from ClrValue to what Mono expects
// (a pointer to the raw value for value-type parameters, the object itself for reference
// parameters). It must live on the stack: the collector scans native stacks
// conservatively and so sees, and pins, the strings and boxes made here, while it would
// not see them on the heap.

#include <mono/metadata/object.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "engine/clr/clr_value.h"

namespace quarle::engine {

class ClrArguments {
 public:
  static constexpr int kMaxArguments = 16;

  // Throws ClrError when the count differs from the method's or an argument does not fit.
  ClrArguments(MonoMethod* method, std::span<const ClrValue> values);
  ClrArguments(const ClrArguments&) = delete;
  ClrArguments& operator=(const ClrArguments&) = delete;

  void** Params() { return params_.data(); }

  // The invocation's result (boxed by Mono for value types) as a ClrValue: null, the
  // listed primitive kinds (smaller integers widen), text, or else an object handle.
  static ClrValue ResultOf(MonoObject* result);
  // `value` as a managed object: primitives boxed, text as a new string.
  static MonoObject* Box(const ClrValue& value);

 private:
  struct alignas(8) Slot {
    unsigned char bytes[8];
  };

  void Convert(MonoMethod* method, int index, MonoType* type, const ClrValue& value);
  template <typename T>
  void Store(int index, T value);
  // False when `value` is missing or out of T's range.
  template <typename T>
  bool StoreIntegral(int index, std::optional<std::int64_t> value);

  std::array<Slot, kMaxArguments> slots_{};
  std::array<void*, kMaxArguments> params_{};
};

}  // namespace quarle::engine
