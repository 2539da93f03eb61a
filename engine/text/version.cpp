/*
 * Parses, builds and prints versions of two to four parts. Parse and TryParse share one routine
 * that splits the text at the dots, converts each piece and calls the constructor for that number
 * of pieces; Parse turns the reported reason into an exception, while TryParse drops it. An absent
 * build or revision is held as -1, and that marker decides how many parts are printed.
 */
#include "engine/text/version.h"

#include <stdexcept>
#include <vector>

namespace quarle::engine {
namespace {

void RequireNonNegative(std::int32_t part, const char* name) {
  if (part < 0)
    throw std::invalid_argument(std::string("Version: the ") + name + " part must not be negative");
}

// White space as the managed integer parser skips it: space and \t \n \v \f \r.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Parses one part; returns the reason on failure.
std::optional<std::string> ParsePart(std::string_view text, std::int32_t& value) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::size_t digitsStart = i;
  std::int64_t number = 0;
  // The clamp keeps the 64-bit sum from overflowing however many digits follow: 99999999999 stays
  // at 2147483648, one above the limit, and is rejected after the loop.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    number = number * 10 + (text[i] - '0');
    if (number > INT32_MAX + std::int64_t{1})
      number = INT32_MAX + std::int64_t{1};  // saturate; overflow below
  }
  // No digit was read: the part is empty, as in "1..2", blank, or a lone sign.
  if (i == digitsStart) return "is not a decimal number";
  while (i < text.size() && IsBlank(text[i])) ++i;
  if (i != text.size()) return "is not a decimal number";
  // Tested before the range, so a huge negative number is reported as negative, and "-0" passes as
  // 0.
  if (negative && number != 0) return "is negative";
  if (number > INT32_MAX) return "is larger than 2147483647";
  value = static_cast<std::int32_t>(number);
  return std::nullopt;
}

std::optional<Version> ParseVersion(std::string_view text, std::string* error) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t dot = text.find('.', start);
    // A trailing dot adds an empty last piece, so "1." passes the count check with two parts and
    // fails in ParsePart.
    parts.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (parts.size() < 2 || parts.size() > 4) {
    if (error != nullptr) {
      *error = "it has " + std::to_string(parts.size()) + (parts.size() == 1 ? " part" : " parts") +
               "; a version has 2 to 4";
    }
    return std::nullopt;
  }
  std::int32_t values[4] = {0, 0, -1, -1};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (auto why = ParsePart(parts[i], values[i])) {
      if (error != nullptr)
        *error = "its part " + std::to_string(i + 1) + " (\"" + std::string(parts[i]) + "\") " + *why;
      return std::nullopt;
    }
  }
  // The constructor is chosen by count because handing it -1 for an absent part would throw.
  if (parts.size() == 2) return Version(values[0], values[1]);
  if (parts.size() == 3) return Version(values[0], values[1], values[2]);
  return Version(values[0], values[1], values[2], values[3]);
}

}  // namespace

Version::Version(std::int32_t major, std::int32_t minor) : major_(major), minor_(minor) {
  RequireNonNegative(major, "major");
  RequireNonNegative(minor, "minor");
}

// Delegating checks the parts from left to right, so with several negative parts the exception
// names the first.
Version::Version(std::int32_t major, std::int32_t minor, std::int32_t build) : Version(major, minor) {
  RequireNonNegative(build, "build");
  build_ = build;
}

Version::Version(std::int32_t major, std::int32_t minor, std::int32_t build, std::int32_t revision)
    : Version(major, minor, build) {
  RequireNonNegative(revision, "revision");
  revision_ = revision;
}

Version Version::Parse(std::string_view text) {
  std::string error;
  if (auto version = ParseVersion(text, &error)) return *version;
  throw std::invalid_argument("\"" + std::string(text) + "\" is not a version: " + error);
}

std::optional<Version> Version::TryParse(std::string_view text) { return ParseVersion(text, nullptr); }

std::string Version::ToString() const { return ToString(build_ < 0 ? 2 : revision_ < 0 ? 3 : 4); }

std::string Version::ToString(int fieldCount) const {
  int present = build_ < 0 ? 2 : revision_ < 0 ? 3 : 4;
  if (fieldCount < 0 || fieldCount > present) {
    // The ToString() call asks for exactly the parts present, so it passes the check above and
    // cannot recurse further.
    throw std::invalid_argument("Version " + ToString() + " has no " + std::to_string(fieldCount) + " parts");
  }
  const std::int32_t parts[4] = {major_, minor_, build_, revision_};
  std::string text;
  for (int i = 0; i < fieldCount; ++i) {
    if (i > 0) text.push_back('.');
    text += std::to_string(parts[i]);
  }
  return text;
}

}  // namespace quarle::engine
