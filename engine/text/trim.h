#pragma once
// String.Trim() of the managed side for the texts the player reads from files: the text
// without leading and trailing white space (space, tab, CR, LF, vertical tab, form feed).

#include <string_view>

namespace quarle::engine {

constexpr std::string_view Trim(std::string_view text) {
  constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";
  const auto first = text.find_first_not_of(kWhiteSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

}  // namespace quarle::engine
