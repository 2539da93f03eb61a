#pragma once
// The field registry of framework (C++) config records: a record type lists its fields once,
// in column order, and ConfigUtils::ToObject<T> fills a new record from a row of texts with
// it. A field's C++ type says how its text is read; a type the reader has no reading for does
// not compile.
//
//   struct ItemRow { std::int32_t id; std::string name; std::vector<std::int32_t> costs; };
//   template <>
//   const ConfigFields<ItemRow>& ConfigFieldsOf<ItemRow>() {
//     static const ConfigFields<ItemRow> fields(
//         "ItemRow", {{"id", &ItemRow::id}, {"name", &ItemRow::name}, {"costs", &ItemRow::costs}});
//     return fields;
//   }

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "config/config_arrays.h"
#include "config/config_error.h"
#include "engine/text/date_time.h"

namespace quarle {

namespace config_detail {

template <typename T>
inline constexpr bool kIsElement =
    std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::int16_t> || std::is_same_v<T, std::int32_t> ||
    std::is_same_v<T, std::int64_t> || std::is_same_v<T, float> || std::is_same_v<T, double> ||
    std::is_same_v<T, bool> || std::is_same_v<T, std::string>;

template <typename M>
std::string FieldTypeName() {
  if constexpr (std::is_same_v<M, std::string>) {
    return "String";
  } else if constexpr (std::is_same_v<M, engine::DateTime>) {
    return "DateTime";
  } else if constexpr (std::is_same_v<M, ListArray>) {
    return "List<Int32[]>";
  } else if constexpr (std::is_same_v<M, ListListArray>) {
    return "List<List<Int32[]>>";
  } else if constexpr (std::is_same_v<M, std::vector<std::string>>) {
    return "String[]";
  } else if constexpr (kIsElement<M>) {
    return ConfigTypeName<M>();
  } else {
    static_assert(kIsElement<typename M::value_type>,
                  "a config field is a number, boolean, text, date, "
                  "an array of one of those, or a list of integer arrays");
    return std::string(ConfigTypeName<typename M::value_type>()) + "[]";
  }
}

template <typename M>
M ReadField(std::string_view text, const NumberCulture& culture) {
  if constexpr (std::is_same_v<M, engine::DateTime>) {
    return ConfigParse::DateTime(text);
  } else if constexpr (std::is_same_v<M, ListArray>) {
    return ReadListArray(text, culture);
  } else if constexpr (std::is_same_v<M, ListListArray>) {
    return ReadListListArray(text, culture);
  } else if constexpr (kIsElement<M>) {
    return ParseValue<M>(text, culture);
  } else {
    return ReadArray<typename M::value_type>(text, ';', culture);
  }
}

}  // namespace config_detail

template <typename T>
class ConfigFields {
 public:
  struct Field {
    template <typename M>
    Field(const char* fieldName, M T::*member)
        : name(fieldName),
          typeName(config_detail::FieldTypeName<M>()),
          read([member](T& record, std::string_view text, const NumberCulture& culture) {
            record.*member = config_detail::ReadField<M>(text, culture);
          }) {}

    std::string name;
    std::string typeName;
    std::function<void(T&, std::string_view, const NumberCulture&)> read;
  };

  ConfigFields(std::string recordName, std::initializer_list<Field> fields)
      : recordName_(std::move(recordName)), fields_(fields) {}

  const std::string& recordName() const { return recordName_; }
  const std::vector<Field>& fields() const { return fields_; }

  // A new record from `args` (surplus texts are ignored). Throws ConfigError.
  T Read(std::span<const std::string> args, const NumberCulture& culture) const {
    if (args.size() < fields_.size()) {
      const Field& missing = fields_[args.size()];
      throw ConfigError::TooFew(recordName_, {args.begin(), args.end()}, fields_.size(), args.size(),
                                missing.name, missing.typeName);
    }
    T record{};
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      try {
        fields_[i].read(record, args[i], culture);
      } catch (const ConfigValueError& e) {
        throw ConfigError::Field(recordName_, {args.begin(), args.end()}, i, fields_[i].name,
                                 fields_[i].typeName, e.what());
      }
    }
    return record;
  }

 private:
  std::string recordName_;
  std::vector<Field> fields_;
};

// The fields of record type T: specialised once per record type.
template <typename T>
const ConfigFields<T>& ConfigFieldsOf();

}  // namespace quarle
