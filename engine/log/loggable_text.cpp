#include "engine/log/loggable_text.h"

#include <cstdint>
#include <cstdio>

namespace quarle::engine {
namespace {

void AppendHex(std::string& out, const char* prefix, unsigned value, int digits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%s%0*X", prefix, digits, value);
  out += buffer;
}

// The length of the well-formed UTF-8 sequence at `at` (shortest form, no surrogates, at
// most U+10FFFF), 0 when the byte there starts none; its code point in `cp`.
std::size_t SequenceAt(std::string_view text, std::size_t at, std::uint32_t& cp) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  std::uint32_t min = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, cp = lead & 0x1F, min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, cp = lead & 0x0F, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, cp = lead & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (text.size() - at < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

std::string LoggableText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c < 0x80) {
      if (c == '\n') {
        out += "\\n";
      } else if (c == '\r') {
        out += "\\r";
      } else if (c == '\t') {
        out += "\\t";
      } else if (c < 0x20 || c == 0x7F) {
        AppendHex(out, "\\x", c, 2);
      } else {
        out += static_cast<char>(c);
      }
      ++at;
      continue;
    }
    std::uint32_t cp = 0;
    const std::size_t length = SequenceAt(text, at, cp);
    if (length == 0) {
      AppendHex(out, "\\x", c, 2);
      ++at;
    } else {
      // C1 controls (U+0085 is a line break to some readers, U+009B a terminal's CSI).
      if (cp <= 0x9F) {
        AppendHex(out, "\\u", cp, 4);
      } else {
        out.append(text.substr(at, length));
      }
      at += length;
    }
  }
  return out;
}

}  // namespace quarle::engine
