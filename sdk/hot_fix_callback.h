#pragma once
// How an SDK result reaches the hot-fix code: through the hot-fix host's CallHotFix, as a
// call of the static method `name` of the hot-fix callback class with text arguments. The
// method is found by its name and its number of arguments ("AdPlayCallBack" exists with one
// and with two). A result that arrives before the host exists is dropped: native SDKs may
// report before the game's code is loaded, and nothing would be there to receive it.
// Failures inside the hot-fix method are the host's to log; they never reach the native side.

#include <functional>
#include <string>
#include <vector>

#include "engine/clr/clr_value.h"

namespace quarle {

class HotFixCallback {
 public:
  static void Call(const std::string& name, const std::vector<std::string>& args);
  // The same with arguments of other kinds ("TaptapLoginCallBack" takes a flag and a text).
  static void CallWith(const std::string& name, const std::vector<engine::ClrValue>& args);
};

namespace testing_seams {

// Test-only: while set, every callback goes to `host` instead of the hot-fix host, as if a
// host existed, with its arguments as the hot-fix code would print them (True/False, 42).
// An empty function restores the real forwarding.
using HotFixHost = std::function<void(const std::string& name, const std::vector<std::string>& args)>;
void ReplaceHotFixHost(HotFixHost host);

}  // namespace testing_seams

}  // namespace quarle
