#pragma once
// Where the JSON mapper is in a document ("$.items[2].id"), kept as it walks so that an error
// names the place.

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "hotfix/json_mapper.h"

namespace quarle {

class JsonPath {
 public:
  void Push(std::string key) { steps_.emplace_back(std::move(key)); }
  void Push(std::size_t index) { steps_.emplace_back(index); }
  void Pop() { steps_.pop_back(); }
  std::size_t Depth() const { return steps_.size(); }

  std::string Text() const {
    std::string text = "$";
    for (const auto& step : steps_) {
      if (const auto* key = std::get_if<std::string>(&step)) {
        text += '.';
        text += *key;
      } else {
        text += '[' + std::to_string(std::get<std::size_t>(step)) + ']';
      }
    }
    return text;
  }

  [[noreturn]] void Fail(const std::string& what) const { throw JsonMappingError(Text() + ": " + what); }

 private:
  std::vector<std::variant<std::string, std::size_t>> steps_;
};

}  // namespace quarle
