#pragma once
// The message cases of the SDK bridge: what native code sends to "SDKMgr" and the hot-fix
// callbacks that must follow. Run against a recording host and against the real one.

#include <string>
#include <vector>

#include "tests/sdk/sdk_test_fixture.h"

namespace quarle::testing {

struct MessageCase {
  const char* label;
  const char* handler;  // the handler native code names
  std::string text;
  std::vector<HotFixCall> expected;
  std::string logged = {};  // the message as its log line shows it, when not `text` itself
};

// {"method_name": kind, "method_params": params}, params given as JSON text.
std::string Json(const std::string& kind, const std::string& params);

// JSON messages to OnSdkMessage: the dispatch table and its edge cases.
const std::vector<MessageCase>& JsonCases();
// Every handler native code reaches by name.
const std::vector<MessageCase>& DirectCases();

}  // namespace quarle::testing
