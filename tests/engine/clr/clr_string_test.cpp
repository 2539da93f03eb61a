// UTF-8 and UTF-16 conversion at the boundary.

#include "engine/clr/clr_string.h"

#include <gtest/gtest.h>

#include <string>

namespace quarle::engine {
namespace {

TEST(ClrStringTest, WellFormedTextRoundTripsIncludingChineseSurrogatePairsAndNuls) {
  const std::string texts[] = {
      "", "plain", "是否启用调试:是", "否(并且不显示日志)", "😀 and 𝄞", std::string("a\0b", 3)};
  for (const std::string& text : texts) EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(text)), text);
  EXPECT_EQ(Utf8ToUtf16("中😀"), (std::u16string{u'中', 0xD83D, 0xDE00}));
}

TEST(ClrStringTest, MalformedInputBecomesReplacementCharacters) {
  struct Case {
    std::string utf8;
    std::u16string utf16;
  };
  const Case fromUtf8[] = {
      {"a\xFF"
       "b",
       u"a\uFFFDb"},                                      // a byte that never starts a sequence
      {"\xE4\xB8", u"\uFFFD\uFFFD"},                      // cut short at the end
      {"\xE4(", u"\uFFFD("},                              // continuation missing
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong '/'
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // an encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
  };
  for (const Case& c : fromUtf8) EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
  const std::u16string loneHigh{u'x', 0xD83D};
  const std::u16string loneLow{0xDE00, u'y'};
  EXPECT_EQ(Utf16ToUtf8(loneHigh), "x\xEF\xBF\xBD");
  EXPECT_EQ(Utf16ToUtf8(loneLow), "\xEF\xBF\xBDy");
}

}  // namespace
}  // namespace quarle::engine
