#pragma once
// Culture-aware text comparison, as the managed string.Compare(a, b) / String.CompareTo give
// it in the invariant culture on Mono 6.8. The version check uses it to decide whether the
// installed application is older than the server's newest one, so it orders texts the way a
// person reads words, not numbers:
//
//   CultureCompare("1.0.10", "1.0.9") < 0     // character by character: '1' before '9'
//   CultureCompare("1.0.3-beta", "1.0.3") > 0 // a longer text after its prefix
//   CultureCompare("abc", "ABD") < 0          // letters first ignore case
//   CultureCompare("a", "A") < 0              // and only then put lower before upper case
//
// For ASCII the answer is Mono's, level by level:
//   1. Characters compare by their main weight, skipping hyphens, apostrophes and control
//      characters: white space (space, tab, line feed, vertical tab, form feed, carriage
//      return), then ! " # $ % & ( ) * , . / : ; ? @ [ \ ] ^ _ ` { | } ~, then + < = >, then
//      the digits, then the letters a..z with case ignored. The first difference decides.
//   2. When one text runs out first, the other one is greater, even if all it has left are
//      hyphens, apostrophes or control characters ("a-" > "A").
//   3. The first difference in letter case: lower before upper ("aB" < "Ab").
//   4. The first difference among the skipped characters, position by position: a text that
//      has one where the other has a normal character is greater ("co-op" > "coop"); two of
//      them compare as U+0001..U+0008, U+000E..U+001F, U+007F, apostrophe, hyphen.
//   NUL is ignored everywhere.
//
// Not covered:
//   - NUL is where this departs from Mono. Mono ignores it too, except right after a text's
//     first character, where it answers inconsistently ("a\0c" < "ab" < "ac", yet
//     "a\0c" == "ac").
//   - Other cultures, and the comparison options (ignore case, ordinal, string sort).
//   - Mono's tables beyond ASCII. Every other character sorts after all of ASCII, by code
//     point, with no case, accent or width folding: Mono puts "é" between "e" and "f", this
//     puts it after "z". A byte that does not start a well-formed UTF-8 sequence reads as
//     U+FFFD.

#include <string_view>

namespace quarle::engine {

// Negative when `a` sorts before `b`, zero when they are equal, positive after. Both are UTF-8.
int CultureCompare(std::string_view a, std::string_view b);

}  // namespace quarle::engine
