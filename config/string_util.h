#pragma once
// Small text helpers of the config tables.

#include <string>
#include <string_view>

namespace quarle {

struct StringUtil {
  // The text before the occurrence number `cIndex` (0 = the first) of `c`; before the last one
  // when there are fewer; `str` itself when `c` does not occur or `cIndex` < 0.
  //   SubstringIndexOf("a/b/c", '/', 1) == "a/b"     SubstringIndexOf("a/b/c", '/', 5) == "a/b"
  template <typename Char>
  static std::basic_string<Char> SubstringIndexOf(std::basic_string_view<Char> str, Char c, int cIndex) {
    if (cIndex < 0) return std::basic_string<Char>(str);
    std::size_t last = std::basic_string_view<Char>::npos;
    int count = 0;
    for (std::size_t i = 0; i < str.size(); ++i) {
      if (str[i] != c) continue;
      if (count++ == cIndex) return std::basic_string<Char>(str.substr(0, i));
      last = i;
    }
    return std::basic_string<Char>(last == std::basic_string_view<Char>::npos ? str : str.substr(0, last));
  }
  static std::string SubstringIndexOf(std::string_view str, char c, int cIndex) {
    return SubstringIndexOf<char>(str, c, cIndex);
  }
};

}  // namespace quarle
