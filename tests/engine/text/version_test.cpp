/*
 * Checks the parsing, ordering, error messages and accessors of Version. For parsing and ordering
 * Mono is the reference: the test makes one case line per input, sends them all in a single
 * RunOracle call and compares the answers by index, so lines and inputs must stay in the same
 * order. Messages and accessors are compared with values written out here.
 */
#include "engine/text/version.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/engine/text/text_oracle.h"

namespace quarle::engine {
namespace {

using namespace quarle::engine::testing;

// Parsing as Mono's Version.TryParse does it, odd corners included (white space around
// parts, signs, leading zeros), so a version file written on either side reads the same.
TEST(Version, ParsesTheTextsMonoParsesAndRejectsTheRest) {
  // 2147483647 is the largest signed 32-bit value, so it and 2147483648 test both sides of the
  // limit; the 20-digit number does not fit in 64 bits either. The bytes C2 A0 are a no-break
  // space, white space outside ASCII.
  const std::vector<std::string> texts = {
      "1.2",
      "0.0",
      "1.2.3",
      "1.2.3.4",
      "01.002",
      "2147483647.0",
      " 1.2",
      "1.2 ",
      "\t1.2\n",
      "1. 2",
      " 1 . 2 . 3 ",
      "+1.2",
      "1.+0",
      "1.2.-0",
      "1",
      "",
      "1.2.3.4.5",
      "1..2",
      "1.2.",
      ".1.2",
      "1,2",
      "1.2a",
      "1.0x10",
      "-1.2",
      "1.-2",
      "2147483648.0",
      "99999999999999999999.1",
      "1.2\xc2\xa0",
      "a.b",
      "+.1",
      "1.2.3.-4",
      "1.2.3.2147483647",
  };
  std::vector<std::string> cases;
  for (const auto& t : texts) cases.push_back("V\t" + OracleEscape(t));
  std::vector<std::string> mono = RunOracle(cases);
  // RunOracle returns an empty list when it fails, so this must stop the test before the loop
  // indexes `mono`.
  ASSERT_EQ(mono.size(), texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    auto parsed = Version::TryParse(texts[i]);
    // Puts our result in the oracle's answer form, so that one string comparison covers both
    // whether the text was accepted and which parts were read.
    std::string ours = parsed ? "ok " + parsed->ToString() : "fail";
    EXPECT_EQ(ours, mono[i]) << '"' << OracleEscape(texts[i]) << '"';
    if (!parsed) {
      EXPECT_THROW(Version::Parse(texts[i]), std::invalid_argument) << texts[i];
    }
  }
}

TEST(Version, OrdersAsMonoDoesWithAbsentPartsLowest) {
  // Pairs such as 1.10 and 1.9 tell numeric order from text order: 10 is above 9, but as text
  // "1.10" sorts before "1.9".
  const std::vector<std::pair<std::string, std::string>> pairs = {
      {"1.0", "1.0.0"},     {"1.0.0", "1.0.0.0"}, {"1.0", "1.0.0.0"},     {"1.0.0", "1.0"},
      {"1.2", "1.2"},       {"1.10", "1.9"},      {"2.0", "1.99.99.99"},  {"1.0.1", "1.0.0.9"},
      {"1.0.0.1", "1.0.1"}, {"0.9", "1.0"},       {"1.2.3.4", "1.2.3.4"}, {"3.0.0", "3.0.0"},
      {"1.0.10", "1.0.9"},
  };
  std::vector<std::string> cases;
  for (const auto& [a, b] : pairs) cases.push_back("C\t" + a + "\t" + b);
  std::vector<std::string> mono = RunOracle(cases);
  ASSERT_EQ(mono.size(), pairs.size());
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    auto order = Version::Parse(pairs[i].first) <=> Version::Parse(pairs[i].second);
    int sign = order < 0 ? -1 : order > 0 ? 1 : 0;
    EXPECT_EQ(std::to_string(sign), mono[i]) << pairs[i].first << " vs " << pairs[i].second;
  }
}

TEST(Version, ParseErrorsSayWhatIsWrong) {
  // The whole message, so that it reads as a sentence for both kinds of fault.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"1", "it has 1 part; a version has 2 to 4"},
      {"1.2.3.4.5", "it has 5 parts; a version has 2 to 4"},
      {"1.x", "its part 2 (\"x\") is not a decimal number"},
      {"1..2", "its part 2 (\"\") is not a decimal number"},
      {"1.-2", "its part 2 (\"-2\") is negative"},
      {"2147483648.1", "its part 1 (\"2147483648\") is larger than 2147483647"},
  };
  for (const auto& [text, reason] : cases) {
    try {
      Version::Parse(text);
      // Without this line a text that Parse wrongly accepts would pass unnoticed, because the
      // check of the message runs only in the handler.
      ADD_FAILURE() << text << " parsed";
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()), "\"" + text + "\" is not a version: " + reason);
    }
  }
}

TEST(Version, KeepsThePartsItWasGiven) {
  Version v(1, 2, 3);
  EXPECT_EQ(v.Major(), 1);
  EXPECT_EQ(v.Build(), 3);
  // An absent part reads as -1, yet passing -1 explicitly is refused further down.
  EXPECT_EQ(v.Revision(), -1);
  EXPECT_EQ(v.ToString(), "1.2.3");
  EXPECT_EQ(v.ToString(2), "1.2");
  // Three parts were given, so asking for four throws instead of printing the -1.
  EXPECT_THROW(v.ToString(4), std::invalid_argument);
  EXPECT_EQ(Version().ToString(), "0.0");
  EXPECT_EQ(Version::Parse("1.0"), Version(1, 0));
  EXPECT_NE(Version(1, 0), Version(1, 0, 0));
  EXPECT_THROW(Version(1, -1), std::invalid_argument);
  EXPECT_THROW(Version(1, 0, 0, -1), std::invalid_argument);
}

}  // namespace
}  // namespace quarle::engine
