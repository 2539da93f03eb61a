// The config value reader on the framework side: texts as numbers by a culture's rules, the
// array and list readings, framework records through their field registry, and the small
// helpers of the config tables.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "config/config_utils.h"
#include "engine/clr/clr_string.h"
#include "config/multi_key_dictionary.h"
#include "config/string_util.h"

namespace quarle {

// A record with a number, a text, an array and a list of arrays. The tests below fill it from rows
// of four texts and check the errors for rows that do not fit.
struct ItemRow {
  std::int32_t id = 0;
  std::string name;
  std::vector<std::int32_t> costs;
  ConfigUtils::ListArray groups;
};

// The order of this list ties each field to its column, so moving an entry changes which text it
// reads. The names given here, and the positions, also appear in the error messages that the tests
// compare word for word. The static is built on the first call and shared by later ones.
template <>
const ConfigFields<ItemRow>& ConfigFieldsOf<ItemRow>() {
  static const ConfigFields<ItemRow> fields("ItemRow", {{"id", &ItemRow::id},
                                                        {"name", &ItemRow::name},
                                                        {"costs", &ItemRow::costs},
                                                        {"groups", &ItemRow::groups}});
  return fields;
}

// Covers the field types that ItemRow leaves out: the other integer widths, floating point, bool,
// a date, arrays of bool and string, and the doubly nested list.
struct EveryKind {
  std::int64_t l = 0;
  std::int16_t s = 0;
  std::uint8_t b = 0;
  double d = 0;
  float f = 0;
  bool flag = false;
  engine::DateTime when{1, 1, 1};
  std::vector<bool> flags;
  std::vector<std::string> texts;
  ConfigUtils::ListListArray nested;
};

// The ten entries follow the order of the texts in the EveryKind row further down; a new field
// needs a text at the same position there.
template <>
const ConfigFields<EveryKind>& ConfigFieldsOf<EveryKind>() {
  static const ConfigFields<EveryKind> fields("EveryKind", {{"l", &EveryKind::l},
                                                            {"s", &EveryKind::s},
                                                            {"b", &EveryKind::b},
                                                            {"d", &EveryKind::d},
                                                            {"f", &EveryKind::f},
                                                            {"flag", &EveryKind::flag},
                                                            {"when", &EveryKind::when},
                                                            {"flags", &EveryKind::flags},
                                                            {"texts", &EveryKind::texts},
                                                            {"nested", &EveryKind::nested}});
  return fields;
}

namespace {

using Row = std::vector<std::string>;

NumberCulture German() {
  NumberCulture culture = NumberCulture::Invariant();
  culture.SetDecimalSeparator(",");
  culture.SetGroupSeparator(".");
  culture.SetNegativeSign("\u2212");  // a minus sign that is not the hyphen
  return culture;
}

// A parse's result as text, or its error.
template <typename F>
std::string Outcome(F&& parse) {
  try {
    const auto value = parse();
    // The trait ignores const, but std::is_same_v does not. value is declared const, so the bool
    // branch below has to compare with const bool; with plain bool it would not match and True
    // would come out as "1".
    if constexpr (std::is_floating_point_v<decltype(value)>) {
      // NaN and the infinities are named by hand because printf's spelling of them differs between
      // platforms.
      if (std::isnan(value)) return "NaN";
      if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
      char text[64];
      // Seventeen significant digits tell any two doubles apart, so rounding shows: a Single read
      // from "0.1" prints as 0.10000000149011612 once widened to double.
      std::snprintf(text, sizeof text, "%.17g", static_cast<double>(value));
      return text;
    } else if constexpr (std::is_same_v<decltype(value), const bool>) {
      return value ? "True" : "False";
    } else {
      // std::to_string has no overload for the narrow integer types, so a Byte is promoted to int
      // and prints as a number, not as a character.
      return std::to_string(value);
    }
  } catch (const ConfigValueError& e) {
    // Only a value error becomes text; another exception type passes through and fails the test.
    return std::string("error: ") + e.what();
  }
}

// One row of the table below. text is a std::string because some cases hold null characters, which
// a plain C string would end at.
struct NumberCase {
  std::string text;
  const char* type;  // "Byte", "Int32", "Int64", "Double", "Single", "Boolean"
  bool german;
  std::string expected;
};

std::string Parse(const NumberCase& c) {
  const NumberCulture culture = c.german ? German() : NumberCulture::Invariant();
  const std::string_view text = c.text;
  const std::string type = c.type;
  if (type == "Byte") return Outcome([&] { return ConfigParse::Integer<std::uint8_t>(text, culture); });
  if (type == "Int16") return Outcome([&] { return ConfigParse::Integer<std::int16_t>(text, culture); });
  if (type == "Int32") return Outcome([&] { return ConfigParse::Integer<std::int32_t>(text, culture); });
  if (type == "Int64") return Outcome([&] { return ConfigParse::Integer<std::int64_t>(text, culture); });
  if (type == "Double") return Outcome([&] { return ConfigParse::Double(text, culture); });
  if (type == "Single") return Outcome([&] { return ConfigParse::Single(text, culture); });
  // Whatever type name is not matched above lands here, so a misspelt name in the table is read as
  // a Boolean.
  return Outcome([&] { return ConfigParse::Boolean(text); });
}

TEST(ConfigParse, NumbersAndBooleansFollowTheRuntimesRulesForTheCulture) {
  using namespace std::string_literals;
  // Range cases sit right at the limits: -2147483648 fits an Int32 and 2147483648 is one too many.
  // "-0" is a valid Byte because its value is 0, while "-1" is not. A Double too large is an
  // error, but one too small becomes 0. Group separators are skipped without checking group sizes,
  // so "1,,2" gives 12, yet one before the first digit is refused. The s suffix keeps the trailing
  // nulls in the text.
  const NumberCase cases[] = {
      // Integers: white space and one leading sign around the digits, nothing else.
      {" 42 ", "Int32", false, "42"},
      {"+7", "Int32", false, "7"},
      {"\t-5\n", "Int32", false, "-5"},
      {"7\0\0"s, "Int32", false, "7"},
      {"-2147483648", "Int32", false, "-2147483648"},
      {"2147483648", "Int32", false, "error: \"2147483648\" is out of range for an Int32"},
      {"-9223372036854775808", "Int64", false, "-9223372036854775808"},
      {"9223372036854775808", "Int64", false, "error: \"9223372036854775808\" is out of range for an Int64"},
      {"99999999999999999999999", "Int64", false,
       "error: \"99999999999999999999999\" is out of range for an Int64"},
      {"-0", "Byte", false, "0"},
      {"-1", "Byte", false, "error: \"-1\" is out of range for a Byte"},
      {"256", "Byte", false, "error: \"256\" is out of range for a Byte"},
      {"-32769", "Int16", false, "error: \"-32769\" is out of range for an Int16"},
      {"", "Int32", false, "error: \"\" is not an Int32"},
      {"1 2", "Int32", false, "error: \"1 2\" is not an Int32"},
      {"1,000", "Int32", false, "error: \"1,000\" is not an Int32"},
      {"+-1", "Int32", false, "error: \"+-1\" is not an Int32"},
      {"\u22125", "Int32", true, "-5"},
      {"-5", "Int32", true, "error: \"-5\" is not an Int32"},
      // Floating point: group separators in the whole part, a decimal separator, an exponent.
      {"1,234.5", "Double", false, "1234.5"},
      {" 1.5e3 ", "Double", false, "1500"},
      {"-.5", "Double", false, "-0.5"},
      {"5.", "Double", false, "5"},
      {"1,,2", "Double", false, "12"},
      {",5", "Double", false, "error: \",5\" is not a Double"},
      {".", "Double", false, "error: \".\" is not a Double"},
      {"1e", "Double", false, "error: \"1e\" is not a Double"},
      {"1e400", "Double", false, "error: \"1e400\" is out of range for a Double"},
      {"1e-400", "Double", false, "0"},
      {" Infinity ", "Double", false, "inf"},
      {"-Infinity", "Double", false, "-inf"},
      {"NaN", "Double", false, "NaN"},
      {"1.234,5", "Double", true, "1234.5"},
      {"\u22121,5e\u22121", "Double", true, "-0.14999999999999999"},
      {"0.1", "Single", false, "0.10000000149011612"},
      {"3.5e38", "Single", false, "error: \"3.5e38\" is out of range for a Single"},
      {"x", "Single", false, "error: \"x\" is not a Single"},
      // Booleans: True or False in any case, with white space and nulls around them.
      {"True", "Boolean", false, "True"},
      {"true", "Boolean", false, "True"},
      {" TRUE ", "Boolean", false, "True"},
      {"\tfalse\0"s, "Boolean", false, "False"},
      {"1", "Boolean", false, "error: \"1\" is not a Boolean (True or False)"},
  };
  // EXPECT, not ASSERT, so one wrong row does not hide the rows after it.
  for (const NumberCase& c : cases) EXPECT_EQ(Parse(c), c.expected) << c.type << " \"" << c.text << "\"";
}

// fr-FR, ru-RU, sv-SE, nb-NO and fi-FI group digits with a no-break space; a plain space is
// read as that separator too, in framework and in managed text.
TEST(ConfigParse, APlainSpaceStandsForANoBreakSpaceSeparator) {
  NumberCulture french = NumberCulture::Invariant();
  french.SetDecimalSeparator(",");
  french.SetGroupSeparator("\u00A0");
  NumberCulture noBreakDecimal = NumberCulture::Invariant();  // a culture a user made
  noBreakDecimal.SetDecimalSeparator("\u00A0");
  noBreakDecimal.SetGroupSeparator(".");
  // The culture is held by reference. Where a row names Invariant() directly, a temporary bound
  // inside these braces lives as long as the array, so the reference stays valid through the loop.
  const struct {
    const char* text;
    const char* type;
    const NumberCulture& culture;
    const char* expected;
  } cases[] = {
      {"1 000", "Double", french, "1000"},
      {"1 000", "Single", french, "1000"},
      {"1\u00A0000,5", "Double", french, "1000.5"},
      {" -1 234 567,25 ", "Double", french, "-1234567.25"},
      {"1  000", "Double", french, "1000"},
      {"1 ", "Single", french, "1"},
      {"1 5", "Double", noBreakDecimal, "1.5"},
      // Only the no-break space has a stand-in; integers take no separators at all.
      {"1\u202F000", "Double", french, "error: \"1\u202F000\" is not a Double"},
      {"1 000", "Double", NumberCulture::Invariant(), "error: \"1 000\" is not a Double"},
      {"1 000", "Int32", french, "error: \"1 000\" is not an Int32"},
  };
  for (const auto& c : cases) {
    const std::string type = c.type;
    const std::string_view utf8 = c.text;
    // Kept in a named string because the UTF-16 view passed below points into it.
    const std::u16string utf16 = engine::Utf8ToUtf16(c.text);
    // Generic over the view type, so the same case runs through the UTF-8 and the UTF-16 reading.
    // The no-break space is two bytes in the first and one unit in the second, so a separator
    // match that assumes one unit would pass in only one of them.
    const auto parse = [&](auto text) {
      if (type == "Int32") return Outcome([&] { return ConfigParse::Integer<std::int32_t>(text, c.culture); });
      if (type == "Single") return Outcome([&] { return ConfigParse::Single(text, c.culture); });
      return Outcome([&] { return ConfigParse::Double(text, c.culture); });
    };
    EXPECT_EQ(parse(utf8), c.expected) << c.type << " \"" << c.text << "\"";
    EXPECT_EQ(parse(std::u16string_view(utf16)), c.expected) << c.type << " \"" << c.text << "\" as UTF-16";
  }
}

TEST(ConfigParse, UnicodeWhiteSpaceAroundABooleanIsTrimmedInManagedText) {
  // U+3000 and U+00A0 both lie outside ASCII, so trimming only ASCII blanks would leave them on
  // and the text would not match True.
  EXPECT_TRUE(ConfigParse::Boolean(std::u16string_view(u"\u3000True\u00A0")));
  EXPECT_EQ(ConfigParse::Integer<std::int32_t>(std::u16string_view(u" 12 "), NumberCulture::Invariant()), 12);
}

TEST(ConfigParse, DatesInTheInvariantForms) {
  const engine::DateTime a = ConfigParse::DateTime("2024-03-05 07:08:09");
  EXPECT_EQ(a, engine::DateTime(2024, 3, 5, 7, 8, 9));
  // With slashes and the year last, the month comes first: this is 5 March, not 3 May.
  EXPECT_EQ(ConfigParse::DateTime("03/05/2024"), engine::DateTime(2024, 3, 5));
  // The fraction is a part of a second, so ".5" is 500 milliseconds, not 5.
  EXPECT_EQ(ConfigParse::DateTime("2024/03/05T07:08:09.5"), engine::DateTime(2024, 3, 5, 7, 8, 9, 500));
  // The day is checked against the month: 2024 is a leap year, but its February still ends at 29.
  EXPECT_THROW(ConfigParse::DateTime("2024-02-30"), ConfigValueError);
  EXPECT_THROW(ConfigParse::DateTime("2024-03-05 7:08"), ConfigValueError);
}

TEST(ConfigArrays, PartsAreKeptEmptyOnesIncludedAndListsNestAtTheirSeparators) {
  EXPECT_EQ(ConfigUtils::GetArray_int("1;2;3", ';'), (std::vector<std::int32_t>{1, 2, 3}));
  // An empty text gives no parts at all, whereas an empty part between separators counts as one,
  // as the "a;;b" line shows.
  EXPECT_EQ(ConfigUtils::GetArray_int("", ';'), std::vector<std::int32_t>{});
  EXPECT_EQ(ConfigUtils::GetArray_string("a;;b", ';'), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(ConfigUtils::GetArray_bool("True| false", '|'), (std::vector<bool>{true, false}));
  EXPECT_EQ(ConfigUtils::GetArray_byte("0_255", '_'), (std::vector<std::uint8_t>{0, 255}));
  try {
    // The empty middle part is kept and then fails as a number. Parts are counted from 1 in the
    // message, so it is part 2.
    ConfigUtils::GetArray_int("1;;2", ';');
    FAIL() << "an empty part was read as a number";
  } catch (const ConfigValueError& e) {
    EXPECT_STREQ(e.what(), "part 2 of \"1;;2\": \"\" is not an Int32");
  }
  using L = ConfigUtils::ListArray;
  EXPECT_EQ(ConfigUtils::GetListArray("1_2;3"), (L{{1, 2}, {3}}));
  EXPECT_EQ(ConfigUtils::GetListArray(""), L{});
  // One separator makes two parts, and each empty part becomes an empty array; the wholly empty
  // text above gives no arrays.
  EXPECT_EQ(ConfigUtils::GetListArray(";"), (L{{}, {}}));
  using LL = ConfigUtils::ListListArray;
  // '#' splits first, then ';', then '_': "1_2;3#4" becomes the groups "1_2;3" and "4", and the
  // first of them the arrays {1, 2} and {3}.
  EXPECT_EQ(ConfigUtils::GetListListArray("1_2;3#4"), (LL{{{1, 2}, {3}}, {{4}}}));
  // The empty text after '#' gives one empty array here, although GetListArray returns none for an
  // empty text. The nested reading is therefore not the plain one applied to each group.
  EXPECT_EQ(ConfigUtils::GetListListArray("1#"), (LL{{{1}}, {{}}})) << "an empty group holds one empty array";
  EXPECT_EQ(ConfigUtils::GetValue_int(" -3 "), -3);
  EXPECT_EQ(ConfigUtils::GetValue<double>("2.5"), 2.5);
}

TEST(ConfigRecords, ARowFillsEveryFieldInOrderAndSurplusTextsAreIgnored) {
  // The fifth text has no field to go to and is dropped without an error; too few texts are an
  // error, as the next test shows.
  const ItemRow row = ConfigUtils::ToObject<ItemRow>(Row{"7", "abc", "1;2;3", "4_5;6", "surplus"});
  EXPECT_EQ(row.id, 7);
  EXPECT_EQ(row.name, "abc");
  EXPECT_EQ(row.costs, (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(row.groups, (ConfigUtils::ListArray{{4, 5}, {6}}));
  EXPECT_EQ(ConfigUtils::ToObject<ItemRow>(Row{"1", "", "", ""}).costs.size(), 0u) << "an empty array";

  // The culture passed at the end applies to the numbers inside the row: in "1.234,5" the dot is
  // skipped as a group separator and the comma starts the fraction. The first value is too large
  // for 32 bits, so a narrower reading on the way would fail.
  const EveryKind every = ConfigUtils::ToObjectWithEditor<EveryKind>(
      Row{"\u22129000000000", "\u22123", "200", "1.234,5", "2,5", " true ", "2024-01-02 03:04:05",
          "True;False", "a;b", "1#2_3"},
      German());
  EXPECT_EQ(every.l, -9000000000);
  EXPECT_EQ(every.s, -3);
  EXPECT_EQ(every.b, 200);
  EXPECT_EQ(every.d, 1234.5);
  // An exact comparison works because 2.5, like 1234.5 above, has an exact binary form.
  EXPECT_EQ(every.f, 2.5f);
  EXPECT_TRUE(every.flag);
  EXPECT_EQ(every.when, engine::DateTime(2024, 1, 2, 3, 4, 5));
  EXPECT_EQ(every.flags, (std::vector<bool>{true, false}));
  EXPECT_EQ(every.texts, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(every.nested, (ConfigUtils::ListListArray{{{1}}, {{2, 3}}}));
}

TEST(ConfigRecords, ARowThatDoesNotFitNamesTheRowAndTheFieldAndGivesNoRecord) {
  // Each message leads from the record to the row, the field with its position and type, and last
  // the value reader's own text. In the short row the first two fields have texts, so the third,
  // costs, is the one reported. The forty-character text is shortened where the row is shown but
  // quoted in full at the end.
  const std::pair<Row, std::string> cases[] = {
      {{"x", "a", "", ""},
       R"(ItemRow: row ["x", "a", "", ""]: field "id" (1st, Int32): "x" is not an Int32)"},
      {{"1", "a", "1;;2", ""},
       R"(ItemRow: row ["1", "a", "1;;2", ""]: field "costs" (3rd, Int32[]): part 2 of "1;;2": "" is not an Int32)"},
      {{"1", "a", "", "1_x"},
       R"(ItemRow: row ["1", "a", "", "1_x"]: field "groups" (4th, List<Int32[]>): part 2 of "1_x": "x" is not an Int32)"},
      {{"1", "a"},
       R"(ItemRow: row ["1", "a"] has 2 texts for 4 fields: field "costs" (3rd, Int32[]) has none)"},
      {{"", "a", "", ""}, R"(ItemRow: row ["", "a", "", ""]: field "id" (1st, Int32): "" is not an Int32)"},
      {{"1", "a", "", "", "5", "6", "7", "8", "9", "10"}, ""},  // fits: surplus texts are not read
      {{std::string(40, 'x'), "ü", "", ""},
       R"(ItemRow: row ["xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx…", "ü", "", ""]: field "id" (1st, Int32): ")" +
           std::string(40, 'x') + R"(" is not an Int32)"},
  };
  for (const auto& [row, expected] : cases) {
    // Stays empty when nothing is thrown, which is how the row with surplus texts is expected to
    // pass.
    std::string error;
    try {
      ConfigUtils::ToObject<ItemRow>(row);
    } catch (const ConfigError& e) {
      error = e.what();
    }
    EXPECT_EQ(error, expected);
  }
  // A long row is shown by its first texts.
  std::string error;
  try {
    // Twelve equal texts, of which the message shows eight and then the total. The row is not
    // refused for its length; it fails because "z" is no number for id.
    ConfigUtils::ToObject<ItemRow>(Row(12, "z"));
  } catch (const ConfigError& e) {
    error = e.what();
  }
  EXPECT_EQ(
      error,
      R"(ItemRow: row ["z", "z", "z", "z", "z", "z", "z", "z", … (12 texts)]: field "id" (1st, Int32): "z" is not an Int32)");
}

TEST(ConfigHelpers, SubstringIndexOfCutsAtTheNthOccurrenceOrTheLast) {
  // The index counts separators from 0 and the result stops before the chosen one: in "a/b/c"
  // index 1 is the second slash, giving "a/b". Index 5 is past the end and falls back to that same
  // last slash. A negative index, or a text without the separator, returns the whole text.
  const std::tuple<const char*, char, int, const char*> cases[] = {
      {"a/b/c", '/', 0, "a"}, {"a/b/c", '/', 1, "a/b"}, {"a/b/c", '/', 5, "a/b"}, {"a/b/c", '/', -1, "a/b/c"},
      {"abc", '/', 0, "abc"}, {"/a", '/', 0, ""},       {"", '/', 0, ""},
  };
  for (const auto& [text, c, index, expected] : cases)
    EXPECT_EQ(StringUtil::SubstringIndexOf(text, c, index), expected) << text << " " << index;
}

TEST(ConfigHelpers, MultiKeyDictionaryMakesInnerMapsOnReadButNotOnContainsKey) {
  MultiKeyDictionary<int, std::string, int> stock;
  EXPECT_FALSE(stock.ContainsKey(3, "gem"));
  EXPECT_TRUE(stock.empty());
  // Indexing with 3 creates the inner map, and "gem" is then added to it.
  stock[3]["gem"] = 5;
  EXPECT_TRUE(stock.ContainsKey(3, "gem"));
  EXPECT_FALSE(stock.ContainsKey(3, "ore"));
  // Merely reading stock[4] adds an empty inner map, so the size below is 2 although only key 3
  // holds an entry. Code that only asks whether a key is there should use ContainsKey, which left
  // the dictionary empty above.
  EXPECT_TRUE(stock[4].empty());
  EXPECT_EQ(stock.size(), 2u);
}

}  // namespace
}  // namespace quarle
