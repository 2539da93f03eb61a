#pragma once
// The array readings of config texts, on UTF-8 and UTF-16 text alike: a text split at a
// separator, every part kept (so "1;;2" has three parts, and fails on the empty one for number
// types), each part read as the element type; none or the empty text gives an empty array.
// A part that does not read fails with its place: part 2 of "1;;2": "" is not an Int32.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "config/config_parse.h"
#include "engine/clr/clr_string.h"

namespace quarle::config_detail {

template <typename Char>
std::string Utf8(std::basic_string_view<Char> text) {
  if constexpr (sizeof(Char) == 1) {
    return std::string(text);
  } else {
    return engine::Utf16ToUtf8(text);
  }
}

// Calls f(part, index) for every part of `text` between separators, empty ones included.
template <typename Char, typename F>
void SplitEach(std::basic_string_view<Char> text, Char separator, F&& f) {
  std::size_t start = 0, index = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    f(text.substr(start, end == std::basic_string_view<Char>::npos ? std::basic_string_view<Char>::npos
                                                                   : end - start),
      index++);
    if (end == std::basic_string_view<Char>::npos) return;
    start = end + 1;
  }
}

template <typename T, typename Char>
T ParseValue(std::basic_string_view<Char> text, const NumberCulture& culture) {
  if constexpr (std::is_same_v<T, bool>) {
    return ConfigParse::Boolean(text);
  } else if constexpr (std::is_same_v<T, float>) {
    return ConfigParse::Single(text, culture);
  } else if constexpr (std::is_same_v<T, double>) {
    return ConfigParse::Double(text, culture);
  } else if constexpr (std::is_integral_v<T>) {
    return ConfigParse::Integer<T>(text, culture);
  } else {
    static_assert(std::is_same_v<T, std::basic_string<Char>>, "elements are numbers, booleans or texts");
    return T(text);
  }
}

template <typename T, typename Char>
std::vector<T> ReadArray(std::basic_string_view<Char> text, Char separator, const NumberCulture& culture) {
  std::vector<T> out;
  if (text.empty()) return out;
  SplitEach(text, separator, [&](std::basic_string_view<Char> part, std::size_t index) {
    try {
      out.push_back(ParseValue<T>(part, culture));
    } catch (const ConfigValueError& e) {
      throw ConfigValueError("part " + std::to_string(index + 1) + " of \"" + Utf8(text) + "\": " + e.what());
    }
  });
  return out;
}

using ListArray = std::vector<std::vector<std::int32_t>>;
using ListListArray = std::vector<ListArray>;

// "1_2;3": arrays split at ';', integers at '_'.
template <typename Char>
ListArray ReadListArray(std::basic_string_view<Char> text, const NumberCulture& culture) {
  ListArray out;
  if (text.empty()) return out;
  SplitEach(text, Char(';'), [&](std::basic_string_view<Char> part, std::size_t) {
    out.push_back(ReadArray<std::int32_t>(part, Char('_'), culture));
  });
  return out;
}

// "1_2;3#4": groups split at '#', each a list of arrays. Unlike a whole text, an empty group
// is one empty array: "1#" is ([1]), ([]).
template <typename Char>
ListListArray ReadListListArray(std::basic_string_view<Char> text, const NumberCulture& culture) {
  ListListArray out;
  if (text.empty()) return out;
  SplitEach(text, Char('#'), [&](std::basic_string_view<Char> group, std::size_t) {
    ListArray& arrays = out.emplace_back();
    SplitEach(group, Char(';'), [&](std::basic_string_view<Char> part, std::size_t) {
      arrays.push_back(ReadArray<std::int32_t>(part, Char('_'), culture));
    });
  });
  return out;
}

}  // namespace quarle::config_detail
