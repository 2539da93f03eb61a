#pragma once
// How much of a version reply or a resource list the update takes from its hosts, and how
// much of a reply goes into the log. A reply is a small JSON object and a list about a
// hundred bytes a bundle; a host that sends more is cut off with the request's error
// ("response body larger than N bytes") and the check shows its usual error dialog, instead
// of the whole thing being taken into memory (or the log).

#include <cstdint>
#include <string>
#include <string_view>

namespace quarle {

inline constexpr std::uint64_t kMaxReplyBytes = 1 << 20;
// Room for tens of thousands of entries.
inline constexpr std::uint64_t kMaxListBytes = 8 << 20;
// A logged reply longer than this is cut, with the full length told.
inline constexpr std::size_t kLoggedReplyBytes = 2048;

// `text` when it is at most kLoggedReplyBytes long; otherwise its start, cut at a character
// boundary, followed by "… (N bytes)".
std::string LogExcerpt(std::string_view text);

}  // namespace quarle
