/*
 * Turns test cases into text lines, has a C# program answer them under Mono and hands the answers
 * back as strings. The Arg functions and OracleEscape make the pieces of a line; RunOracle
 * compiles the program if needed, writes the lines to a file, runs the program with redirected
 * input and output, and reads the output back. The executable, the compiler log and the case and
 * answer files share one temporary directory. A failed build or run is recorded as a test failure
 * and gives an empty result, so callers must check the size before they index it.
 */
#include "tests/engine/text/text_oracle.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/test_support.h"

#ifndef QUARLE_MCS
#define QUARLE_MCS "mcs"
#endif
#ifndef QUARLE_MONO
#define QUARLE_MONO "mono"
#endif

namespace quarle::engine::testing {
namespace {

// The buffer has room for 16 digits and the terminator, so `digits` must not exceed 16.
std::string Hex(std::uint64_t value, int digits) {
  char text[17];
  std::snprintf(text, sizeof text, "%0*llX", digits, static_cast<unsigned long long>(value));
  return text;
}

std::string Quote(const std::filesystem::path& path) {
  std::string quoted(1, '\'');
  return quoted.append(path.string()).append(1, '\'');
}

// The compiled oracle, shared by every test in this process.
const quarle::testing::TempDir& OracleDir() {
  static quarle::testing::TempDir dir;
  return dir;
}

bool BuildOracle(const std::filesystem::path& exe) {
  if (std::filesystem::exists(exe)) return true;
  std::string command = std::string(QUARLE_MCS) + " -nologo -out:" + Quote(exe) + " " +
                        Quote(QUARLE_TEXT_ORACLE_SOURCE) + " > " + Quote(OracleDir().Path() / "mcs.log") +
                        " 2>&1";
  if (std::system(command.c_str()) != 0) {
    ADD_FAILURE() << "mcs failed:\n" << quarle::testing::ReadFile(OracleDir().Path() / "mcs.log");
    return false;
  }
  return true;
}

}  // namespace

// A line feed ends a case and a tab separates its fields, so neither may appear raw in a text. The
// backslash is doubled so that a backslash followed by the letter t stays distinct from an escaped
// tab.
std::string OracleEscape(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string ArgText(std::string_view text) { return "s:" + OracleEscape(text); }
std::string ArgInt(std::int32_t value) { return "i:" + std::to_string(value); }
std::string ArgLong(std::int64_t value) { return "l:" + std::to_string(value); }
std::string ArgULong(std::uint64_t value) { return "u:" + std::to_string(value); }
std::string ArgFloat(float value) { return "f:" + Hex(std::bit_cast<std::uint32_t>(value), 8); }
std::string ArgDouble(double value) { return "d:" + Hex(std::bit_cast<std::uint64_t>(value), 16); }
std::string ArgBool(bool value) { return value ? "b:1" : "b:0"; }
std::string ArgDate(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  std::ostringstream out;
  out << "t:" << year << ',' << month << ',' << day << ',' << hour << ',' << minute << ',' << second << ','
      << millisecond;
  return out.str();
}
std::string ArgNull() { return "n:"; }

std::vector<std::string> RunOracle(const std::vector<std::string>& cases) {
  auto exe = OracleDir().Path() / "TextOracle.exe";
  if (!BuildOracle(exe)) return {};
  static int run = 0;
  auto in = OracleDir().Path() / ("cases" + std::to_string(run) + ".txt");
  // The number goes up only after both names have used it, so the pairs are cases0 and answers0,
  // then cases1 and answers1.
  auto out = OracleDir().Path() / ("answers" + std::to_string(run++) + ".txt");
  {
    // The inner scope closes the stream, which flushes the cases before mono reads the file.
    std::ofstream file(in, std::ios::binary);
    for (const auto& line : cases) file << line << '\n';
  }
  std::string command = std::string(QUARLE_MONO) + " " + Quote(exe) + " < " + Quote(in) + " > " + Quote(out);
  if (std::system(command.c_str()) != 0) {
    ADD_FAILURE() << "mono failed running the oracle";
    return {};
  }
  std::vector<std::string> answers;
  std::ifstream file(out, std::ios::binary);
  for (std::string line; std::getline(file, line);) answers.push_back(line);
  EXPECT_EQ(answers.size(), cases.size()) << "the oracle answered a different number of cases";
  return answers;
}

}  // namespace quarle::engine::testing
