// Our composite formatting against Mono's String.Format, case by case: the C# oracle answers
// the same table, and every line must agree, failures included.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/text/composite_format.h"
#include "tests/engine/text/text_oracle.h"

namespace quarle::engine {
namespace {

using namespace quarle::engine::testing;

// An argument in both forms: ours, and the oracle's text for the same value.
struct Arg {
  // Both fields must stand for the same value, or a case would compare two different questions.
  FormatArg value;
  std::string oracle;
};

// Each helper hands its one parameter to both sides, so the two forms cannot drift apart.
Arg T(std::string_view text) { return {FormatArg(text), ArgText(text)}; }
// The parameter type fixes the width: I(-7) is a 32-bit argument and L(-10000) a 64-bit one,
// though both numbers would fit in 32 bits.
Arg I(std::int32_t v) { return {FormatArg(v), ArgInt(v)}; }
Arg L(std::int64_t v) { return {FormatArg(v), ArgLong(v)}; }
Arg U(std::uint64_t v) { return {FormatArg(v), ArgULong(v)}; }
Arg Fl(float v) { return {FormatArg(v), ArgFloat(v)}; }
Arg Db(double v) { return {FormatArg(v), ArgDouble(v)}; }
Arg Bo(bool v) { return {FormatArg(v), ArgBool(v)}; }
// A default-constructed argument is our null.
Arg Nu() { return {FormatArg(), ArgNull()}; }
Arg Dt(int y, int mo, int d, int h, int mi, int s, int ms) {
  return {FormatArg(DateTime(y, mo, d, h, mi, s, ms)), ArgDate(y, mo, d, h, mi, s, ms)};
}

struct Case {
  std::string format;
  std::vector<Arg> args;
};

// Gives our answer in the oracle's form: the escaped text, or "!" for a refusal. Only
// std::invalid_argument counts as a refusal; another exception leaves the function and fails the
// test.
std::string Ours(const Case& c) {
  std::vector<FormatArg> args;
  for (const auto& a : c.args) args.push_back(a.value);
  try {
    // Escaped because it is compared with the oracle's line as received, which is not unescaped.
    return OracleEscape(Format(c.format, args));
  } catch (const std::invalid_argument&) {
    return "!";
  }
}

// Sends the whole table to the oracle in one run, one line per case: "F", the escaped format and
// the arguments, parted by tabs. Answers are matched to cases by position.
void ExpectSameAsMono(const std::vector<Case>& cases) {
  std::vector<std::string> lines;
  for (const auto& c : cases) {
    std::string line = "F\t" + OracleEscape(c.format);
    for (const auto& a : c.args) line += "\t" + a.oracle;
    lines.push_back(line);
  }
  std::vector<std::string> mono = RunOracle(lines);
  // The loop indexes the answers by case, so a short or long reply must stop here.
  ASSERT_EQ(mono.size(), cases.size());
  int mismatches = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    std::string ours = Ours(cases[i]);
    // A refusal by Mono needs only a refusal from us; what follows its "!" is not compared. Other
    // answers must match exactly.
    bool same = mono[i].starts_with("!") ? ours == "!" : ours == mono[i];
    // The count goes up for every mismatch but details stop after 25: with 30 mismatches, 25 are
    // described and the last check reports 30.
    if (!same && ++mismatches <= 25) {
      ADD_FAILURE() << "case " << lines[i] << "\n  ours: " << ours << "\n  mono: " << mono[i];
    }
  }
  EXPECT_EQ(mismatches, 0) << "of " << cases.size() << " cases";
}

// Every argument with every format, one item per case.
std::vector<Case> Cross(const std::vector<Arg>& args, const std::vector<std::string>& formats) {
  std::vector<Case> cases;
  for (const auto& a : args) {
    // "F2" becomes "{0:F2}", while an empty format becomes a plain "{0}". Formats go in unescaped,
    // so they must not contain braces.
    for (const auto& f : formats) cases.push_back({f.empty() ? "{0}" : "{0:" + f + "}", {a}});
  }
  return cases;
}

// Width pads on the left when positive and on the right when negative, and never cuts: 42 in the
// fifth case gives "[   42] [42   ] [42]". In the third case doubled braces turn into single ones,
// giving "{x} }{ 1{2}".
TEST(CompositeFormatOracle, ItemsEscapesAlignmentAndMalformedItems) {
  auto now = Dt(2024, 3, 5, 7, 8, 9, 45);
  ExpectSameAsMono({
      {"[{0:yyyy-MM-dd HH:mm:ss.fff}]: {1}", {now, T("是否为发布版:True")}},
      {"no items", {}},
      {"{{x}} }}{{ {0}{{{1}}}", {I(1), I(2)}},
      {"{0}{0}{1}{0}", {T("a"), T("b")}},
      {"[{0,5}] [{0,-5}] [{0,2}]", {I(42)}},
      {"[{0,6:F1}] [{0,-8:F1}]", {Db(2.25)}},
      {"[{0,4}] [{1,-4}] [{2,3}]", {T("中文"), T("😀"), T("é")}},
      {"{0 } {0 ,3} {0, 3} {0,-3 :D2} {0,3 }", {I(7)}},
      {"{00001}", {I(0), T("second")}},
      {"{0:a}}}", {T("format ignored")}},
      {"{0}|{1}|{2:F2}", {Bo(true), Bo(false), Bo(true)}},
      {"[{0}] [{0,3}] [{0:F2}]", {Nu()}},
      {"{0:F2} {0:D}", {T("text ignores formats")}},
      {"tab\tand\nline", {}},
      // Malformed: both sides refuse.
      {"{", {I(1)}},
      {"}", {I(1)}},
      {"a}b", {I(1)}},
      {"{0", {I(1)}},
      {"{0:F2", {I(1)}},
      {"{ 0}", {I(1)}},
      {"{-1}", {I(1)}},
      {"{0,}", {I(1)}},
      {"{0,- 3}", {I(1)}},
      {"{0,3x}", {I(1)}},
      {"{0:a{b}", {I(1)}},
      {"{0:a}}}b}", {I(1)}},
      {"{1}", {I(1)}},
      {"{0}", {}},
  });
}

TEST(CompositeFormatOracle, FloatsRoundAsMonoDoesIncludingMidpoints) {
  const float maxFloat = std::numeric_limits<float>::max();
  std::vector<Arg> floats;
  // 0.125 is exact in binary and so a true tie at two decimals, while 2.675 can only be stored
  // slightly off its midpoint. -0.004 and -0.001 round to zero under F2, which puts the sign of a
  // zero result to the test.
  for (float f : {0.125f,
                  2.675f,
                  1.005f,
                  0.015f,
                  0.025f,
                  9.995f,
                  99.995f,
                  0.995f,
                  -2.675f,
                  -0.005f,
                  -0.004f,
                  -0.001f,
                  -0.0f,
                  0.0f,
                  0.1f,
                  0.3f,
                  1.0f / 3.0f,
                  -2.5f,
                  1024.5f,
                  1e10f,
                  1e-5f,
                  1e-4f,
                  1.5e-7f,
                  16777216.0f,
                  123456789.0f,
                  1234567.0f,
                  12345678.0f,
                  maxFloat,
                  -maxFloat,
                  FLT_MIN,
                  std::numeric_limits<float>::denorm_min(),
                  1048576.0f * 0.0009765625f,
                  1048577.0f * 9.536743e-7f,
                  std::numeric_limits<float>::infinity(),
                  -std::numeric_limits<float>::infinity(),
                  std::numeric_limits<float>::quiet_NaN()}) {
    floats.push_back(Fl(f));
  }
  ExpectSameAsMono(
      Cross(floats, {"", "F2", "f2", "F0", "F", "F7", "F10", "N2", "N0", "G", "g", "G3", "G7", "G9", "G12"}));
}

TEST(CompositeFormatOracle, DoublesRoundAsMonoDoes) {
  std::vector<Arg> doubles;
  // 0.1 + 0.2 differs from 0.3 only in the 17th significant digit, so G15 and G17 part there.
  // 999999999999999.5 lies half way to 1e15, where rounding can carry through all the nines.
  for (double d : {0.125,
                   2.675,
                   0.1,
                   1.0 / 3.0,
                   0.1 + 0.2,
                   -1.5,
                   -0.0,
                   1e15,
                   1e16,
                   1e21,
                   123456789012345678.0,
                   1e-5,
                   1e-4,
                   0.00012345678901234,
                   DBL_MAX,
                   -DBL_MAX,
                   DBL_MIN,
                   5e-324,
                   999999999999999.5,
                   0.9999999999999995,
                   std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::quiet_NaN()}) {
    doubles.push_back(Db(d));
  }
  ExpectSameAsMono(Cross(doubles, {"", "F2", "F0", "N2", "N3", "G", "g", "G5", "G15", "G17", "G20", "F15"}));
}

TEST(CompositeFormatOracle, IntegersOfEveryWidth) {
  // The ends of each width are included; the magnitude of the lowest signed value does not fit its
  // own type.
  std::vector<Arg> integers = {I(0),         I(-7),        I(7),      I(INT32_MIN),  I(INT32_MAX), I(1234567),
                               L(INT64_MIN), L(INT64_MAX), L(-10000), U(UINT64_MAX), U(1000000000)};
  // 11 values by 14 formats make 154 cases. D5 pads the digits and not the sign: -7 gives -00007.
  ExpectSameAsMono(
      Cross(integers, {"", "D", "d", "D5", "D010", "D20", "N0", "N2", "n", "F2", "F", "G", "G3", "g2"}));
}

TEST(CompositeFormatOracle, DatePatterns) {
  // Midnight and noon try the 12-hour clock, and 450 ms separates "fff" (450) from "FFF" (45),
  // which drops trailing zeros.
  std::vector<Arg> dates = {Dt(2024, 3, 5, 7, 8, 9, 45),  Dt(1999, 12, 31, 23, 59, 59, 999),
                            Dt(2024, 2, 29, 12, 0, 0, 0), Dt(2024, 1, 1, 0, 0, 0, 450),
                            Dt(1, 1, 1, 0, 0, 0, 0),      Dt(9999, 12, 31, 23, 59, 59, 999),
                            Dt(2023, 7, 16, 13, 5, 6, 7)};
  // A single letter is a standard pattern, so "d" is a whole short date; "%d" makes the same
  // letter a custom day field.
  ExpectSameAsMono(Cross(
      dates,
      {"yyyy-MM-dd HH:mm:ss.fff", "", "d", "D", "f", "F", "g", "G", "m", "M", "s", "t", "T", "y", "Y",
       "h:mm tt", "hh t", "y yy yyy yyyy yyyyy", "M MM MMM MMMM", "d dd ddd dddd", "H HH HHH h hh m mm s ss",
       "f ff fff ffff fffffff", "F FF FFF FFFFFFF", "ss.FFF", "'lit:eral' \"q\\\"uote\" \\y %d", "%d", "%M",
       "%dd", "HH\\:mm", "yyyy/MM/dd", "g gg", "zzz", "X-Q!",
       // Malformed: both sides refuse.
       "'open", "ab\\", "%", "ffffffff", "Q"}));
}

// Random values cover the digit machinery far beyond the hand-picked table: bit patterns
// over the whole range, and fractions of a thousand that sit on or near F2 midpoints.
TEST(CompositeFormatOracle, RandomSweepOfFloatsDoublesAndIntegers) {
  // The fixed seed repeats the same values on each run. All loops draw from this one generator, so
  // another draw in one changes the values of those after it.
  std::mt19937_64 rng(20190917);
  std::vector<Case> cases;
  // Steps of a thousandth from -3 to 3; i = 125 gives the exact tie 0.125.
  for (int i = -3000; i <= 3000; ++i) {
    Arg f = Fl(static_cast<float>(i) / 1000.0f);
    cases.push_back({"{0:F2}|{0}", {f}});
    // Divided in double, so the value carries a different rounding error from the float above.
    cases.push_back({"{0:F2}", {Db(i / 1000.0)}});
  }
  for (int i = 0; i < 4000; ++i) {
    // Raw bits also reach infinities, NaNs and denormals.
    auto bits = static_cast<std::uint32_t>(rng());
    cases.push_back({"{0}|{0:F2}|{0:G9}|{0:N1}|{0:G4}", {Fl(std::bit_cast<float>(bits))}});
  }
  for (int i = 0; i < 4000; ++i) {
    // On even turns the mask keeps the sign and the 52 fraction bits, and the new exponent field
    // runs from 983 to 1062, which puts magnitudes between 2^-40 and 2^40.
    std::uint64_t bits = rng();
    // Half of them with exponents near 1 so that fixed formats show real digits.
    if (i % 2 == 0)
      bits = (bits & 0x800FFFFFFFFFFFFFull) | (static_cast<std::uint64_t>(1023 - 40 + rng() % 80) << 52);
    cases.push_back({"{0}|{0:F2}|{0:G17}|{0:N3}|{0:G6}", {Db(std::bit_cast<double>(bits))}});
  }
  for (int i = 0; i < 1000; ++i) {
    // The random shift spreads the lengths: 0 keeps a full 64-bit number, 63 leaves just 0 or -1.
    auto v = static_cast<std::int64_t>(rng()) >> (rng() % 64);
    cases.push_back({"{0}|{0:D12}|{0:N0}|{0:G3}|{0:F1}", {L(v)}});
  }
  ExpectSameAsMono(cases);
}

}  // namespace
}  // namespace quarle::engine
