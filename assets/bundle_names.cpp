/*
 * Builds the keys under which bundles are loaded and unloaded, so every function here must stay in
 * step with the others. Lower-casing handles ASCII directly and sends other characters through
 * decode, case mapping and encode.
 */
#include "assets/bundle_names.h"

#include <locale.h>
#include <wctype.h>

#include "shell/app_setting.h"

namespace quarle {
namespace {

// Decodes one UTF-8 sequence at `i`; false (and `i` unchanged) for bytes that are not one.
bool Decode(std::string_view s, std::size_t& i, char32_t& cp) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  // The lead byte's high bits give the length; 0 marks a byte that cannot start a sequence.
  int len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) return false;
  char32_t value = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
  for (int k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    if ((b >> 6) != 0x2) return false;
    // Each continuation byte adds six bits: C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
    value = (value << 6) | (b & 0x3F);
  }
  cp = value;
  i += static_cast<std::size_t>(len);
  return true;
}

// The reverse of Decode: 0xE9 is below 0x800 and becomes C3 A9 again.
void Encode(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The C library's Unicode case tables, without touching the process's global locale.
locale_t Utf8Locale() {
  // Created once on first use and kept for the whole run; null when the locale cannot be had,
  // which ToLower checks for.
  static locale_t locale = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return l;
  }();
  return locale;
}

}  // namespace

std::string BundleNames::ToLower(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const locale_t locale = Utf8Locale();
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {  // the common case: paths are ASCII
      out += static_cast<char>(b >= 'A' && b <= 'Z' ? b + ('a' - 'A') : b);
      ++i;
      continue;
    }
    char32_t cp = 0;
    if (!Decode(text, i, cp)) {
      // Decode left `i` alone, so one byte is copied and the loop still moves on.
      out += text[i++];
      continue;
    }
    // Without the locale the character is written back unchanged.
    if (locale != static_cast<locale_t>(nullptr))
      cp = static_cast<char32_t>(towlower_l(static_cast<wint_t>(cp), locale));
    Encode(cp, out);
  }
  return out;
}

// The extension is added after lower-casing, whereas ForUnload lower-cases it too; the keys match
// as long as ExtName is lower-case.
std::string BundleNames::ForAsset(std::string_view path) { return ToLower(path) + AppSetting::ExtName; }

std::string BundleNames::ForTemplate(std::string_view path) {
  return ToLower(std::string(path) + ".template") + AppSetting::ExtName;
}

std::string BundleNames::ForUnload(std::string_view name) {
  std::string full(name);
  if (!full.ends_with(AppSetting::ExtName)) full += AppSetting::ExtName;
  return ToLower(full);
}

std::string BundleNames::LastPathElement(std::string_view path) {
  // A path that ends in '/' gives an empty name.
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace quarle
