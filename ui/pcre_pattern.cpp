/*
 * Wraps one compiled PCRE2 pattern and its match data. The constructor compiles once, and
 * ForEachMatch then runs the pattern over a text again and again, each time from where the last
 * match ended.
 */
#include "ui/pcre_pattern.h"

// Has to stand before pcre2.h, which uses it to choose the 8-bit functions and types.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <stdexcept>

namespace quarle {

struct PcrePattern::Impl {
  pcre2_code* code = nullptr;
  pcre2_match_data* match = nullptr;  // reused: patterns are matched on the main thread only
  // Also runs when the constructor throws half-way, since impl_ is then already built; hence the
  // null tests.
  ~Impl() {
    if (match != nullptr) pcre2_match_data_free(match);
    if (code != nullptr) pcre2_code_free(code);
  }
};

PcrePattern::PcrePattern(const std::string& pattern, unsigned flags) : impl_(std::make_unique<Impl>()) {
  int error = 0;
  PCRE2_SIZE errorOffset = 0;
  const uint32_t options = (flags & CaseInsensitive) != 0 ? PCRE2_CASELESS : 0;
  impl_->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options, &error,
                              &errorOffset, nullptr);
  if (impl_->code == nullptr) {
    PCRE2_UCHAR message[256];
    pcre2_get_error_message(error, message, sizeof message);
    throw std::invalid_argument("pattern " + pattern + " at " + std::to_string(errorOffset) + ": " +
                                reinterpret_cast<const char*>(message));
  }
  // The JIT is an optimisation: without it (an unsupported machine) the interpreter matches.
  pcre2_jit_compile(impl_->code, PCRE2_JIT_COMPLETE);
  impl_->match = pcre2_match_data_create_from_pattern(impl_->code, nullptr);
  if (impl_->match == nullptr) throw std::bad_alloc();
}

PcrePattern::~PcrePattern() = default;

std::size_t PcrePattern::ForEachMatch(std::string_view subject,
                                      const std::function<void(const Match&)>& visit) const {
  const auto* data = reinterpret_cast<PCRE2_SPTR>(subject.data());
  std::size_t count = 0;
  PCRE2_SIZE start = 0;
  // The end of the text is itself a valid start, where an empty match can still be found.
  while (start <= subject.size()) {
    const int rc = pcre2_match(impl_->code, data, subject.size(), start, 0, impl_->match, nullptr);
    if (rc < 0) break;  // no match, or an error: nothing more is found
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(impl_->match);
    Match m;
    m.whole = {ov[0], ov[1] - ov[0]};
    // rc is one more than the highest group that matched, and the second limit keeps g inside
    // Match::group. A lower group may still have taken no part, which PCRE2_UNSET shows.
    for (int g = 1; g < rc && g < 10; ++g)
      if (ov[2 * g] != PCRE2_UNSET) m.group[g] = {ov[2 * g], ov[2 * g + 1] - ov[2 * g]};
    ++count;
    visit(m);
    // ov points into the shared match data, so `visit` must not search with this same pattern. For
    // "a*" on "ba" the starts are 0, 1, 2 and then 3, which ends the loop after three matches.
    start = ov[1] > ov[0] ? ov[1] : ov[1] + 1;
  }
  return count;
}

}  // namespace quarle
