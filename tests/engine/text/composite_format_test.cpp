/*
 * Checks composite formatting against expected texts written out here, without the oracle. The
 * tests pass arguments as a vector or a braced list, then cover the formats that must be refused
 * and the wording of the errors. Refusals arrive as std::invalid_argument. The last test calls the
 * number formatter directly.
 */
#include "engine/text/composite_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/number_format.h"

namespace quarle::engine {
namespace {

TEST(CompositeFormat, TakesArgumentsOfEveryKindInABracedList) {
  std::string name = "ABFiles.txt";
  std::vector<FormatArg> stored = {FormatArg(3), FormatArg(12)};
  EXPECT_EQ(Format("{0}/{1}", stored), "3/12");
  EXPECT_EQ(Format("{0} {1} {2} {3} {4} {5} {6} [{7}] {8}",
                   {name, "text", std::string_view("view"), 'c', true, 7u, -1L, nullptr, 0.5f}),
            "ABFiles.txt text view c True 7 -1 [] 0.5");
  // The cast selects a null C string, a different argument type from the bare nullptr above; it
  // also prints as nothing.
  EXPECT_EQ(Format("{0}", {static_cast<const char*>(nullptr)}), "");
  EXPECT_EQ(Format("{0:f2}K", {1024.0f}), "1024.00K");
}

TEST(CompositeFormat, CustomNumberPatternsAndOtherSpecifiersAreRefused) {
  // The managed side knows these; we do not, and say so instead of writing something else.
  for (const char* item : {"{0:0.00}", "{0:#,##0}", "{0:X}", "{0:E}", "{0:C}", "{0:P}", "{0:R}", "{0:F100}",
                           "{0:F 2}", "{0:D2 }"}) {
    EXPECT_THROW(Format(item, {1.5}), std::invalid_argument) << item;
  }
  EXPECT_THROW(Format("{0:D2}", {1.5}), std::invalid_argument);  // D is for integers only
  try {
    Format("{0:0.00}", {1.5f});
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "unsupported number format \"0.00\"");
  }
}

TEST(CompositeFormat, ErrorsNameTheOffendingItem) {
  try {
    Format("ok {0} then {1}", {1});
    // Reached only if nothing was thrown, which would otherwise pass unnoticed.
    ADD_FAILURE() << "a missing argument was formatted";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("argument 1 is missing (1 given)"), std::string::npos) << e.what();
  }
  try {
    Format("ab {0", {1});
    ADD_FAILURE() << "an unclosed item was formatted";
  } catch (const std::invalid_argument& e) {
    // Offsets count from 0: "ab " fills 0 to 2, so the brace is at 3.
    EXPECT_NE(std::string(e.what()).find("malformed item at offset 3"), std::string::npos) << e.what();
  }
}

TEST(CompositeFormat, IntegerExtremesKeepEveryDigit) {
  // Its magnitude is one more than INT64_MAX, so it cannot be negated in 64 signed bits.
  EXPECT_EQ(NumberFormat::Format(INT64_MIN), "-9223372036854775808");
  EXPECT_EQ(NumberFormat::Format(INT64_MIN, "N0"), "-9,223,372,036,854,775,808");
  // Passing through a double would end in 616 instead of 615.
  EXPECT_EQ(NumberFormat::Format(UINT64_MAX, "F1"), "18446744073709551615.0");
}

}  // namespace
}  // namespace quarle::engine
