#pragma once
// The config value reader: rows of the game's configuration tables (one text per column) into
// records, and the text-to-array readings the rows use, with fixed separators. Framework (C++)
// records list their fields in a ConfigFields registry (config_record.h); records of the
// hot-fix code are read by reflection in its domain (ManagedRecordReader), through the
// ConfigUtils class of Quarle.Framework.dll, whose internal calls RegisterInternalCalls binds.
// Numbers are read by the runtime's rules for a culture: the hot-fix code's current culture on
// its calls, the invariant culture here unless another is given.
//
//   ItemRow row = ConfigUtils::ToObject<ItemRow>(std::vector<std::string>{"7", "Sword", "1;2;3"});
//   ConfigUtils::GetListListArray("1_2;3#4")   // {{{1, 2}, {3}}, {{4}}}

#include <mono/utils/mono-forward.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/config_record.h"

namespace quarle {

class ConfigUtils {
 public:
  static constexpr char split_default = ';';
  static constexpr char split_item = '_';
  static constexpr char split_item_multi = '#';

  using ListArray = config_detail::ListArray;
  using ListListArray = config_detail::ListListArray;

  // A framework record from a row. Throws ConfigError naming the record, the row and the field.
  template <typename T>
  static T ToObject(std::span<const std::string> args,
                    const NumberCulture& culture = NumberCulture::Invariant()) {
    return ConfigFieldsOf<T>().Read(args, culture);
  }
  template <typename T>
  static T ToObjectWithEditor(std::span<const std::string> args,
                              const NumberCulture& culture = NumberCulture::Invariant()) {
    return ToObject<T>(args, culture);
  }

  // The text as T (a number, a boolean or the text itself). Throws ConfigValueError.
  template <typename T>
  static T GetValue(std::string_view str, const NumberCulture& culture = NumberCulture::Invariant()) {
    return config_detail::ParseValue<T>(str, culture);
  }
  static std::int32_t GetValue_int(std::string_view str,
                                   const NumberCulture& culture = NumberCulture::Invariant());

  // Every part between separators, empty ones included; an empty array for "". Throws
  // ConfigValueError naming the part that does not read.
  template <typename T>
  static std::vector<T> GetArray(std::string_view str, char separator,
                                 const NumberCulture& culture = NumberCulture::Invariant()) {
    return config_detail::ReadArray<T>(str, separator, culture);
  }
  static std::vector<std::uint8_t> GetArray_byte(std::string_view str, char separator);
  static std::vector<std::int16_t> GetArray_short(std::string_view str, char separator);
  static std::vector<std::int32_t> GetArray_int(std::string_view str, char separator);
  static std::vector<std::int64_t> GetArray_long(std::string_view str, char separator);
  static std::vector<float> GetArray_float(std::string_view str, char separator);
  static std::vector<double> GetArray_double(std::string_view str, char separator);
  static std::vector<bool> GetArray_bool(std::string_view str, char separator);
  static std::vector<std::string> GetArray_string(std::string_view str, char separator);

  // "1_2;3" -> {1, 2}, {3}.
  static ListArray GetListArray(std::string_view str,
                                const NumberCulture& culture = NumberCulture::Invariant());
  // "1_2;3#4" -> {{1, 2}, {3}}, {{4}}.
  static ListListArray GetListListArray(std::string_view str,
                                        const NumberCulture& culture = NumberCulture::Invariant());

  // The hot-fix side. After registration, reads in `domain` make Lang fields from their texts
  // with the domain's Lang class; `appDomain` is the last domain registered.
  static void RegisterInterpreterRedirection(MonoDomain* domain);
  static bool IsRedirected(MonoDomain* domain);
  static MonoDomain* appDomain();
  // The internal calls of the managed ConfigUtils, StringUtil (once per process; kept until the
  // runtime starts).
  static void RegisterInternalCalls();
};

}  // namespace quarle
