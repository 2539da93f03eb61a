#pragma once
// Every call the simulated device receives through the bridge, in order: constructors
// (method "<init>"), static and instance methods, with their arguments and the frame they
// were made in. Tests read it to see what the framework asked of the device; `quarle play`
// prints it through `onCall`. Main thread.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/android/java_value.h"

namespace quarle::engine {

struct JavaCall {
  std::string className;  // the receiver's class, or the class of a static call
  std::string method;
  bool isStatic = false;
  JavaArgs args;
  int frame = 0;  // the player's frame count when the call was made
};

class JavaCallLog {
 public:
  // Appends the call (stamping its frame), then lets the device answer it and runs onCall.
  static void Record(JavaCall call);
  static const std::vector<JavaCall>& Calls();
  // The calls of one method name, optionally of one class only.
  static std::vector<JavaCall> CallsOf(std::string_view method, std::string_view className = {});
  // The method names called on one class, in order.
  static std::vector<std::string> MethodsOf(std::string_view className);
  static void Clear();
  // "example.administrator.myapplication.MainActivity.GooglePay("p1")",
  // "new android.os.StatFs("/data")".
  static std::string Format(const JavaCall& call);

  // Called after each recorded call; empty by default.
  static inline std::function<void(const JavaCall&)> onCall;
};

}  // namespace quarle::engine
