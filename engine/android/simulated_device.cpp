/*
 * Plays the Android side of the bridge from one static State: the activity, the added answers, a
 * call count per class and method, and the working-phone switch. A recorded call reaches Answer,
 * which counts it, picks the matching answers, fills in their placeholders and queues them in
 * NativeMessages, so their handlers run at a later pump and not inside the call. The phone's own
 * answers sit in a second table, consulted when no added answer matched.
 */
#include "engine/android/simulated_device.h"

#include <map>
#include <utility>
#include <vector>

#include "engine/android/device_classes.h"
#include "engine/android/java_call_log.h"
#include "engine/android/java_class_registry.h"

namespace quarle::engine {
namespace {

struct AnswerRule {
  int id;
  std::string className;
  std::string method;
  NativeMessage message;
  int callNumber;  // 0: every call
};

using MethodKey = std::pair<std::string, std::string>;  // class, method

// Reset clears all of this except nextAnswerId, which counts on so that an id handed out before a
// Reset cannot remove a newer answer.
struct State {
  bool activityMade = false;
  AndroidJavaObject activity;
  std::vector<AnswerRule> answers;
  int nextAnswerId = 1;
  std::map<MethodKey, int> callCounts;
  bool workingPhone = false;
};

State& S() {
  static State state;
  return state;
}

// Part of the device itself, not of one run: Reset keeps them.
std::map<MethodKey, SimulatedDevice::OwnAnswer>& OwnAnswers() {
  static std::map<MethodKey, SimulatedDevice::OwnAnswer> answers;
  return answers;
}

// One pass, so that an argument's own text is never substituted again.
std::string Substitute(const std::string& text, const JavaArgs& args) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A placeholder is one to three digits between braces: "{0}" and "{123}" qualify, "{}", "{a}"
    // and "{1234}" stay as they are. The length limit also keeps stoul from overflowing.
    const auto close = text[i] == '{' ? text.find('}', i) : std::string::npos;
    if (close != std::string::npos && close > i + 1 && text.find_first_not_of("0123456789", i + 1) == close &&
        close - i <= 4) {
      const auto index = std::stoul(text.substr(i + 1, close - i - 1));
      // An index past the arguments is left as written: with the single argument "gem", "{0}-{1}"
      // becomes "gem-{1}".
      if (index < args.size()) {
        out += args[index].Text();
        i = close;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace

void RegisterDeviceClasses(JavaClassRegistry& registry) {
  RegisterLangClasses(registry);
  RegisterActivityClasses(registry);
  RegisterOsClasses(registry);
  RegisterWindowClasses(registry);
  RegisterMakerClasses(registry);
  RegisterTapClasses(registry);
  RegisterAdClasses(registry);
  RegisterAnalyticsClasses(registry);
}

const DeviceProfile& SimulatedDevice::Profile() {
  static const DeviceProfile fallback;
  Player* player = Player::Current();
  return player != nullptr ? player->device() : fallback;
}

AndroidJavaObject SimulatedDevice::CurrentActivity() {
  auto& s = S();
  // A flag and not a null test, because a null activity is a valid state: once SetCurrentActivity
  // has stored one, no new activity is made here.
  if (!s.activityMade) {
    s.activityMade = true;
    s.activity = AndroidJavaObject(NewGameActivity());
  }
  return s.activity;
}

void SimulatedDevice::SetCurrentActivity(AndroidJavaObject activity) {
  S().activityMade = true;
  S().activity = std::move(activity);
}

int SimulatedDevice::AddAnswer(std::string className, std::string method, NativeMessage message,
                               int callNumber) {
  auto& s = S();
  if (className.empty()) className = kActivityClass;
  s.answers.push_back(
      {s.nextAnswerId, std::move(className), std::move(method), std::move(message), callNumber});
  return s.nextAnswerId++;
}

void SimulatedDevice::RemoveAnswer(int id) {
  std::erase_if(S().answers, [id](const AnswerRule& a) { return a.id == id; });
}

void SimulatedDevice::Answer(const JavaCall& call) {
  auto& s = S();
  MethodKey key{call.className, call.method};
  // Counted whether or not an answer exists, so an answer for call 3 added after two calls goes
  // out on the very next one.
  const int number = ++s.callCounts[key];
  // The answers of this very call, else those of every call, else the phone's own.
  std::vector<NativeMessage> messages;
  // With answers for call 2 and for every call (0), call 2 stops at the first pass and call 3
  // finds its match in the second.
  for (int wanted : {number, 0}) {
    for (const auto& a : s.answers)
      if (a.callNumber == wanted && a.method == call.method && a.className == call.className)
        messages.push_back({a.message.object, a.message.method, Substitute(a.message.text, call.args)});
    if (!messages.empty()) break;
  }
  for (auto& m : messages) NativeMessages::Send(std::move(m));
  // Moving the elements out leaves the vector's size unchanged, so it still tells whether an added
  // answer covered the call.
  if (!messages.empty() || !s.workingPhone) return;
  const auto own = OwnAnswers().find(key);
  if (own != OwnAnswers().end()) own->second(call);
}

void SimulatedDevice::SetOwnAnswer(std::string className, std::string method, OwnAnswer answer) {
  OwnAnswers()[{std::move(className), std::move(method)}] = std::move(answer);
}

void SimulatedDevice::SetWorkingPhone(bool working) { S().workingPhone = working; }

bool SimulatedDevice::IsWorkingPhone() { return S().workingPhone; }

void SimulatedDevice::Reset() {
  JavaCallLog::Clear();
  NativeMessages::Clear();
  auto& s = S();
  s.answers.clear();
  s.callCounts.clear();
  s.workingPhone = false;
  // The new activity is made at the next CurrentActivity, not here.
  s.activityMade = false;
  s.activity = {};
}

}  // namespace quarle::engine
