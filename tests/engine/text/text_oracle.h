#pragma once
// Runs the C# oracle (tests/fixtures/text/TextOracle.cs) under Mono: builds it once per test
// process with mcs, feeds it case lines and returns its answer lines. The case language is
// described at the top of the C# file.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quarle::engine::testing {

// Escapes backslash, tab, line feed and carriage return the way the oracle reads and writes texts.
std::string OracleEscape(std::string_view text);

// Case arguments in the oracle's kind:payload form.
std::string ArgText(std::string_view text);
std::string ArgInt(std::int32_t value);
std::string ArgLong(std::int64_t value);
std::string ArgULong(std::uint64_t value);
std::string ArgFloat(float value);
std::string ArgDouble(double value);
std::string ArgBool(bool value);
std::string ArgDate(int year, int month, int day, int hour, int minute, int second, int millisecond);
std::string ArgNull();

// One answer per case line, in order; an empty result (with a test failure) when Mono
// cannot be run.
std::vector<std::string> RunOracle(const std::vector<std::string>& cases);

}  // namespace quarle::engine::testing
