/*
 * Parses a Range header into one of three outcomes and formats the matching Content-Range value.
 * Syntax is judged first: whatever cannot be read returns the default Whole. The body size then
 * decides whether a readable range is Unsatisfiable or a Part. The kind becomes Part only once
 * both ends lie inside the body, so `first` and `last` mean something for that kind alone.
 */
#include "tools/byte_range.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace quarle::tools {
namespace {

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Digits only; nullopt when empty, signed or too large.
std::optional<std::uint64_t> Digits(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool StartsWithUnit(std::string_view text) {
  constexpr std::string_view kUnit = "bytes=";
  if (text.size() < kUnit.size()) return false;
  for (std::size_t i = 0; i < kUnit.size(); ++i)
    if (static_cast<char>(std::tolower(static_cast<unsigned char>(text[i]))) != kUnit[i]) return false;
  return true;
}

}  // namespace

std::string ByteRange::ContentRange(std::uint64_t size) const {
  if (kind == Unsatisfiable) return "bytes */" + std::to_string(size);
  return "bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" + std::to_string(size);
}

ByteRange ParseByteRange(std::string_view header, std::uint64_t size) {
  header = Trim(header);
  if (!StartsWithUnit(header)) return {};
  const std::string_view spec = Trim(header.substr(6));
  const std::size_t dash = spec.find('-');
  // Several ranges would need a multipart answer; the whole body serves the client as well.
  if (spec.find(',') != std::string_view::npos || dash == std::string_view::npos) return {};
  const std::string_view from = Trim(spec.substr(0, dash));
  const std::string_view to = Trim(spec.substr(dash + 1));
  ByteRange range;
  if (from.empty()) {
    // The last N bytes.
    const auto suffix = Digits(to);
    if (!suffix) return {};
    if (*suffix == 0 || size == 0) return {ByteRange::Unsatisfiable};
    // For a body of 1000, "bytes=-200" gives 800 to 999. "bytes=-5000" is capped at 1000 and gives
    // 0 to 999; without the cap the subtraction would wrap.
    range.first = size - std::min(*suffix, size);
    range.last = size - 1;
  } else {
    const auto first = Digits(from);
    // An open end counts as the largest value, which passes the order check and is cut to the last
    // byte below. An empty body has returned by then, so size - 1 cannot wrap.
    const auto last = to.empty() ? std::optional<std::uint64_t>(UINT64_MAX) : Digits(to);
    if (!first || !last || *last < *first) return {};
    if (*first >= size) return {ByteRange::Unsatisfiable};
    range.first = *first;
    range.last = std::min(*last, size - 1);
  }
  range.kind = ByteRange::Part;
  return range;
}

}  // namespace quarle::tools
