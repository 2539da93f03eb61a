#pragma once
// Hexadecimal text of byte strings: digests are shown as lower-case hex, and build settings
// (the cipher's initialisation vector) are written as hex.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quarle::engine {

class Hex {
 public:
  // Two lower-case digits per byte, most significant digit first.
  static std::string Lower(std::span<const std::uint8_t> bytes);
  // Upper- or lower-case digits, two per byte; throws std::invalid_argument for an odd length
  // or a character that is not a hex digit.
  static std::vector<std::uint8_t> Parse(std::string_view text);
  // The value of one hex digit (either case), or -1 for any other character.
  static int DigitValue(char c);
};

}  // namespace quarle::engine
