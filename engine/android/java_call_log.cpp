#include "engine/android/java_call_log.h"

#include "engine/android/simulated_device.h"
#include "engine/core/time.h"

namespace quarle::engine {
namespace {
std::vector<JavaCall>& Log() {
  static std::vector<JavaCall> calls;
  return calls;
}
}  // namespace

void JavaCallLog::Record(JavaCall call) {
  call.frame = Time::frameCount();
  Log().push_back(std::move(call));
  // Copy: an answer or the hook may make further calls, which grow the log.
  const JavaCall recorded = Log().back();
  SimulatedDevice::Answer(recorded);
  if (onCall) onCall(recorded);
}

const std::vector<JavaCall>& JavaCallLog::Calls() { return Log(); }

std::vector<JavaCall> JavaCallLog::CallsOf(std::string_view method, std::string_view className) {
  std::vector<JavaCall> out;
  for (const auto& c : Log())
    if (c.method == method && (className.empty() || c.className == className)) out.push_back(c);
  return out;
}

std::vector<std::string> JavaCallLog::MethodsOf(std::string_view className) {
  std::vector<std::string> methods;
  for (const auto& c : Log())
    if (c.className == className) methods.push_back(c.method);
  return methods;
}

void JavaCallLog::Clear() { Log().clear(); }

std::string JavaCallLog::Format(const JavaCall& call) {
  std::string text = call.method == "<init>" ? "new " + call.className : call.className + "." + call.method;
  text += "(";
  for (std::size_t i = 0; i < call.args.size(); ++i) text += (i ? ", " : "") + call.args[i].Format();
  return text + ")";
}

}  // namespace quarle::engine
