#include "tools/serve_faults.h"

#include <charconv>
#include <fstream>
#include <limits>
#include <sstream>

namespace quarle::tools {
namespace {

// A faults file is a handful of lines written by hand; anything this large is a mistake.
constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;
// Ten minutes. The help text in tools/serve_main.cpp spells out the same 600000, so the two change
// together.
constexpr std::uint64_t kMaxDelayMs = 600'000;
// Attempts are read as 64-bit numbers but stored as int; this bound keeps the casts in
// ParseAttempts from overflowing.
constexpr int kMaxAttempt = std::numeric_limits<int>::max();

struct KindName {
  FaultKind kind;
  std::string_view name;
  bool hasValue;
};

constexpr KindName kKinds[] = {
    {FaultKind::Status, "status", true},    {FaultKind::Drop, "drop", true},
    {FaultKind::Corrupt, "corrupt", false}, {FaultKind::Slow, "slow", true},
    {FaultKind::Delay, "delay", true},      {FaultKind::Stall, "stall", true},
};

// The words are views into `line` and hold only while its text lives. Counting '\r' as a blank
// lets files with CRLF line ends parse.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (true) {
    at = line.find_first_not_of(" \t\r", at);
    if (at == std::string_view::npos) break;
    // The last word may have no blank after it, and the search then gives npos; the cut to size()
    // keeps `at` a valid position for the next round.
    const std::size_t end = std::min(line.find_first_of(" \t\r", at), line.size());
    words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

// A whole decimal number without sign; nullopt for anything else or an overflow.
std::optional<std::uint64_t> Number(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first non-digit without an error, so "12x" would pass as 12 but for
  // the check on `end`.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// "N", "N-M", "N-" or "*"; the reason in `error` when it is none of them.
bool ParseAttempts(std::string_view text, FaultRule& rule, std::string& error) {
  // Leaves the rule's defaults of 1 and 0, which Matches reads as every attempt from 1 on.
  if (text == "*") return true;
  const std::size_t dash = text.find('-');
  const auto first = Number(text.substr(0, dash));
  std::optional<std::uint64_t> last = first;
  // "3" gives 3 and 3, "2-5" gives 2 and 5, and "3-" gives 3 and 0, the open end. "-3" fails
  // because nothing stands before the dash.
  if (dash != std::string_view::npos) last = text.size() == dash + 1 ? 0 : Number(text.substr(dash + 1));
  if (!first || !last || *first < 1 || *first > kMaxAttempt || *last > kMaxAttempt) {
    error = "attempts are N, N-M, N- or * with N from 1, not '" + std::string(text) + "'";
    return false;
  }
  if (*last != 0 && *last < *first) {
    error = "attempts " + std::string(text) + " end before they start";
    return false;
  }
  rule.firstAttempt = static_cast<int>(*first);
  rule.lastAttempt = static_cast<int>(*last);
  return true;
}

// The value a fault of `kind` needs, checked against its range.
bool CheckValue(FaultKind kind, std::uint64_t value, std::string& error) {
  switch (kind) {
    case FaultKind::Status:
      // A 1xx answer is never final: the client would wait for another.
      if (value >= 200 && value <= 599) return true;
      error = "status is a code from 200 to 599";
      return false;
    case FaultKind::Slow:
      if (value >= 1) return true;
      error = "slow needs at least 1 byte per second";
      return false;
    case FaultKind::Delay:
      if (value <= kMaxDelayMs) return true;
      error = "delay is at most " + std::to_string(kMaxDelayMs) + " ms";
      return false;
    case FaultKind::Drop:
    case FaultKind::Stall:
    case FaultKind::Corrupt:
      return true;
  }
  return true;
}

// One rule from the words of a line; the reason in `error` when they make none.
std::optional<FaultRule> ParseRule(const std::vector<std::string_view>& words, std::string& error) {
  if (words.size() < 3) {
    error = "a rule is PATH ATTEMPTS FAULT [VALUE]";
    return std::nullopt;
  }
  FaultRule rule;
  std::string_view path = words[0];
  if (!path.starts_with('/')) {
    error = "the path must start with '/', not '" + std::string(path) + "'";
    return std::nullopt;
  }
  if (path.ends_with('*')) {
    rule.prefix = true;
    path.remove_suffix(1);
  }
  if (path.find('*') != std::string_view::npos) {
    error = "'*' may only end a path";
    return std::nullopt;
  }
  rule.path = path;
  if (!ParseAttempts(words[1], rule, error)) return std::nullopt;

  const KindName* kind = nullptr;
  for (const KindName& k : kKinds)
    if (k.name == words[2]) kind = &k;
  if (kind == nullptr) {
    error = "unknown fault '" + std::string(words[2]) + "' (status, drop, corrupt, slow, delay, stall)";
    return std::nullopt;
  }
  rule.fault.kind = kind->kind;
  const std::size_t expected = kind->hasValue ? 4 : 3;
  if (words.size() < expected) {
    error = std::string(kind->name) + " needs a value";
    return std::nullopt;
  }
  if (words.size() > expected) {
    error = "unexpected '" + std::string(words[expected]) + "' after the fault";
    return std::nullopt;
  }
  if (kind->hasValue) {
    const auto value = Number(words[3]);
    if (!value) {
      error = std::string(kind->name) + " needs a whole number, not '" + std::string(words[3]) + "'";
      return std::nullopt;
    }
    if (!CheckValue(kind->kind, *value, error)) return std::nullopt;
    rule.fault.value = *value;
  }
  return rule;
}

}  // namespace

std::string Fault::Describe() const {
  for (const KindName& k : kKinds) {
    if (k.kind != kind) continue;
    return k.hasValue ? std::string(k.name) + " " + std::to_string(value) : std::string(k.name);
  }
  return "unknown";
}

bool FaultRule::Matches(std::string_view requestPath, int attempt) const {
  const bool pathMatches = prefix ? requestPath.starts_with(path) : requestPath == path;
  return pathMatches && attempt >= firstAttempt && (lastAttempt == 0 || attempt <= lastAttempt);
}

FaultPlan FaultPlan::Parse(std::string_view text, const std::string& sourceName) {
  FaultPlan plan;
  int lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    // Skips the newline too. A last line without one has end == size(), and removing more than the
    // view holds would be undefined, hence the min.
    text.remove_prefix(std::min(end + 1, text.size()));
    // A URL path never holds a raw '#': it starts a comment wherever it stands.
    line = line.substr(0, line.find('#'));
    const auto words = Words(line);
    if (words.empty()) continue;
    std::string error;
    auto rule = ParseRule(words, error);
    if (!rule) throw FaultError(sourceName + ":" + std::to_string(lineNumber) + ": " + error);
    plan.rules_.push_back(std::move(*rule));
  }
  return plan;
}

FaultPlan FaultPlan::Load(const std::filesystem::path& file) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) throw FaultError(file.string() + ": cannot read the faults file (" + ec.message() + ")");
  if (size > kMaxFileBytes)
    throw FaultError(file.string() + ": a faults file is at most " + std::to_string(kMaxFileBytes) +
                     " bytes");
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // Tests `in`, which fails when the file could not be opened. An empty file sets the fail bit on
  // `text` instead, so it passes and yields a plan without rules.
  if (!in) throw FaultError(file.string() + ": cannot read the faults file");
  return Parse(text.str(), file.string());
}

std::optional<Fault> FaultPlan::Find(std::string_view path, int attempt) const {
  for (const FaultRule& rule : rules_)
    if (rule.Matches(path, attempt)) return rule.fault;
  return std::nullopt;
}

}  // namespace quarle::tools
