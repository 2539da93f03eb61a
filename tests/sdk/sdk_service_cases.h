#pragma once
// The report cases of the SDK services: what the CSJ ad SDK and TapTap's login send to their
// scene objects, and the hot-fix callbacks that must follow. Run against a recording host and
// against the real one.

#include <string>
#include <vector>

#include "tests/sdk/sdk_test_fixture.h"

namespace quarle::testing {

struct CsjCase {
  const char* label;
  const char* handler;  // on "CSJAdListener"
  std::string text;
  std::vector<HotFixCall> expected;
  std::string logLine;  // the listener operation's line ("" for none)
  engine::LogType severity = engine::LogType::Info;
};

// Every listener operation, each reached by the report of its name.
const std::vector<CsjCase>& CsjListenerCases();

// One TapTap login as the SDK reports it: the login's report, then, when the flow asks for
// it, the profile's.
struct TapLoginCase {
  const char* label;
  const char* loginHandler;  // on "TapTapSdk"
  std::string loginText;
  const char* profileHandler;
  std::string profileText;
  bool profileAsked;
  std::vector<HotFixCall> expected;
  std::vector<std::string> infoLines;  // the flow's engine log lines, in order
  std::vector<std::string> errorFragments;
};

const std::vector<TapLoginCase>& TapLoginCases();

// Answers every TapTap login and profile request of the device as `c` says.
void AnswerTapLogin(const TapLoginCase& c);

}  // namespace quarle::testing
