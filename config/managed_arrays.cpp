/*
 * Copies native vectors into managed objects of the current domain. Flat vectors become arrays
 * through Of; nested ones are first laid out as managed arrays and then handed to the List<T>
 * constructor that takes a collection. The list types and their constructors are looked up once
 * and kept in function statics. A failed lookup throws ClrError, and an exception raised inside a
 * constructor comes out as ClrException.
 */
#include "config/managed_arrays.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>

#include <cstdint>
#include <cstring>

#include "engine/clr/clr_error.h"

namespace quarle {
namespace {

struct ListType {
  MonoClass* type = nullptr;
  MonoMethod* constructor = nullptr;  // List<T>(IEnumerable<T>)
};

ListType Resolve(const char* name) {
  std::string copy = name;  // the parser writes into its argument
  MonoType* type = mono_reflection_type_from_name(copy.data(), mono_get_corlib());
  if (type == nullptr) throw engine::ClrError(std::string("the runtime has no ") + name);
  ListType out{mono_class_from_mono_type(type)};
  void* cursor = nullptr;
  // List<T> has constructors taking nothing, an Int32 capacity and an IEnumerable<T>. One
  // parameter leaves the last two, and only the collection is a generic instance, so the capacity
  // constructor is never picked.
  while (MonoMethod* method = mono_class_get_methods(out.type, &cursor)) {
    MonoMethodSignature* signature = mono_method_signature(method);
    void* it = nullptr;
    if (std::string_view(mono_method_get_name(method)) == ".ctor" &&
        mono_signature_get_param_count(signature) == 1 &&
        mono_type_get_type(mono_signature_get_params(signature, &it)) == MONO_TYPE_GENERICINST)
      out.constructor = method;
  }
  if (out.constructor == nullptr)
    throw engine::ClrError(std::string(name) + " has no constructor from a collection");
  return out;
}

// A static whose initialiser throws stays uninitialised, so after a failed lookup the next call
// tries again.
const ListType& IntArrayList() {
  static const ListType list = Resolve("System.Collections.Generic.List`1[System.Int32[]]");
  return list;
}

const ListType& IntArrayListList() {
  static const ListType list =
      Resolve("System.Collections.Generic.List`1[System.Collections.Generic.List`1[System.Int32[]]]");
  return list;
}

// mono_object_new only allocates; the list is unusable until its constructor has run. A reference
// argument is passed as the object pointer itself, and T[] is accepted because it implements
// IEnumerable<T>.
MonoObject* NewList(const ListType& list, MonoArray* items) {
  MonoObject* object = mono_object_new(mono_domain_get(), list.type);
  void* args[] = {items};
  MonoObject* exception = nullptr;
  mono_runtime_invoke(list.constructor, object, args, &exception);
  if (exception != nullptr) throw engine::ClrException::FromManaged(exception);
  return object;
}

// Builds an int[][]: {{1, 2}, {3}} becomes an array of two, holding an int[2] and an int[1].
MonoArray* IntArrays(const config_detail::ListArray& values) {
  static MonoClass* intArray = mono_array_class_get(mono_get_int32_class(), 1);
  MonoArray* out = mono_array_new(mono_domain_get(), intArray, values.size());
  for (std::size_t i = 0; i < values.size(); ++i)
    mono_array_setref(out, i, ManagedArrays::Of(mono_get_int32_class(), values[i]));
  return out;
}

}  // namespace

template <typename T>
MonoArray* ManagedArrays::Of(MonoClass* element, const std::vector<T>& values) {
  MonoDomain* domain = mono_domain_get();
  MonoArray* array = mono_array_new(domain, element, values.size());
  // Three ways to fill: strings are references and need the collector's write barrier, which
  // mono_array_setref applies; std::vector<bool> packs bits and has no data() to copy from; the
  // other types have the layout of their managed elements and are copied as one block.
  if constexpr (std::is_same_v<T, std::u16string>) {
    for (std::size_t i = 0; i < values.size(); ++i) {
      mono_array_setref(
          array, i,
          mono_string_new_utf16(domain, reinterpret_cast<const mono_unichar2*>(values[i].data()),
                                static_cast<std::int32_t>(values[i].size())));
    }
  } else if constexpr (std::is_same_v<T, bool>) {
    for (std::size_t i = 0; i < values.size(); ++i) mono_array_set(array, MonoBoolean, i, values[i] ? 1 : 0);
  } else if (!values.empty()) {
    // The copy trusts that `element` is as wide as T: three std::int32_t values write 12 bytes. An
    // empty vector is kept out because it has no element 0 to address.
    std::memcpy(mono_array_addr_with_size(array, sizeof(T), 0), values.data(), values.size() * sizeof(T));
  }
  return array;
}

// The template's body is visible only here, so other files can link to just these instantiations;
// a new element type needs its own line.
template MonoArray* ManagedArrays::Of(MonoClass*, const std::vector<std::uint8_t>&);
template MonoArray* ManagedArrays::Of(MonoClass*, const std::vector<std::int16_t>&);
template MonoArray* ManagedArrays::Of(MonoClass*, const std::vector<std::int32_t>&);
template MonoArray* ManagedArrays::Of(MonoClass*, const std::vector<std::int64_t>&);
template MonoArray* ManagedArrays::Of(MonoClass*, const std::vector<float>&);
template MonoArray* ManagedArrays::Of(MonoClass*, const std::vector<double>&);
template MonoArray* ManagedArrays::Of(MonoClass*, const std::vector<bool>&);
template MonoArray* ManagedArrays::Of(MonoClass*, const std::vector<std::u16string>&);

MonoObject* ManagedArrays::ListArrayOf(const config_detail::ListArray& values) {
  return NewList(IntArrayList(), IntArrays(values));
}

// The outer list's elements are List<int[]> objects, so each inner list is finished before it is
// stored: {{{1, 2}, {3}}, {{4}}} gives an array of two lists, which is then wrapped.
MonoObject* ManagedArrays::ListListArrayOf(const config_detail::ListListArray& values) {
  MonoArray* lists = mono_array_new(mono_domain_get(), IntArrayList().type, values.size());
  for (std::size_t i = 0; i < values.size(); ++i) mono_array_setref(lists, i, ListArrayOf(values[i]));
  return NewList(IntArrayListList(), lists);
}

}  // namespace quarle
