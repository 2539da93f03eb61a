// Our culture-aware comparison against Mono's String.Compare(a, b, CurrentCulture) in the
// invariant culture: the C# oracle answers the same pairs, and every sign must agree.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/text/culture_compare.h"
#include "tests/engine/text/text_oracle.h"

namespace quarle::engine {
namespace {

using namespace quarle::engine::testing;

struct Pair {
  std::string a;
  std::string b;
};

int Sign(int value) { return (value > 0) - (value < 0); }

// Returns Mono's signs, one per pair, after checking that ours agree.
std::vector<int> ExpectSameSignAsMono(const std::vector<Pair>& pairs) {
  std::vector<std::string> lines;
  for (const auto& p : pairs) lines.push_back("S\t" + OracleEscape(p.a) + "\t" + OracleEscape(p.b));
  std::vector<std::string> mono = RunOracle(lines);
  if (mono.size() != pairs.size()) {
    ADD_FAILURE() << "the oracle gave " << mono.size() << " answers for " << pairs.size() << " pairs";
    return {};
  }
  std::vector<int> signs;
  int mismatches = 0;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    int ours = Sign(CultureCompare(pairs[i].a, pairs[i].b));
    signs.push_back(std::stoi(mono[i]));
    if (ours != signs.back() && ++mismatches <= 25) {
      ADD_FAILURE() << "[" << OracleEscape(pairs[i].a) << "] vs [" << OracleEscape(pairs[i].b)
                    << "]\n  ours: " << ours << "\n  mono: " << mono[i];
    }
  }
  EXPECT_EQ(mismatches, 0) << "of " << pairs.size() << " pairs";
  return signs;
}

// Control characters written out, so that tables read as text.
std::string C(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '^' && i + 1 < text.size()) {
      char c = text[++i];
      out.push_back(c == '?' ? '\x7f' : c == '@' ? '\0' : static_cast<char>(c - '@'));
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// The version check asks "is the installed version older?" as CultureCompare(installed,
// newest) < 0, so the signs themselves are pinned here, not only Mono's agreement.
TEST(CultureCompareOracle, VersionTextsCompareAsTextNotAsNumbers) {
  struct Case {
    Pair pair;
    int sign;
  };
  const std::vector<Case> cases = {
      {{"1.0.3", "1.0.3"}, 0},                                 // the same version is not older
      {{"1.0.10", "1.0.9"}, -1},                               // '1' before '9'
      {{"1.0.9", "1.0.10"}, 1},       {{"1.0", "1.0.0"}, -1},  // a prefix first
      {{"2.0", "10.0"}, 1},           {{"1.0.3a", "1.0.3"}, 1},         {{"1.0.3-beta", "1.0.3"}, 1},
      {{"1.0.3-beta", "1.0.3.1"}, 1},  // the hyphen is skipped: 'b' after '.'
      {{"1.0.3-beta", "1.0.3a"}, 1},  {{"1.0.3-beta", "1.0.3beta"}, 1}, {{"1.0.3 ", "1.0.3"}, 1},
      {{"1.0.3", "1.0.3\n"}, -1},     {{"v1.0", "V1.0"}, -1},           {{"1.1.0", "1.0.99"}, 1},
      {{"0.9", "0.10"}, 1},
  };
  std::vector<Pair> pairs;
  for (const auto& c : cases) pairs.push_back(c.pair);
  std::vector<int> mono = ExpectSameSignAsMono(pairs);
  ASSERT_EQ(mono.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(mono[i], cases[i].sign) << cases[i].pair.a << " vs " << cases[i].pair.b;
}

TEST(CultureCompareOracle, LettersIgnoreCaseFirstThenPutLowerBeforeUpper) {
  ExpectSameSignAsMono({
      {"a", "A"},
      {"A", "a"},
      {"abc", "ABD"},
      {"ABC", "abd"},
      {"aB", "Ab"},
      {"Ab", "aB"},
      {"abC", "ABc"},
      {"A", "ab"},
      {"a", "AB"},
      {"Z", "a"},
      {"z", "A"},
      {"aBc", "aBc"},
      {"ABC", "abc"},
      {"abc", "abC"},
  });
}

// Every single ASCII character against every other, alone and ahead of a letter: "Xb" vs "Ya"
// shows whether X and Y already differ in the main weight or only later.
TEST(CultureCompareOracle, EveryPairOfAsciiCharactersAloneAndBeforeALetter) {
  std::vector<Pair> pairs;
  for (int x = 1; x < 128; ++x) {
    for (int y = 1; y < 128; ++y) {
      std::string a(1, static_cast<char>(x));
      std::string b(1, static_cast<char>(y));
      pairs.push_back({a, b});
      pairs.push_back({a + "b", b + "a"});
    }
  }
  ExpectSameSignAsMono(pairs);
}

TEST(CultureCompareOracle, PunctuationAndSymbolsInsideTexts) {
  ExpectSameSignAsMono({
      {"a b", "ab"},  {"a b", "a\tb"}, {"a.b", "a,b"}, {"a_b", "a b"},   {"a+b", "a~b"},
      {"a1", "a!"},   {"a1", "aa"},    {"a=", "a>"},   {"a/b", "a\\b"},  {"[x]", "(x)"},
      {"a@b", "a#b"}, {"$1", "1$"},    {"a\r", "a\n"}, {"a\x0b", "a\f"}, {"1.0", "1,0"},
      {"a:b", "a;b"}, {"a?", "a!"},    {"{}", "||"},   {"a`", "a^"},     {"<>", "=="},
  });
}

// Hyphens, apostrophes and control characters are skipped by the main comparison, yet a text
// with one left over is longer; otherwise they count only after case.
TEST(CultureCompareOracle, HyphensApostrophesAndControlsCountLast) {
  ExpectSameSignAsMono({
      {"ab", "a-b"},
      {"a-c", "ab"},
      {"a-b", "ac"},
      {"co-op", "coop"},
      {"co-op", "co'op"},
      {"-", "'"},
      {"-", ""},
      {"'", ""},
      {"a-", "b"},
      {"-b", "a"},
      {"a-", "A"},
      {"A-", "a"},
      {"a-b", "aB"},
      {"a-B", "ab"},
      {"a-b", "a'B"},
      {"a-B", "a'b"},
      {"-a", "a-"},
      {"-a", "a'"},
      {"'a", "a-"},
      {"-ab", "a-b"},
      {"a-bc", "ab-c"},
      {"a--b", "a-b"},
      {"a--b", "a-b-"},
      {"a-'b", "a'-b"},
      {"a-b-c", "a-bc"},
      {"-a-b", "a-b"},
      {"a-b", "ab-"},
      {"'-", "-'"},
      {"--", "-"},
      {C("^A"), ""},
      {C("a^A"), "a"},
      {C("a^Ab"), "ab"},
      {C("a^A"), "a-"},
      {C("^Aa"), "a-"},
      {C("-a"), C("a^A")},
      {C("ab^A"), "aB"},
      {C("a^AB"), "a-b"},
      {C("a-^A"), C("a^A-")},
      {C("^A^A"), "-"},
      {C("^A-"), C("-^A")},
      {C("^?"), "'"},
      {C("a^?b"), "ab"},
      {C("a^_"), C("a^?")},
      {C("a^Hb"), C("a^Nb")},
      {C("a\tb"), C("a^Ab")},
  });
}

TEST(CultureCompareOracle, EmptyTextsAndPrefixes) {
  ExpectSameSignAsMono({
      {"", ""},
      {"", "a"},
      {"a", ""},
      {"", " "},
      {"a", "ab"},
      {"ab", "a"},
      {"A", "ab"},
      {"abc", "ab"},
      {"1.0", "1.0."},
      {C("^@"), ""},
      {C("ab^@"), "ab"},
      {"", "-"},
  });
}

// Random pairs: half of them near copies of each other over the characters that reach the
// later levels (case, hyphen, apostrophe, controls), half from all of ASCII but NUL, which
// Mono does not order consistently.
TEST(CultureCompareOracle, RandomAsciiPairs) {
  std::mt19937 rng(20240617);
  const std::string tricky = C("aAbBzZ-'^A^_^? \t.09~");
  auto pick = [&](std::string_view from) { return from[rng() % from.size()]; };
  auto any = [&] { return static_cast<char>(1 + rng() % 127); };
  std::vector<Pair> pairs;
  for (int i = 0; i < 4000; ++i) {
    bool near = i % 2 == 0;
    std::string a;
    for (std::size_t n = rng() % 9; n > 0; --n) a.push_back(near ? pick(tricky) : any());
    std::string b = a;
    if (near) {
      for (int edits = 1 + rng() % 2; edits > 0; --edits) {
        std::size_t at = b.empty() ? 0 : rng() % (b.size() + 1);
        switch (rng() % 3) {
          case 0:
            b.insert(b.begin() + at, pick(tricky));
            break;
          case 1:
            if (at < b.size()) b[at] = pick(tricky);
            break;
          default:
            if (at < b.size()) b.erase(at, 1);
            break;
        }
      }
    } else {
      b.clear();
      for (std::size_t n = rng() % 9; n > 0; --n) b.push_back(any());
    }
    pairs.push_back({a, b});
  }
  ExpectSameSignAsMono(pairs);
}

}  // namespace
}  // namespace quarle::engine
