#include "engine/android/java_call_log.h"

#include <map>
#include <utility>

#include "engine/android/simulated_device.h"
#include "engine/core/time.h"

namespace quarle::engine {
namespace {

struct MethodRecord {
  JavaCall last;
  std::size_t count = 0;
};

struct State {
  std::deque<JavaCall> recent;
  // By (class, method): as many entries as the device has methods, however long the run.
  std::map<std::pair<std::string, std::string>, MethodRecord, std::less<>> methods;
};

State& TheState() {
  static State state;
  return state;
}

}  // namespace

void JavaCallLog::Record(JavaCall call) {
  call.frame = Time::frameCount();
  State& s = TheState();
  MethodRecord& record = s.methods[{call.className, call.method}];
  record.last = call;
  ++record.count;
  if (s.recent.size() == kKept) s.recent.pop_front();
  s.recent.push_back(call);
  // `call` is a copy: an answer or the hook may make further calls, which change the log.
  SimulatedDevice::Answer(call);
  if (onCall) onCall(call);
}

const std::deque<JavaCall>& JavaCallLog::Calls() { return TheState().recent; }

std::vector<JavaCall> JavaCallLog::CallsOf(std::string_view method, std::string_view className) {
  std::vector<JavaCall> out;
  for (const auto& c : TheState().recent)
    if (c.method == method && (className.empty() || c.className == className)) out.push_back(c);
  return out;
}

std::optional<JavaCall> JavaCallLog::LastCallOf(std::string_view method, std::string_view className) {
  const auto& methods = TheState().methods;
  const auto it = methods.find(std::pair<std::string, std::string>(className, method));
  if (it == methods.end()) return std::nullopt;
  return it->second.last;
}

std::size_t JavaCallLog::CountOf(std::string_view method, std::string_view className) {
  const auto& methods = TheState().methods;
  const auto it = methods.find(std::pair<std::string, std::string>(className, method));
  return it == methods.end() ? 0 : it->second.count;
}

std::vector<std::string> JavaCallLog::MethodsOf(std::string_view className) {
  std::vector<std::string> methods;
  for (const auto& c : TheState().recent)
    if (c.className == className) methods.push_back(c.method);
  return methods;
}

void JavaCallLog::Clear() {
  TheState().recent.clear();
  TheState().methods.clear();
}

std::string JavaCallLog::Format(const JavaCall& call) {
  std::string text = call.method == "<init>" ? "new " + call.className : call.className + "." + call.method;
  text += "(";
  for (std::size_t i = 0; i < call.args.size(); ++i) text += (i ? ", " : "") + call.args[i].Format();
  return text + ")";
}

}  // namespace quarle::engine
