#pragma once
// The scripted faults of `quarle serve`: which requests to spoil and how, read from a small
// text file (the format is documented in tools/serve.h). A plan is a list of rules in file
// order; the first rule that matches a request's path and attempt number gives its fault.
//
//   FaultPlan plan = FaultPlan::Parse("/res/ui/a.brund3d 1-2 status 503\n", "faults.txt");
//   plan.Find("/res/ui/a.brund3d", 1);  // Fault{Status, 503}
//   plan.Find("/res/ui/a.brund3d", 3);  // nullopt: the third attempt is served as it is

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quarle::tools {

// A faults file that cannot be used; the message starts with "file:line: ".
class FaultError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class FaultKind {
  Status,   // value: the HTTP status answered instead
  Drop,     // value: body bytes sent before the connection is closed
  Corrupt,  // no value
  Slow,     // value: body bytes per second
  Delay,    // value: milliseconds waited before answering
  Stall,    // value: body bytes sent before the answer goes silent
};

struct Fault {
  FaultKind kind = FaultKind::Status;
  std::uint64_t value = 0;

  // As written in a faults file: "status 503", "drop 4096", "corrupt", "slow 65536", "delay 200",
  // "stall 10".
  std::string Describe() const;
  bool operator==(const Fault&) const = default;
};

struct FaultRule {
  // An exact path, or a prefix when it ends in '*' (kept without the '*').
  std::string path;
  bool prefix = false;
  int firstAttempt = 1;
  // 0: every attempt from the first on.
  int lastAttempt = 0;
  Fault fault;

  bool Matches(std::string_view requestPath, int attempt) const;
};

class FaultPlan {
 public:
  // Throws FaultError naming `sourceName`, the line and the reason.
  static FaultPlan Parse(std::string_view text, const std::string& sourceName);
  // Reads and parses a faults file; a missing or oversized file is a FaultError too.
  static FaultPlan Load(const std::filesystem::path& file);

  std::optional<Fault> Find(std::string_view path, int attempt) const;
  const std::vector<FaultRule>& Rules() const { return rules_; }

 private:
  std::vector<FaultRule> rules_;
};

}  // namespace quarle::tools
