// The faults file of `quarle serve`: which requests a plan spoils, and bad files refused with
// their line and reason.

#include "tools/serve_faults.h"

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace quarle::tools {
namespace {

// One plan serves the whole table, so rules overlap on purpose and each case shows which of them
// takes the request.
TEST(ServeFaultsTest, RulesPickTheirPathsAndAttemptsAndTheFirstMatchWins) {
  const FaultPlan plan = FaultPlan::Parse(
      "# bad network rehearsal\n"
      "\n"
      "/res/ui/a.brund3d   1-3  status 503   # three failures, then the file\n"
      "/res/x.brund3d      2    drop 4096\n"
      "\t/res/ui/*   4-  corrupt\n"
      "/res/*  *  slow 65536\r\n"
      "/VersionServer/Version 1 delay 250",
      "faults.txt");
  // The text has seven lines, but the comment line and the blank one make no rule. The five that
  // do also cover tabs, a trailing comment, a CRLF ending and a last line without a newline.
  EXPECT_EQ(plan.Rules().size(), 5u);
  struct Case {
    std::string path;
    int attempt;
    std::optional<Fault> fault;
  };
  const std::vector<Case> cases = {
      {"/res/ui/a.brund3d", 1, Fault{FaultKind::Status, 503}},
      {"/res/ui/a.brund3d", 3, Fault{FaultKind::Status, 503}},
      {"/res/ui/a.brund3d", 4, Fault{FaultKind::Corrupt, 0}},
      {"/res/ui/b.brund3d", 1000, Fault{FaultKind::Corrupt, 0}},
      {"/res/ui/b.brund3d", 3, Fault{FaultKind::Slow, 65536}},
      {"/res/x.brund3d", 2, Fault{FaultKind::Drop, 4096}},
      {"/res/x.brund3d", 1, Fault{FaultKind::Slow, 65536}},
      {"/res/", 1, Fault{FaultKind::Slow, 65536}},
      {"/VersionServer/Version", 1, Fault{FaultKind::Delay, 250}},
      {"/VersionServer/Version", 2, std::nullopt},
      // Exact paths are exact: no prefix, no query.
      {"/res/ui/a.brund3d.bak", 1, Fault{FaultKind::Slow, 65536}},
      {"/VersionServer/Version2", 1, std::nullopt},
      {"/res", 1, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(plan.Find(c.path, c.attempt), c.fault) << c.path << " attempt " << c.attempt;
}

TEST(ServeFaultsTest, BadLinesAreRefusedWithTheFileTheLineAndTheReason) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/res/a 1 explode", "faults.txt:1: unknown fault 'explode' (status, drop, corrupt, slow, delay, stall)"},
      {"# ok\n/res/a 1 status", "faults.txt:2: status needs a value"},
      {"/res/a 1 status 99", "faults.txt:1: status is a code from 200 to 599"},
      {"/res/a 1 status 600", "faults.txt:1: status is a code from 200 to 599"},
      {"/res/a 1 status 5o3", "faults.txt:1: status needs a whole number, not '5o3'"},
      {"/res/a 1 drop -1", "faults.txt:1: drop needs a whole number, not '-1'"},
      {"/res/a 1 drop 99999999999999999999", "faults.txt:1: drop needs a whole number"},
      {"/res/a 1 slow 0", "faults.txt:1: slow needs at least 1 byte per second"},
      {"/res/a 1 delay 600001", "faults.txt:1: delay is at most 600000 ms"},
      {"/res/a 1 corrupt 3", "faults.txt:1: unexpected '3' after the fault"},
      {"/res/a 1 drop 5 6", "faults.txt:1: unexpected '6' after the fault"},
      {"/res/a 0 corrupt", "faults.txt:1: attempts are N, N-M, N- or * with N from 1, not '0'"},
      {"/res/a 3-2 corrupt", "faults.txt:1: attempts 3-2 end before they start"},
      {"/res/a -2 corrupt", "faults.txt:1: attempts are N, N-M, N- or *"},
      {"/res/a 1-x corrupt", "faults.txt:1: attempts are N, N-M, N- or *"},
      {"/res/a 99999999999 corrupt", "faults.txt:1: attempts are N, N-M, N- or *"},
      {"res/a 1 corrupt", "faults.txt:1: the path must start with '/', not 'res/a'"},
      {"/res/*/a 1 corrupt", "faults.txt:1: '*' may only end a path"},
      {"\n\n/res/a corrupt", "faults.txt:3: a rule is PATH ATTEMPTS FAULT [VALUE]"},
  };
  for (const auto& [text, message] : cases) {
    try {
      // The returned plan is dropped because only the exception matters. An exception of another
      // type is not caught here and fails the test.
      FaultPlan::Parse(text, "faults.txt");
      ADD_FAILURE() << text << ": accepted";
    } catch (const FaultError& e) {
      // Only as much of the message as the table gives is compared, so an entry may leave off the
      // tail, as the overlong drop value does. A message shorter than expected still fails.
      EXPECT_EQ(std::string(e.what()).substr(0, message.size()), message) << text;
    }
  }
}

TEST(ServeFaultsTest, LoadReadsAFileAndRefusesOneThatIsMissing) {
  quarle::testing::TempDir dir;
  const auto file = dir.Write("faults.txt", "/res/a 2 drop 10\n/res/b 1 nonsense\n");
  try {
    FaultPlan::Load(file);
    ADD_FAILURE() << "accepted";
  } catch (const FaultError& e) {
    // The whole message is compared here, and it starts with the full path that was given to Load.
    EXPECT_EQ(std::string(e.what()),
              file.string() + ":2: unknown fault 'nonsense' (status, drop, corrupt, slow, delay, stall)");
  }
  // Writing under the same name replaces the bad rules; were the nonsense line still there, the
  // next Load would throw.
  dir.Write("faults.txt", "/res/a 2 drop 10\n");
  EXPECT_EQ(FaultPlan::Load(file).Find("/res/a", 2), (Fault{FaultKind::Drop, 10}));
  // A missing file raises the same type as a bad rule, so one catch covers both.
  EXPECT_THROW(FaultPlan::Load(dir.Path() / "missing.txt"), FaultError);
}

}  // namespace
}  // namespace quarle::tools
