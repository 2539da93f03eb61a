/*
 * Converts between raw path bytes and their percent-encoded form in URLs. Encoding works byte by
 * byte without checking for existing escapes, so encoding twice turns "%20" into "%2520". Decoding
 * reverses one round of it and gives no result at all if an escape is bad.
 */
#include "engine/text/url_path.h"

namespace quarle::engine {
namespace {

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string UrlPath::Encode(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(path.size());
  for (const char ch : path) {
    // Unsigned, because a negative char would make the shift below index outside kHex; byte 0xC3
    // gives "%C3".
    const auto c = static_cast<unsigned char>(ch);
    if (c == '/' || IsUnreserved(c)) {
      out += ch;
      continue;
    }
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 0xf];
  }
  return out;
}

std::string UrlPath::FileUrl(std::string_view path) { return "file://" + Encode(path); }

std::optional<std::string> UrlPath::Decode(std::string_view encoded) {
  std::string out;
  out.reserve(encoded.size());
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    if (encoded[i] != '%') {
      out += encoded[i];
      continue;
    }
    // Both digits must lie inside the text: "%4" at the end yields -1 and fails instead of reading
    // past it.
    const int high = i + 2 < encoded.size() ? DigitValue(encoded[i + 1]) : -1;
    const int low = high >= 0 ? DigitValue(encoded[i + 2]) : -1;
    if (low < 0) return std::nullopt;
    const char c = static_cast<char>(high * 16 + low);
    if (c == '\0') return std::nullopt;
    out += c;
    i += 2;
  }
  return out;
}

}  // namespace quarle::engine
