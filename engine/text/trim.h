#pragma once
// String.Trim() of the managed side for the texts the player reads from files ("ch", "v"):
// the UTF-8 text without leading and trailing white space as Char.IsWhiteSpace knows it —
// the ASCII controls TAB to CR, space, NEL (U+0085), no-break space (U+00A0), the Unicode
// space separators (U+1680, U+2000 to U+200A, U+202F, U+205F, U+3000) and the line and
// paragraph separators (U+2028, U+2029). A byte-order mark is no white space: the managed
// file reads drop it before the text is seen, as WithoutByteOrderMark does.
//
//   std::string name(Trim(WithoutByteOrderMark(*text)));

#include <string_view>

namespace quarle::engine {

std::string_view Trim(std::string_view text);

// The text without a leading UTF-8 byte-order mark (EF BB BF).
constexpr std::string_view WithoutByteOrderMark(std::string_view text) {
  return text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
}

}  // namespace quarle::engine
