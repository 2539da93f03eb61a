/*
 * Converts between bytes and hexadecimal text through a digit table one way and DigitValue the
 * other. Empty input gives empty output in both directions.
 */
#include "engine/crypto/hex.h"

#include <stdexcept>

namespace quarle::engine {
int Hex::DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Hex::Lower(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    text.push_back(kDigits[b >> 4]);
    text.push_back(kDigits[b & 0x0f]);
  }
  return text;
}

std::vector<std::uint8_t> Hex::Parse(std::string_view text) {
  if (text.size() % 2 != 0) {
    throw std::invalid_argument("hex text has an odd number of digits (" + std::to_string(text.size()) + ")");
  }
  std::vector<std::uint8_t> bytes(text.size() / 2);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Both digits are looked up before the test, so the error names the first bad offset of the
    // pair.
    int high = DigitValue(text[2 * i]);
    int low = DigitValue(text[2 * i + 1]);
    if (high < 0 || low < 0) {
      throw std::invalid_argument("hex text has a character that is not a hex digit at offset " +
                                  std::to_string(high < 0 ? 2 * i : 2 * i + 1));
    }
    // The first digit is the high half: "a7" gives 10 << 4 | 7 = 167.
    bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
  }
  return bytes;
}

}  // namespace quarle::engine
