/*
 * Converts text between UTF-8 and UTF-16 and builds or reads Mono strings with the result. Each
 * direction walks its input one code point at a time, through DecodeUtf8 on the way in and
 * AppendUtf8 on the way out. Malformed input turns into replacement characters, so the converters
 * have no error result.
 */
#include "engine/clr/clr_string.h"

#include <mono/metadata/appdomain.h>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace quarle::engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `text[i]` and advances `i`; a malformed sequence (bad lead
// byte, missing continuation, overlong form, surrogate, above U+10FFFF) yields U+FFFD
// and skips only its first byte, the way browsers and .NET decoders resynchronise.
char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
  // Callers pass an i below text.size(). The cast keeps bytes from 0x80 up from turning negative
  // where char is signed.
  const auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(text[at]); };
  const std::uint8_t lead = byte(i);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  int length = 0;
  char32_t code = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, code = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07, minimum = 0x10000;
  } else {
    ++i;
    return kReplacement;
  }
  // A sequence cut off by the end of the text gives one replacement for its lead byte; the bytes
  // left are then decoded on their own.
  if (i + length > text.size()) {
    ++i;
    return kReplacement;
  }
  for (int k = 1; k < length; ++k) {
    const std::uint8_t next = byte(i + k);
    if ((next & 0xC0) != 0x80) {
      ++i;
      return kReplacement;
    }
    code = (code << 6) | (next & 0x3F);
  }
  // `minimum` catches overlong forms: C0 80 decodes to 0, below 0x80, and gives two replacements,
  // since 80 is then a bad lead byte.
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    ++i;
    return kReplacement;
  }
  i += length;
  return code;
}

// Expects a valid code point. U+20AC takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  // Enough for any input: one to three bytes give one unit, four bytes give two, and a malformed
  // byte gives one.
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const char32_t code = DecodeUtf8(text, i);
    if (code >= 0x10000) {
      // U+1F600 less 0x10000 is 0xF600; its upper ten bits, 0x3D, give D83D and its lower ten,
      // 0x200, give DE00.
      out += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(code);
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  // A single unit needs at most three bytes, and a surrogate pair needs four for its two units.
  out.reserve(text.size() * 3);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    // The bounds test stands before text[i + 1], so a high surrogate at the very end falls through
    // to the replacement branch.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

MonoString* ClrStringFromUtf8(std::string_view text) {
  // Plain ASCII (names, keys, most callback arguments) is widened straight into the new
  // string, with no conversion buffer.
  if (text.size() <= static_cast<std::size_t>(INT32_MAX) &&
      std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    // For ASCII the byte count equals the UTF-16 length, so the string is created at its final
    // size and filled in place.
    MonoString* string = mono_string_new_size(mono_domain_get(), static_cast<std::int32_t>(text.size()));
    if (string == nullptr) return nullptr;
    std::copy(text.begin(), text.end(), mono_string_chars(string));
    return string;
  }
  const std::u16string units = Utf8ToUtf16(text);
  return mono_string_new_utf16(mono_domain_get(), reinterpret_cast<const mono_unichar2*>(units.data()),
                               static_cast<std::int32_t>(units.size()));
}

std::string ClrStringToUtf8(MonoString* text) {
  if (text == nullptr) return {};
  // The units are read by length, not up to a terminator, which is what keeps embedded NULs.
  const auto* units = reinterpret_cast<const char16_t*>(mono_string_chars(text));
  return Utf16ToUtf8(std::u16string_view(units, static_cast<std::size_t>(mono_string_length(text))));
}

}  // namespace quarle::engine
