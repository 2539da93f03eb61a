// Trim as the managed String.Trim() trims, checked against Mono for every character of the
// basic plane, and the byte-order mark the managed file reads drop.
#include "engine/text/trim.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/text/text_oracle.h"

namespace quarle::engine {
namespace {

using namespace quarle::engine::testing;

// Writes one to three bytes, so `c` must not exceed U+FFFF, and the caller has to leave out
// surrogates. U+3000 takes the last branch and gives E3 80 80.
std::string Utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xc0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else {
    out += static_cast<char>(0xe0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  }
  return out;
}

TEST(TrimTest, EveryCharacterOfTheBasicPlaneIsTrimmedAsMonoTrimsIt) {
  std::vector<std::string> texts;
  for (char32_t c = 0; c <= 0xffff; ++c) {
    if (c >= 0xd800 && c <= 0xdfff) continue;  // no character of its own in UTF-8
    // The doubled character in front shows that a run is trimmed, the single one at the end that
    // both sides are, and the one after the "a" that the middle is left alone.
    texts.push_back(Utf8(c) + Utf8(c) + "a" + Utf8(c) + " b" + Utf8(c));
  }
  std::vector<std::string> lines;
  for (const std::string& text : texts) lines.push_back("T\t" + OracleEscape(text));
  const std::vector<std::string> mono = RunOracle(lines);
  ASSERT_EQ(mono.size(), texts.size());
  int mismatches = 0;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string ours = OracleEscape(Trim(texts[i]));
    // The counter goes up for each mismatch, but only the first 20 are printed; the check after
    // the loop still shows the full count.
    if (ours != mono[i] && ++mismatches <= 20)
      ADD_FAILURE() << "[" << OracleEscape(texts[i]) << "]\n  ours: " << ours << "\n  mono: " << mono[i];
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(TrimTest, BrokenSequencesAndTheByteOrderMarkAreNoWhiteSpace) {
  struct Case {
    const char* what;
    std::string text, trimmed;
  };
  // C2 A0 is the no-break space and E3 80 80 the ideographic space. Parts of those sequences are
  // not white space and must stay.
  const Case cases[] = {
      {"nothing but space", " \t\u3000\r\n", ""},
      {"empty", "", ""},
      {"a cut no-break space", "x\xc2", "x\xc2"},
      {"a lone continuation byte", "\xa0x\xa0", "\xa0x\xa0"},
      {"an ideographic space cut short", "\xe3\x80x", "\xe3\x80x"},
      {"a byte-order mark stays for Trim", "\xEF\xBB\xBF v ", "\xEF\xBB\xBF v"},
  };
  for (const Case& c : cases) EXPECT_EQ(Trim(c.text), c.trimmed) << c.what;
  // The mark has to go first, since Trim stops at it and would leave the space behind it.
  EXPECT_EQ(Trim(WithoutByteOrderMark("\xEF\xBB\xBF 1.0.3\r\n")), "1.0.3");
  EXPECT_EQ(WithoutByteOrderMark("\xEF\xBB"), "\xEF\xBB");
}

}  // namespace
}  // namespace quarle::engine
