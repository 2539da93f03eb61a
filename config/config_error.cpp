/*
 * Builds the messages of ConfigError from a row's texts, a field's place and a reason. Field and
 * TooFew put together the same two parts, Row for the shortened row and FieldText for the field,
 * so both kinds of error read alike. The two limits below keep a long row from swelling the
 * message.
 */
#include "config/config_error.h"

namespace quarle {
namespace {

constexpr std::size_t kTextsShown = 8;
constexpr std::size_t kTextLength = 32;

// A UTF-8 text cut to at most `limit` bytes, never inside a character.
std::string Cut(const std::string& text, std::size_t limit) {
  if (text.size() <= limit) return text;
  // text[end] is the first byte left out, so while it is a continuation byte the cut would split a
  // character. With limit 32 and a three-byte character at bytes 31 to 33, end steps back from 32
  // to 31.
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  // The ellipsis comes on top of the limit.
  return text.substr(0, end) + "…";
}

std::string Row(const std::vector<std::string>& row) {
  std::string out = "row [";
  for (std::size_t i = 0; i < row.size() && i < kTextsShown; ++i) {
    if (i > 0) out += ", ";
    out += '"' + Cut(row[i], kTextLength) + '"';
  }
  // The count is that of the whole row: ten texts show as eight, then "… (10 texts)".
  if (row.size() > kTextsShown) out += ", … (" + std::to_string(row.size()) + " texts)";
  return out + "]";
}

std::string Ordinal(std::size_t index) {
  const std::size_t n = index + 1;
  // 11 to 13 are tested first, on the last two digits, because they take "th" in spite of their
  // last digit: index 10 gives 11th, index 20 gives 21st, index 110 gives 111th.
  const char* suffix = (n % 100 >= 11 && n % 100 <= 13) ? "th"
                       : n % 10 == 1                    ? "st"
                       : n % 10 == 2                    ? "nd"
                       : n % 10 == 3                    ? "rd"
                                                        : "th";
  return std::to_string(n) + suffix;
}

std::string FieldText(std::size_t index, std::string_view name, std::string_view typeName) {
  return "field \"" + std::string(name) + "\" (" + Ordinal(index) + ", " + std::string(typeName) + ")";
}

}  // namespace

ConfigError ConfigError::Field(std::string_view record, const std::vector<std::string>& row,
                               std::size_t index, std::string_view name, std::string_view typeName,
                               std::string_view reason) {
  return ConfigError(std::string(record) + ": " + Row(row) + ": " + FieldText(index, name, typeName) + ": " +
                     std::string(reason));
}

ConfigError ConfigError::TooFew(std::string_view record, const std::vector<std::string>& row,
                                std::size_t fields, std::size_t index, std::string_view name,
                                std::string_view typeName) {
  return ConfigError(std::string(record) + ": " + Row(row) + " has " + std::to_string(row.size()) +
                     (row.size() == 1 ? " text" : " texts") + " for " + std::to_string(fields) +
                     " fields: " + FieldText(index, name, typeName) + " has none");
}

}  // namespace quarle
