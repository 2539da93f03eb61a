#pragma once
// A regular expression compiled once with PCRE2 (8-bit code units, matched byte-wise, so a
// text that is not valid UTF-8 is searched the same way and never rejected), for patterns
// the components hold as class-level constants.
//
//   static const PcrePattern kTag("<color=#([a-f0-9]{8})>", PcrePattern::CaseInsensitive);
//   kTag.ForEachMatch(text, [&](const PcrePattern::Match& m) { ... m.group[1] ... });

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace quarle {

class PcrePattern {
 public:
  enum Flags : unsigned { None = 0, CaseInsensitive = 1 };
  struct Span {
    std::size_t offset = 0;
    std::size_t length = 0;
  };
  struct Match {
    Span whole;
    Span group[10];  // capture groups 1..9 (0 unused); unset groups are empty at offset 0
  };

  // Throws std::invalid_argument with PCRE2's message for a pattern that does not compile.
  explicit PcrePattern(const std::string& pattern, unsigned flags = None);
  ~PcrePattern();
  PcrePattern(const PcrePattern&) = delete;
  PcrePattern& operator=(const PcrePattern&) = delete;

  // Calls `visit` for every match, left to right, without overlaps; returns how many. An
  // empty match moves the search on by one byte. Matching stops at the first error of the
  // engine (a match limit), keeping the matches found.
  std::size_t ForEachMatch(std::string_view subject, const std::function<void(const Match&)>& visit) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace quarle
