#pragma once
// The managed arrays and lists the config reader answers: T[] of numbers, booleans and texts,
// List<int[]> and List<List<int[]>>, made in the current domain.

#include <mono/metadata/object-forward.h>

#include <string>
#include <vector>

#include "config/config_arrays.h"

namespace quarle {

struct ManagedArrays {
  // `element` is the managed class of T (Byte for std::uint8_t, String for std::u16string).
  template <typename T>
  static MonoArray* Of(MonoClass* element, const std::vector<T>& values);
  static MonoObject* ListArrayOf(const config_detail::ListArray& values);
  static MonoObject* ListListArrayOf(const config_detail::ListListArray& values);
};

}  // namespace quarle
