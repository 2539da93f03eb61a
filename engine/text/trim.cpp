#include "engine/text/trim.h"

#include <cstdint>

namespace quarle::engine {
namespace {

bool IsWhiteSpace(std::uint32_t c) {
  return (c >= 0x09 && c <= 0x0d) || c == 0x20 || c == 0x85 || c == 0xa0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029 || c == 0x202f || c == 0x205f ||
         c == 0x3000;
}

// The length of the well-formed UTF-8 sequence for a white-space character at the start of
// `text`, or 0. Every white-space character takes at most three bytes.
std::size_t LeadingSpace(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  if (text.empty()) return 0;
  if (byte(0) < 0x80) return IsWhiteSpace(byte(0)) ? 1 : 0;
  if ((byte(0) & 0xe0) == 0xc0 && text.size() >= 2 && (byte(1) & 0xc0) == 0x80)
    return IsWhiteSpace(((byte(0) & 0x1fu) << 6) | (byte(1) & 0x3fu)) ? 2 : 0;
  if ((byte(0) & 0xf0) == 0xe0 && text.size() >= 3 && (byte(1) & 0xc0) == 0x80 && (byte(2) & 0xc0) == 0x80)
    return IsWhiteSpace(((byte(0) & 0x0fu) << 12) | ((byte(1) & 0x3fu) << 6) | (byte(2) & 0x3fu)) ? 3 : 0;
  return 0;
}

// The same for a white-space character that ends `text`.
std::size_t TrailingSpace(std::string_view text) {
  for (std::size_t n = 1; n <= 3 && n <= text.size(); ++n) {
    const auto lead = static_cast<std::uint8_t>(text[text.size() - n]);
    if ((lead & 0xc0) == 0x80) continue;  // a continuation byte: the sequence starts further back
    return LeadingSpace(text.substr(text.size() - n)) == n ? n : 0;
  }
  return 0;
}

}  // namespace

std::string_view Trim(std::string_view text) {
  while (const std::size_t n = LeadingSpace(text)) text.remove_prefix(n);
  while (const std::size_t n = TrailingSpace(text)) text.remove_suffix(n);
  return text;
}

}  // namespace quarle::engine
