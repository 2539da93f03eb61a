#pragma once
// The calls the simulated device receives through the bridge, in order: constructors
// (method "<init>"), static and instance methods, with their arguments and the frame they
// were made in. Tests read it to see what the framework asked of the device; the device reads
// the last call and the number of calls of a method; `quarle play --log-java` prints each call
// through `onCall`. Main thread.
//
// A game makes Java calls every frame for as long as it runs, so only the latest kKept calls
// are kept whole; the last call and the count of every method are kept for the whole run.

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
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
  static constexpr std::size_t kKept = 4096;

  // Appends the call (stamping its frame), then lets the device answer it and runs onCall.
  static void Record(JavaCall call);
  // The latest calls, oldest first: all of them up to kKept.
  static const std::deque<JavaCall>& Calls();
  // The calls of one method name among Calls(), optionally of one class only.
  static std::vector<JavaCall> CallsOf(std::string_view method, std::string_view className);
  static std::vector<JavaCall> CallsOf(std::string_view method) { return CallsOf(method, {}); }
  // The method names called on one class among Calls(), in order.
  static std::vector<std::string> MethodsOf(std::string_view className);
  // The last call of `method` of `className` in the whole run, and how many were made.
  static std::optional<JavaCall> LastCallOf(std::string_view method, std::string_view className);
  static std::size_t CountOf(std::string_view method, std::string_view className);
  static void Clear();
  // "example.administrator.myapplication.MainActivity.GooglePay("p1")",
  // "new android.os.StatFs("/data")".
  static std::string Format(const JavaCall& call);

  // Called after each recorded call; empty by default.
  static inline std::function<void(const JavaCall&)> onCall;
};

}  // namespace quarle::engine
