#pragma once
// A config row that does not fit its record: the message names the record type, the row (its
// texts, shortened) and the field (its name, position and type), then what is wrong:
//   HotFix_Quarle.ItemRow: row ["7", "abc", "1;2;3"]: field "level" (2nd, Int32): "abc" is not an Int32
// The hot-fix code receives it as a ConfigException.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quarle {

class ConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;

  // `row`: the row's texts (null ones as std::nullopt are written as null by the caller).
  static ConfigError Field(std::string_view record, const std::vector<std::string>& row, std::size_t index,
                           std::string_view name, std::string_view typeName, std::string_view reason);
  // The row has fewer texts than the record has fields; `index` is the first field without one.
  static ConfigError TooFew(std::string_view record, const std::vector<std::string>& row, std::size_t fields,
                            std::size_t index, std::string_view name, std::string_view typeName);
};

}  // namespace quarle
