#pragma once
// A script of native messages, for driving SDK flows without a device. One entry a line:
//   # a comment (a line whose first non-blank character is '#'); blank lines are skipped
//   <frame> [<object>.]<handler> [<text>]
//       delivers <text> to <handler> on <object> ("SDKMgr" when omitted) in frame <frame>
//   on [<class>.]<method>[#<n>] [<object>.]<handler> [<text>]
//       answers every device call of <method> (on the game's activity when no class is
//       named), or with #<n> only its n-th call (from 1), with that message, in the next
//       frame; "{0}", "{1}", ... in <text> stand for the call's arguments. Answers for
//       the n-th call replace those for every call; a call that the script does not
//       answer gets the device's own answer, if it gives one
// The text is the rest of the line, taken as it is (JSON included); the object name is
// everything before the last '.' of the target. Frames are the player's frame numbers,
// the first frame being 1.
//   120 OnSdkMessage {"method_name":"login_success","method_params":{"userId":"gp:42"}}
//   on GooglePay OnSdkMessage {"method_name":"OnBuySuccess","method_params":{"reciept":"r-{0}"}}
//   on GooglePay#2 OnBuyCancel user
//   300 SDKMgr.OnVideoComplete

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/android/native_messages.h"

namespace quarle::engine {

// "<source>:<line>: <what>".
class NativeMessageScriptError : public std::runtime_error {
 public:
  NativeMessageScriptError(const std::string& source, int line, const std::string& what);
  int line() const { return line_; }

 private:
  int line_;
};

struct ScriptedMessage {
  int line = 0;
  int frame = 0;
  NativeMessage message;
};

struct ScriptedAnswer {
  int line = 0;
  std::string className;
  std::string method;
  NativeMessage message;
  int callNumber = 0;  // 0: every call
};

class NativeMessageScript {
 public:
  static constexpr const char* kDefaultObject = "SDKMgr";

  // Throws NativeMessageScriptError for an unreadable file (line 0) or a malformed line.
  static NativeMessageScript Load(const std::string& path);
  static NativeMessageScript Parse(std::string_view text, const std::string& source = "<script>");

  // In delivery order: by frame, then by line.
  const std::vector<ScriptedMessage>& messages() const { return messages_; }
  const std::vector<ScriptedAnswer>& answers() const { return answers_; }

  // Makes this the running script, replacing any other: its answers go to the simulated
  // device, and the frame-pump step delivers each message in the frame of its number (a
  // frame already past when it is installed: the next one). Main thread.
  static void Install(NativeMessageScript script);
  // Stops the running script and takes its answers back.
  static void Uninstall();
  // Messages of the running script not delivered yet.
  static std::size_t Pending();
  // The frame-pump step.
  static void Pump();

 private:
  std::vector<ScriptedMessage> messages_;
  std::vector<ScriptedAnswer> answers_;
};

}  // namespace quarle::engine
