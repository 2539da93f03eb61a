/*
 * Builds the invariant culture once and writes each symbol in UTF-8 and UTF-16 together, so the
 * two encodings can't drift apart.
 */
#include "config/number_culture.h"

#include "engine/clr/clr_string.h"

namespace quarle {

const NumberCulture& NumberCulture::Invariant() {
  // Built on the first call, thread-safe as a function-local static; it is const, so a caller
  // changes a copy.
  static const NumberCulture invariant = [] {
    NumberCulture culture;
    culture.SetDecimalSeparator(".");
    culture.SetGroupSeparator(",");
    culture.SetNegativeSign("-");
    culture.SetPositiveSign("+");
    culture.SetNaNSymbol("NaN");
    culture.SetPositiveInfinitySymbol("Infinity");
    culture.SetNegativeInfinitySymbol("-Infinity");
    return culture;
  }();
  return invariant;
}

void NumberCulture::Set(Symbol& symbol, std::string_view text) {
  symbol.utf8 = std::string(text);
  symbol.utf16 = engine::Utf8ToUtf16(text);
}

}  // namespace quarle
