// Internal calls of Quarle.Native.ConfigNative: the managed ConfigUtils and StringUtil. Texts
// are read where they are, as UTF-16; errors reach hot-fix code as ConfigException.
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>

#include <array>
#include <stdexcept>

#include "config/config_utils.h"
#include "config/managed_arrays.h"
#include "config/managed_record_reader.h"
#include "config/string_util.h"
#include "engine/clr/clr_error.h"
#include "engine/clr/clr_runtime.h"
#include "engine/clr/clr_string.h"
#include "hotfix/native_call.h"

namespace quarle {
namespace {

using Text = std::u16string_view;

// Selectors shared with ConfigNative.cs.
enum Mode { kWithStoredDomain = 0, kRedirected = 1, kWithoutDomain = 2 };
// The element type GetArray reads. The numbers cross from managed code as plain integers, so both
// sides must change together; a number outside the list fails there with invalid_argument.
enum Kind {
  kByte = 0,
  kInt16 = 1,
  kInt32 = 2,
  kInt64 = 3,
  kSingle = 4,
  kDouble = 5,
  kBoolean = 6,
  kString = 7
};

// A null string reads as the empty text, so callers for which null is an error test for it before
// they call this. The view points into the managed string and copies nothing, so it must not
// outlive that string.
Text View(MonoString* text) {
  if (text == nullptr) return {};
  return {reinterpret_cast<const char16_t*>(mono_string_chars(text)),
          static_cast<std::size_t>(mono_string_length(text))};
}

// The symbols ConfigUtils.Culture hands over: decimal and group separators, negative and
// positive signs, NaN, +infinity, -infinity. Worked out again only when they change.
const NumberCulture& CultureOf(MonoArray* symbols) {
  // Kept from call to call: the symbols last seen, as own copies because a view would not outlast
  // its string, and the culture made from them. Callers get a reference to this one culture, so a
  // later call with other symbols changes what they see.
  static std::array<std::u16string, 7> seen;
  static NumberCulture culture = NumberCulture::Invariant();
  // A missing array, or one without exactly seven symbols, means the invariant culture and leaves
  // the stored one as it was.
  if (symbols == nullptr || mono_array_length(symbols) != seen.size()) return NumberCulture::Invariant();
  bool same = true;
  for (std::size_t i = 0; i < seen.size() && same; ++i)
    same = View(mono_array_get(symbols, MonoString*, i)) == seen[i];
  if (same) return culture;
  for (std::size_t i = 0; i < seen.size(); ++i) seen[i] = View(mono_array_get(symbols, MonoString*, i));
  // The setters are given UTF-8, while the comparison above works on the UTF-16 copies and so
  // converts nothing when the symbols are unchanged.
  const auto utf8 = [&](std::size_t i) { return engine::Utf16ToUtf8(seen[i]); };
  culture.SetDecimalSeparator(utf8(0));
  culture.SetGroupSeparator(utf8(1));
  culture.SetNegativeSign(utf8(2));
  culture.SetPositiveSign(utf8(3));
  culture.SetNaNSymbol(utf8(4));
  culture.SetPositiveInfinitySymbol(utf8(5));
  culture.SetNegativeInfinitySymbol(utf8(6));
  return culture;
}

// Config errors as ConfigException, every other error as NativeCall has it.
template <typename F>
auto Guard(F&& body) noexcept {
  // The inner catch turns a ConfigValueError, which knows the value but no row, into the
  // ConfigError that this call raises as ConfigException. Without it a bad number would go the way
  // of the other errors.
  return NativeCallRaising<ConfigError>("ConfigException", [&] {
    try {
      return body();
    } catch (const ConfigValueError& e) {
      throw ConfigError(e.what());
    }
  });
}

MonoObject* ReadValue(MonoReflectionType* type, MonoArray* args, std::int32_t mode, MonoArray* culture) {
  return Guard([&] {
    if (type == nullptr) throw std::invalid_argument("ConfigUtils.ToObject: no type");
    // Modes 0 and 1 are treated alike here: both depend on whether the current domain is
    // redirected. Mode 2 rules the language handling out without asking.
    const bool withLang = mode != kWithoutDomain && ConfigUtils::IsRedirected(mono_domain_get());
    return ManagedRecordReader::ReadValue(mono_class_from_mono_type(mono_reflection_type_get_type(type)),
                                          args, withLang, CultureOf(culture));
  });
}

std::int32_t GetValueInt(MonoString* str, MonoArray* culture) {
  return Guard([&] {
    // Tested here because View would make null an empty text, and the message would then quote ""
    // instead of saying that the text is missing.
    if (str == nullptr) throw ConfigValueError("no text where an Int32 is due");
    return ConfigParse::Integer<std::int32_t>(View(str), CultureOf(culture));
  });
}

MonoArray* GetArray(std::int32_t kind, MonoString* str, std::uint16_t separator, MonoArray* symbols) {
  return Guard([&]() -> MonoArray* {
    // Null gives an empty text and so an empty array, unlike GetValueInt, which refuses null.
    const Text text = View(str);
    const auto sep = static_cast<char16_t>(separator);
    const NumberCulture& culture = CultureOf(symbols);
    using config_detail::ReadArray;
    // Each case pairs a C++ element type with the managed class of the array made from it. The two
    // must agree in size and meaning, as Int16 does with std::int16_t.
    switch (kind) {
      case kByte:
        return ManagedArrays::Of(mono_get_byte_class(), ReadArray<std::uint8_t>(text, sep, culture));
      case kInt16:
        return ManagedArrays::Of(mono_get_int16_class(), ReadArray<std::int16_t>(text, sep, culture));
      case kInt32:
        return ManagedArrays::Of(mono_get_int32_class(), ReadArray<std::int32_t>(text, sep, culture));
      case kInt64:
        return ManagedArrays::Of(mono_get_int64_class(), ReadArray<std::int64_t>(text, sep, culture));
      case kSingle:
        return ManagedArrays::Of(mono_get_single_class(), ReadArray<float>(text, sep, culture));
      case kDouble:
        return ManagedArrays::Of(mono_get_double_class(), ReadArray<double>(text, sep, culture));
      case kBoolean:
        return ManagedArrays::Of(mono_get_boolean_class(), ReadArray<bool>(text, sep, culture));
      case kString:
        return ManagedArrays::Of(mono_get_string_class(), ReadArray<std::u16string>(text, sep, culture));
      default:
        throw std::invalid_argument("no such array kind");
    }
  });
}

MonoObject* GetListArray(MonoString* str, MonoArray* symbols) {
  return Guard([&] {
    // "1_2;3" becomes two arrays, [1, 2] and [3]; a null or empty text becomes an empty list.
    return ManagedArrays::ListArrayOf(config_detail::ReadListArray(View(str), CultureOf(symbols)));
  });
}

MonoObject* GetListListArray(MonoString* str, MonoArray* symbols) {
  return Guard([&] {
    return ManagedArrays::ListListArrayOf(config_detail::ReadListListArray(View(str), CultureOf(symbols)));
  });
}

void Redirect() {
  // Registers for the domain current at this call, and ReadValue asks about the domain current at
  // its own call, so the two must run in the same domain to concern each other.
  Guard([] { ConfigUtils::RegisterInterpreterRedirection(mono_domain_get()); });
}

MonoString* SubstringIndexOf(MonoString* str, std::uint16_t c, std::int32_t cIndex) {
  return Guard([&] {
    if (str == nullptr) throw std::invalid_argument("StringUtil.SubstringIndexOf: no text");
    const std::u16string cut =
        StringUtil::SubstringIndexOf<char16_t>(View(str), static_cast<char16_t>(c), cIndex);
    // The length is passed in UTF-16 units, so null characters within the text are kept. The
    // runtime makes its own copy, which lets the local string go on return.
    return mono_string_new_utf16(mono_domain_get(), reinterpret_cast<const mono_unichar2*>(cut.data()),
                                 static_cast<std::int32_t>(cut.size()));
  });
}

void Register() {
  using engine::ClrRuntime;
  // A key is the managed class, "::" and the method name. The runtime calls the plain function
  // pointer, so parameter and return types must match the managed declaration.
  // RegisterInterpreterRedirection is the one name that differs from its C++ function, Redirect.
  const std::string prefix = "Quarle.Native.ConfigNative::";
  ClrRuntime::AddInternalCall(prefix + "ReadValue", &ReadValue);
  ClrRuntime::AddInternalCall(prefix + "GetValueInt", &GetValueInt);
  ClrRuntime::AddInternalCall(prefix + "GetArray", &GetArray);
  ClrRuntime::AddInternalCall(prefix + "GetListArray", &GetListArray);
  ClrRuntime::AddInternalCall(prefix + "GetListListArray", &GetListListArray);
  ClrRuntime::AddInternalCall(prefix + "RegisterInterpreterRedirection", &Redirect);
  ClrRuntime::AddInternalCall(prefix + "SubstringIndexOf", &SubstringIndexOf);
}

}  // namespace

void ConfigUtils::RegisterInternalCalls() {
  // A local static is initialised once, even when threads race, so repeated calls register nothing
  // twice. If Register throws, the next call tries again.
  static const bool done = (Register(), true);
  (void)done;
}

}  // namespace quarle
