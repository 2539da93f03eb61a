#pragma once
// The symbols a culture writes numbers with, as the config reader parses them: the decimal and
// group separators, the signs, and the texts of NaN and the infinities. The hot-fix code's
// current culture reaches the reader with every call; framework code reads in the invariant
// culture unless it passes another.
//
//   NumberCulture german = NumberCulture::Invariant();
//   german.SetDecimalSeparator(","); german.SetGroupSeparator(".");
//   ConfigParse::Double("1.234,5", german) == 1234.5

#include <string>
#include <string_view>

namespace quarle {

class NumberCulture {
 public:
  // Each symbol in both encodings the reader parses: UTF-8 (framework texts) and UTF-16
  // (managed strings, read where they are).
  struct Symbol {
    std::string utf8;
    std::u16string utf16;
    template <typename Char>
    const std::basic_string<Char>& As() const {
      if constexpr (sizeof(Char) == 1) {
        return utf8;
      } else {
        return utf16;
      }
    }
  };

  static const NumberCulture& Invariant();

  void SetDecimalSeparator(std::string_view text) { Set(decimalSeparator, text); }
  void SetGroupSeparator(std::string_view text) { Set(groupSeparator, text); }
  void SetNegativeSign(std::string_view text) { Set(negativeSign, text); }
  void SetPositiveSign(std::string_view text) { Set(positiveSign, text); }
  void SetNaNSymbol(std::string_view text) { Set(nanSymbol, text); }
  void SetPositiveInfinitySymbol(std::string_view text) { Set(positiveInfinitySymbol, text); }
  void SetNegativeInfinitySymbol(std::string_view text) { Set(negativeInfinitySymbol, text); }

  Symbol decimalSeparator, groupSeparator, negativeSign, positiveSign;
  Symbol nanSymbol, positiveInfinitySymbol, negativeInfinitySymbol;

 private:
  static void Set(Symbol& symbol, std::string_view text);
};

}  // namespace quarle
