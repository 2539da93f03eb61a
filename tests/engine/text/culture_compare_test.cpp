// The parts of the culture-aware comparison that are ours rather than Mono's: characters
// beyond ASCII, invalid UTF-8 and NUL, and that the whole is one consistent order. The ASCII
// rules are checked against Mono in culture_compare_oracle_test.cpp.
#include "engine/text/culture_compare.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace quarle::engine {
namespace {

int Sign(int value) { return (value > 0) - (value < 0); }

TEST(CultureCompare, BeyondAsciiSortsAfterAllOfAsciiByCodePointWithoutFolding) {
  struct Case {
    std::string a, b;
    int sign;
  };
  const Case cases[] = {
      {"é", "z", 1},  // after every letter, not between e and f
      {"é", "~", 1},
      {"aé", "az", 1},
      {"é", "é", 0},
      {"É", "é", -1},   // no case: U+00C9 before U+00E9
      {"é", "中", -1},  // two, three and four bytes by code point
      {"中", "😀", -1},
      {"\uffff", "😀", -1},  // code point order, not UTF-16 order
      {"1.0.3-测试", "1.0.3", 1},
      {"1.0.3", "1.0.3测试", -1},
      {"a-é", "aé", 1},  // the ASCII levels still apply around them
      {"Aé", "aé", 1},
      {"ée", "éE", -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Sign(CultureCompare(c.a, c.b)), c.sign) << c.a << " vs " << c.b;
    EXPECT_EQ(Sign(CultureCompare(c.b, c.a)), -c.sign) << c.b << " vs " << c.a;
  }
}

TEST(CultureCompare, InvalidUtf8ReadsAsOneReplacementCharacterPerByte) {
  const std::string replacement = "\xef\xbf\xbd";
  struct Case {
    std::string invalid, reads;
  };
  const Case cases[] = {
      {"\xff", replacement},
      {"a\x80", "a" + replacement},             // a lone continuation byte
      {"\xc0\xaf", replacement + replacement},  // overlong '/'
      {"\xe0\x80\xaf", replacement + replacement + replacement},
      {"\xed\xa0\x80", replacement + replacement + replacement},                    // a surrogate
      {"\xf4\x90\x80\x80", replacement + replacement + replacement + replacement},  // beyond U+10FFFF
      {"\xe4\xb8", replacement + replacement},                                      // cut short
      {"\xe4\xb8z", replacement + replacement + "z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.invalid));
    EXPECT_EQ(CultureCompare(c.invalid, c.reads), 0);
    EXPECT_LT(CultureCompare(c.invalid, c.reads + "a"), 0);
  }
}

// Mono answers "a\0c" < "ab" < "ac" == "a\0c"; no order can follow it, so NUL is ignored.
TEST(CultureCompare, NulIsIgnoredEverywhere) {
  const std::string nul(1, '\0');
  EXPECT_EQ(CultureCompare("a" + nul + "c", "ac"), 0);
  EXPECT_GT(CultureCompare("a" + nul + "c", "ab"), 0);
  EXPECT_EQ(CultureCompare(nul + nul, ""), 0);
  EXPECT_GT(CultureCompare("a" + nul + "-", "a"), 0);
  EXPECT_LT(CultureCompare(nul + "A", "a" + nul + "-"), 0);
}

// Sorting relies on this: each text equals itself, swapping the texts flips the sign, and
// a <= b <= c means a <= c.
TEST(CultureCompare, IsOneConsistentOrderOverMixedTexts) {
  std::mt19937 rng(7);
  const std::vector<std::string> pieces = {
      "a", "A", "b", "B", "-", "'",  "\x01", "\x7f",    std::string(1, '\0'),
      " ", "1", ".", "é", "É", "中", "\xff", "\xe4\xb8"};
  std::vector<std::string> texts;
  for (int i = 0; i < 200; ++i) {
    std::string text;
    for (std::size_t n = rng() % 6; n > 0; --n) text += pieces[rng() % pieces.size()];
    texts.push_back(text);
  }
  const std::size_t n = texts.size();
  std::vector<int> sign(n * n);
  for (std::size_t i = 0; i < n; ++i) {
    EXPECT_EQ(CultureCompare(texts[i], std::string(texts[i])), 0) << ::testing::PrintToString(texts[i]);
    for (std::size_t j = 0; j < n; ++j) sign[i * n + j] = Sign(CultureCompare(texts[i], texts[j]));
  }
  auto show = [&](std::size_t i) { return ::testing::PrintToString(texts[i]); };
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      ASSERT_EQ(sign[i * n + j], -sign[j * n + i]) << show(i) << " vs " << show(j);
      if (sign[i * n + j] > 0) continue;
      for (std::size_t k = 0; k < n; ++k) {
        if (sign[j * n + k] > 0) continue;
        ASSERT_LE(sign[i * n + k], 0) << show(i) << " <= " << show(j) << " <= " << show(k);
      }
    }
  }
}

}  // namespace
}  // namespace quarle::engine
