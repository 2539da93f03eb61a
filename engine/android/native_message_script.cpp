/*
 * Parses a text of timed messages and device replies, then plays it back while the player runs.
 * Parse checks each entry, looks Java classes and methods up in the registry and sorts the timed
 * messages by frame. Install hands the replies to SimulatedDevice and keeps the script with a
 * cursor in one static slot; Pump then delivers the messages that have come due and moves the
 * cursor on. Uninstall takes the replies back by the ids stored at installation.
 */
#include "engine/android/native_message_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/android/java_class_registry.h"
#include "engine/android/simulated_device.h"
#include "engine/core/frame_pump.h"
#include "engine/core/time.h"

namespace quarle::engine {
namespace {

constexpr std::string_view kBlank = " \t";

bool IsIdentifier(std::string_view s) {
  if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
  // The casts matter: the cctype functions are undefined for negative values, which bytes above
  // 127 become where char is signed.
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// Splits off the first blank-separated word of `rest`, leaving the remainder after one run
// of blanks.
std::string_view NextWord(std::string_view& rest) {
  // With no blank left, npos is clamped to the size and the word takes everything; an empty `rest`
  // gives an empty word. "120 OnX a b" gives "120" and leaves "OnX a b".
  const auto end = std::min(rest.find_first_of(kBlank), rest.size());
  const std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end);
  rest.remove_prefix(std::min(rest.find_first_not_of(kBlank), rest.size()));
  return word;
}

// "[object.]handler" -> (object, handler), or nullopt.
std::optional<std::pair<std::string, std::string>> SplitTarget(std::string_view target,
                                                               std::string_view object) {
  // Splitting at the last dot lets object names contain dots: "UI.Panel.OnClose" gives "UI.Panel"
  // and "OnClose". ".OnClose" names an empty object and is refused.
  const auto dot = target.rfind('.');
  if (dot != std::string_view::npos) {
    object = target.substr(0, dot);
    target.remove_prefix(dot + 1);
    if (object.empty()) return std::nullopt;
  }
  if (!IsIdentifier(target)) return std::nullopt;
  return std::pair{std::string(object), std::string(target)};
}

// The installed script, the index of its next undelivered message and the ids of its answers on
// the device. `next` can be a plain index because the messages are sorted by frame.
struct Running {
  NativeMessageScript script;
  std::size_t next = 0;
  std::vector<int> answerIds;
};

std::optional<Running>& TheRunning() {
  static std::optional<Running> running;
  return running;
}

}  // namespace

NativeMessageScriptError::NativeMessageScriptError(const std::string& source, int line,
                                                   const std::string& what)
    : std::runtime_error(source + ":" + std::to_string(line) + ": " + what), line_(line) {}

NativeMessageScript NativeMessageScript::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw NativeMessageScriptError(path, 0, "cannot read the native message script");
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path);
}

NativeMessageScript NativeMessageScript::Parse(std::string_view text, const std::string& source) {
  NativeMessageScript script;
  int lineNo = 0;
  while (!text.empty()) {
    const auto eol = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, eol);
    // The clamp covers a last line without a newline, where eol + 1 would lie past the end.
    text.remove_prefix(std::min(eol + 1, text.size()));
    ++lineNo;
    line.remove_prefix(std::min(line.find_first_not_of(kBlank), line.size()));
    // Drops the carriage return of Windows line ends along with trailing blanks, so a message text
    // never ends in a space or tab.
    while (!line.empty() && (line.back() == '\r' || kBlank.find(line.back()) != std::string_view::npos))
      line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const auto fail = [&](const std::string& what) { return NativeMessageScriptError(source, lineNo, what); };

    const std::string_view head = NextWord(line);
    if (head == "on") {
      std::string_view call = NextWord(line);
      if (call.empty()) throw fail("'on' needs a device method and a [object.]handler");
      int callNumber = 0;
      if (const auto hash = call.find('#'); hash != std::string_view::npos) {
        const std::string_view number = call.substr(hash + 1);
        // from_chars stops at the first character it cannot use, so `end` is compared with the end
        // of the word: "#2x" is refused, as are "#", "#0" and a number too big for an int.
        const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), callNumber);
        if (number.empty() || ec != std::errc() || end != number.data() + number.size() || callNumber < 1)
          throw fail("'#' takes the number of a call, from 1, got '#" + std::string(number) + "'");
        call = call.substr(0, hash);
      }
      const auto dot = call.rfind('.');
      std::string className =
          dot == std::string_view::npos ? SimulatedDevice::kActivityClass : std::string(call.substr(0, dot));
      const std::string method(dot == std::string_view::npos ? call : call.substr(dot + 1));
      const auto& registry = JavaClassRegistry::Get();
      // Checked while the line number is still known; otherwise a misspelt name would become an
      // answer that no call matches.
      if (registry.Find(className) == nullptr) throw fail("unknown Java class '" + className + "'");
      if (!registry.HasMethod(className, method)) throw fail(className + " has no method '" + method + "'");
      const std::string_view targetWord = NextWord(line);
      const auto target = SplitTarget(targetWord, kDefaultObject);
      if (!target)
        throw fail("expected [object.]handler after '" + std::string(call) + "', got '" +
                   std::string(targetWord) + "'");
      // Three words have been taken off `line` by now, so what remains is the message text with
      // its inner blanks intact.
      script.answers_.push_back({lineNo,
                                 std::move(className),
                                 method,
                                 {target->first, target->second, std::string(line)},
                                 callNumber});
      continue;
    }

    int frame = -1;
    // Frame 0 is accepted and is already due at the first pump; "-1" and "12a" are refused.
    const auto [ptr, ec] = std::from_chars(head.data(), head.data() + head.size(), frame);
    if (ec != std::errc() || ptr != head.data() + head.size() || frame < 0)
      throw fail("expected a frame number or 'on', got '" + std::string(head) + "'");
    const std::string_view targetWord = NextWord(line);
    const auto target = SplitTarget(targetWord, kDefaultObject);
    if (!target)
      throw fail("expected [object.]handler after frame " + std::to_string(frame) + ", got '" +
                 std::string(targetWord) + "'");
    script.messages_.push_back({lineNo, frame, {target->first, target->second, std::string(line)}});
  }
  // A stable sort keeps messages of the same frame in line order. Pump relies on the sorting when
  // it stops at the first message not yet due.
  std::stable_sort(script.messages_.begin(), script.messages_.end(),
                   [](const ScriptedMessage& a, const ScriptedMessage& b) { return a.frame < b.frame; });
  return script;
}

void NativeMessageScript::Install(NativeMessageScript script) {
  // The old script's answers must leave the device before the new ones go in, or a call could get
  // both.
  Uninstall();
  Running running{std::move(script), 0, {}};
  for (const auto& a : running.script.answers())
    running.answerIds.push_back(SimulatedDevice::AddAnswer(a.className, a.method, a.message, a.callNumber));
  TheRunning() = std::move(running);
  FramePump::Register(&NativeMessageScript::Pump);
}

void NativeMessageScript::Uninstall() {
  auto& running = TheRunning();
  if (!running) return;
  for (int id : running->answerIds) SimulatedDevice::RemoveAnswer(id);
  // The pump step stays registered (it does nothing without a script): a handler may
  // uninstall the script while the frame pump walks its steps.
  running.reset();
}

std::size_t NativeMessageScript::Pending() {
  const auto& running = TheRunning();
  return running ? running->script.messages().size() - running->next : 0;
}

void NativeMessageScript::Pump() {
  // A reference to the shared slot and not a copy, so the loop condition sees a script that a
  // handler removed or replaced.
  auto& running = TheRunning();
  if (!running) return;
  const int frame = Time::frameCount();
  // Index again after every delivery: a handler may uninstall or replace the script.
  while (running && running->next < running->script.messages().size()) {
    const ScriptedMessage& m = running->script.messages()[running->next];
    if (m.frame > frame) break;
    // Copied, and the cursor moved, before delivery: the handler may destroy the script that `m`
    // refers into, and moving the cursor afterwards would skip a message of a replacement script.
    const NativeMessage message = m.message;
    ++running->next;
    NativeMessages::Deliver(message);
  }
}

}  // namespace quarle::engine
