// Config row texts as values: integers, floating-point numbers, booleans and dates in the
// invariant and in a comma-decimal culture, and the array forms ("1,2", "1_2;3", "1_2;3#4"),
// from UTF-8 text and from the same bytes read as UTF-16.
#include <string>

#include "config/config_arrays.h"
#include "config/config_parse.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

using quarle::ConfigParse;
using quarle::ConfigValueError;
using quarle::NumberCulture;

// Runs one parse and swallows a ConfigValueError, so a text refused as one type still goes on to
// the next.
template <typename F>
void Try(F parse) {
  try {
    parse();
  } catch (const ConfigValueError&) {
  }
}

template <typename Char>
void ParseAll(std::basic_string_view<Char> text, const NumberCulture& culture) {
  namespace detail = quarle::config_detail;
  Try([&] { ConfigParse::Integer<std::uint8_t>(text, culture); });
  Try([&] { ConfigParse::Integer<std::int16_t>(text, culture); });
  Try([&] { ConfigParse::Integer<std::int32_t>(text, culture); });
  Try([&] { ConfigParse::Integer<std::int64_t>(text, culture); });
  Try([&] { ConfigParse::Double(text, culture); });
  Try([&] { ConfigParse::Single(text, culture); });
  Try([&] { ConfigParse::Boolean(text); });
  // The separator is built as Char so that it matches the text's own character width.
  Try([&] { detail::ReadArray<std::int32_t>(text, Char(','), culture); });
  Try([&] { detail::ReadArray<float>(text, Char(','), culture); });
  Try([&] { detail::ReadArray<std::basic_string<Char>>(text, Char(','), culture); });
  Try([&] { detail::ReadListArray(text, culture); });
  Try([&] { detail::ReadListListArray(text, culture); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Built once and kept between inputs. It swaps the roles of the two marks: 1.234,5 has a group
  // mark and then a decimal mark.
  static const NumberCulture comma = [] {
    NumberCulture c = NumberCulture::Invariant();
    c.SetDecimalSeparator(",");
    c.SetGroupSeparator(".");
    return c;
  }();
  const std::string_view text = quarle::fuzz::Text(data, size);
  // An odd last byte is left out: 5 bytes give 2 units, and the loop never reads past the input.
  // The low byte comes first, so 0x31 0x00 becomes the digit 1.
  std::u16string wide(size / 2, u'\0');
  for (std::size_t i = 0; i < wide.size(); ++i)
    wide[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  for (const NumberCulture* culture : {&NumberCulture::Invariant(), &comma}) {
    ParseAll(text, *culture);
    ParseAll(std::u16string_view(wide), *culture);
  }
  // Dates take no culture and are read from the narrow text alone, so once per input is enough.
  Try([&] { ConfigParse::DateTime(text); });
  return 0;
}
