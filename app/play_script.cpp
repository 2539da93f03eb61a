/*
 * Reads a play script and carries out its actions frame by frame. Parse splits the text in two:
 * lines with a frame number and an action word become PlayAction entries sorted by frame, and the
 * rest goes to the native-message reader. Start installs the messages and sets the player's input
 * callback, which walks the sorted list with next_ and passes each due action to TakeEffect.
 * Errors in the text are thrown before the run, while an action that fails during the run is
 * logged and the run continues.
 */
#include "app/play_script.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "app/scene_tree.h"
#include "engine/core/game_object.h"
#include "engine/log/engine_log.h"
#include "engine/ui/pointer_click.h"

namespace quarle::app {
namespace {

using engine::KeyCode;
using Kind = PlayAction::Kind;

// No '\r' here: Trim strips it at the end of a line only.
constexpr std::string_view kBlank = " \t";

// Used in both directions: ParseAction looks up the key by name, and Describe the name by key.
struct NamedKey {
  std::string_view name;
  KeyCode key;
};
// The order matters for the log: Describe takes the first entry with the key, so "key down back"
// is logged as "key down escape". A new key also has to be added to kKeyNames, which the error
// messages print.
constexpr NamedKey kKeys[] = {{"escape", KeyCode::Escape},        {"back", KeyCode::Escape},
                              {"return", KeyCode::Return},        {"space", KeyCode::Space},
                              {"backspace", KeyCode::Backspace},  {"uparrow", KeyCode::UpArrow},
                              {"downarrow", KeyCode::DownArrow},  {"leftarrow", KeyCode::LeftArrow},
                              {"rightarrow", KeyCode::RightArrow}};
constexpr const char* kKeyNames =
    "escape (or back), return, space, backspace, uparrow, downarrow, leftarrow, rightarrow";

struct NamedMotion {
  std::string_view name;
  engine::TouchPhase phase;
};
// Maps the words to touch phases; Describe searches it by phase to log the word again.
constexpr NamedMotion kMotions[] = {{"down", engine::TouchPhase::Began},
                                    {"move", engine::TouchPhase::Moved},
                                    {"up", engine::TouchPhase::Ended}};
// Fingers a device tells apart.
constexpr int kFingers = 10;

// A string of blanks only gives npos, which min turns into the full size, so the result is empty.
// Dropping '\r' at the end lets files with Windows line ends parse like others.
std::string_view Trim(std::string_view s) {
  s.remove_prefix(std::min(s.find_first_not_of(kBlank), s.size()));
  while (!s.empty() && (s.back() == '\r' || kBlank.find(s.back()) != std::string_view::npos))
    s.remove_suffix(1);
  return s;
}

// The first blank-separated word of `rest`; `rest` keeps what follows, without leading blanks.
std::string_view NextWord(std::string_view& rest) {
  // Expects `rest` to start with a word, which Trim ensures on each round: "key down escape" gives
  // "key" and leaves "down escape". An empty `rest` gives an empty word, which callers use to
  // detect a missing argument.
  const auto end = std::min(rest.find_first_of(kBlank), rest.size());
  const std::string_view word = rest.substr(0, end);
  rest = Trim(rest.substr(end));
  return word;
}

// Accepts only a whole word that is a number from 0: "12" is a frame, while "12a", "-1" and a
// number too large for int are not. Nothing is thrown, because a line without a frame may still be
// a valid native entry.
std::optional<int> FrameNumber(std::string_view word) {
  int frame = -1;
  const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), frame);
  if (ec != std::errc() || ptr != word.data() + word.size() || frame < 0) return std::nullopt;
  return frame;
}

// Decides which reader gets the line. The match is exact, so "12 SDKMgr.quit" is left to the
// native messages while "12 quit" is an action. A verb added here needs its own branch in
// ParseAction, whose last branch takes everything else as a click.
bool IsAction(std::string_view word) {
  return word == "key" || word == "focus" || word == "click" || word == "touch" || word == "screenshot" ||
         word == "tree" || word == "quit";
}

// Carries just the reason; Parse catches it and adds the source and line number. It is not a
// std::exception, so it must not escape Parse.
struct LineError {
  std::string reason;
};

void NothingMore(std::string_view rest, const std::string& what) {
  if (!rest.empty()) throw LineError{"'" + what + "' takes nothing more, got '" + std::string(rest) + "'"};
}

// A screen coordinate in pixels: a finite number, not beyond any screen.
float Coordinate(std::string_view word, const char* axis) {
  float v = 0;
  const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  // from_chars also reads "inf" and "nan"; the negated range refuses both, since NaN fails every
  // comparison.
  if (word.empty() || ec != std::errc() || ptr != word.data() + word.size() || !(v > -100000 && v < 100000))
    throw LineError{"a touch needs its " + std::string(axis) + " in screen pixels, got '" +
                    std::string(word) + "'"};
  return v;
}

// "down|move|up <x> <y> [<finger>]" after the word touch.
void ParseTouch(std::string_view rest, PlayAction& action) {
  const std::string_view motion = NextWord(rest);
  const auto* named = std::find_if(std::begin(kMotions), std::end(kMotions),
                                   [&](const NamedMotion& m) { return m.name == motion; });
  if (named == std::end(kMotions))
    throw LineError{"a touch goes 'down', 'move' or 'up', got '" + std::string(motion) + "'"};
  action.kind = Kind::Touch;
  action.phase = named->phase;
  // Each NextWord shortens `rest`, so x and y have to be read in separate statements, in this
  // order.
  action.point.x = Coordinate(NextWord(rest), "x");
  action.point.y = Coordinate(NextWord(rest), "y");
  // Without a finger, the action keeps the default of PlayAction.
  if (rest.empty()) return;
  const std::string_view finger = NextWord(rest);
  // "touch down 100 200 3" stores finger 3; "10" and "3a" are refused.
  const auto [ptr, ec] = std::from_chars(finger.data(), finger.data() + finger.size(), action.finger);
  if (ec != std::errc() || ptr != finger.data() + finger.size() || action.finger < 0 ||
      action.finger >= kFingers)
    throw LineError{"a touch's finger is 0 to " + std::to_string(kFingers - 1) + ", got '" +
                    std::string(finger) + "'"};
  NothingMore(rest, "touch " + std::string(motion) + " ... " + std::string(finger));
}

// One action line after its frame number: `verb` and the rest of the line.
PlayAction ParseAction(std::string_view verb, std::string_view rest) {
  // Relies on Parse passing only verbs that IsAction accepts. Any failure is thrown, so a partly
  // filled action is never returned.
  PlayAction action;
  if (verb == "quit" || verb == "tree") {
    NothingMore(rest, std::string(verb));
    action.kind = verb == "quit" ? Kind::Quit : Kind::Tree;
  } else if (verb == "focus") {
    const std::string_view state = NextWord(rest);
    if (state != "lost" && state != "gained")
      throw LineError{"focus is 'lost' or 'gained', got '" + std::string(state) + "'"};
    NothingMore(rest, "focus " + std::string(state));
    action.kind = state == "lost" ? Kind::FocusLost : Kind::FocusGained;
  } else if (verb == "key") {
    const std::string_view motion = NextWord(rest);
    if (motion != "down" && motion != "up")
      throw LineError{"a key goes 'down' or 'up', got '" + std::string(motion) + "'"};
    const std::string_view name = NextWord(rest);
    if (name.empty()) throw LineError{"'key " + std::string(motion) + "' needs a key: " + kKeyNames};
    const auto* named =
        std::find_if(std::begin(kKeys), std::end(kKeys), [&](const NamedKey& k) { return k.name == name; });
    if (named == std::end(kKeys))
      throw LineError{"unknown key '" + std::string(name) + "'; keys: " + kKeyNames};
    NothingMore(rest, "key " + std::string(motion) + " " + std::string(name));
    action.kind = motion == "down" ? Kind::KeyDown : Kind::KeyUp;
    action.key = named->key;
  } else if (verb == "touch") {
    ParseTouch(rest, action);
  } else if (verb == "screenshot") {
    // The file is the rest of the line: file names may hold blanks.
    if (rest.empty())
      throw LineError{"screenshot needs the file to save the picture in, e.g. 'shots/start.png'"};
    action.kind = Kind::Screenshot;
    action.path = std::string(rest);
  } else {
    // The path is the rest of the line: object names may hold blanks.
    if (rest.empty()) throw LineError{"click needs the path of a scene object, e.g. 'UICanvas/Panel/Button'"};
    // Refuses "/A", "A/" and "A//B" while the script is read, instead of letting the click miss
    // its object in the middle of a run.
    if (rest.front() == '/' || rest.back() == '/' || rest.find("//") != std::string_view::npos)
      throw LineError{"the click path '" + std::string(rest) + "' has an empty element"};
    action.kind = Kind::Click;
    action.path = std::string(rest);
  }
  return action;
}

std::string PathOf(const engine::GameObject* o) {
  std::string path;
  // Climbs from the object to its root and puts each parent's name in front: "Ok", then
  // "UITop/Ok".
  for (; o != nullptr; o = o->parent()) path = o->name() + (path.empty() ? "" : "/" + path);
  return path;
}

std::string Describe(const PlayAction& a) {
  switch (a.kind) {
    case Kind::KeyDown:
    case Kind::KeyUp: {
      // The search finds an entry because Parse fills the key from this same table.
      const auto* named =
          std::find_if(std::begin(kKeys), std::end(kKeys), [&](const NamedKey& k) { return k.key == a.key; });
      return std::string(a.kind == Kind::KeyDown ? "key down " : "key up ") + std::string(named->name);
    }
    case Kind::FocusLost:
      return "focus lost";
    case Kind::FocusGained:
      return "focus gained";
    case Kind::Click:
      return "click " + a.path;
    case Kind::Touch: {
      const auto* named = std::find_if(std::begin(kMotions), std::end(kMotions),
                                       [&](const NamedMotion& m) { return m.phase == a.phase; });
      char where[64];
      // Coordinates are under 100000 in size and %g prints six digits, so the text fits the
      // buffer: " 100 200 finger 0".
      std::snprintf(where, sizeof where, " %g %g finger %d", a.point.x, a.point.y, a.finger);
      return "touch " + std::string(named->name) + where;
    }
    case Kind::Screenshot:
      return "screenshot " + a.path;
    case Kind::Tree:
      return "tree";
    case Kind::Quit:
      return "quit";
  }
  return {};
}

}  // namespace

PlayScript PlayScript::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw engine::NativeMessageScriptError(path, 0, "cannot read the script");
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path);
}

// Throws NativeMessageScriptError for the earliest bad line, whichever of the two readers found
// it.
PlayScript PlayScript::Parse(std::string_view text, const std::string& source) {
  PlayScript script;
  script.source_ = source;
  // The native-message reader gets the same text with the action lines blanked, so that its
  // errors name the lines of the file.
  std::string nativeText;
  std::optional<engine::NativeMessageScriptError> firstError;
  int lineNo = 0;
  while (!text.empty()) {
    // The last line may lack its line break: eol is then the size of the text, and the min below
    // keeps remove_prefix within it.
    const auto eol = std::min(text.find('\n'), text.size());
    const std::string_view raw = text.substr(0, eol);
    text.remove_prefix(std::min(eol + 1, text.size()));
    ++lineNo;
    std::string_view rest = Trim(raw);
    // Blank lines and comments are not searched for a frame. An "on ..." line has no number as its
    // first word, so it goes to the native reader too.
    const std::optional<int> frame =
        rest.empty() || rest.front() == '#' ? std::nullopt : FrameNumber(NextWord(rest));
    const std::string_view verb = frame ? NextWord(rest) : std::string_view{};
    if (!frame || !IsAction(verb)) {
      // The raw line is passed on untouched, so a malformed frame number is left for the native
      // reader to judge.
      nativeText.append(raw).push_back('\n');
      continue;
    }
    nativeText.push_back('\n');
    // Only the first bad action is kept, but the loop goes on, because the native reader still
    // needs the remaining lines.
    if (firstError) continue;
    try {
      PlayAction action = ParseAction(verb, rest);
      action.line = lineNo;
      action.frame = *frame;
      script.actions_.push_back(std::move(action));
    } catch (const LineError& e) {
      firstError.emplace(source, lineNo, e.reason);
    }
  }
  try {
    script.messages_ = engine::NativeMessageScript::Parse(nativeText, source);
  } catch (const engine::NativeMessageScriptError& e) {
    if (!firstError || e.line() < firstError->line()) throw;
  }
  if (firstError) throw *firstError;
  // The callback in Start stops at the first action that is not yet due, so the list must be in
  // frame order. The sort is stable so that actions of one frame keep the order of the file, such
  // as a key down before its key up.
  std::stable_sort(script.actions_.begin(), script.actions_.end(),
                   [](const PlayAction& a, const PlayAction& b) { return a.frame < b.frame; });
  return script;
}

// The callback keeps `this` and the player by reference, so the script must neither move nor be
// destroyed while frames run. Any onFrameInput set earlier is replaced.
void PlayScript::Start(engine::Player& player) {
  engine::NativeMessageScript::Install(messages_);
  next_ = 0;
  player.onFrameInput = [this, &player](int frame) {
    // An action of a frame already past (frame 0) takes effect in the first frame there is.
    while (next_ < actions_.size() && actions_[next_].frame <= frame) TakeEffect(player, actions_[next_++]);
  };
}

void PlayScript::TakeEffect(engine::Player& player, const PlayAction& action) const {
  const std::string where = source_ + ":" + std::to_string(action.line) + ": ";
  // Logged before the action runs, so that whatever the action itself logs appears after this
  // line.
  engine::EngineLog::Info(where + "frame " + std::to_string(player.frameCount()) + ": " + Describe(action));
  switch (action.kind) {
    case Kind::KeyDown:
      player.KeyDown(action.key);
      break;
    case Kind::KeyUp:
      player.KeyUp(action.key);
      break;
    case Kind::FocusLost:
      player.SetFocus(false);
      break;
    case Kind::FocusGained:
      player.SetFocus(true);
      break;
    case Kind::Click:
      Click(player, action, where);
      break;
    case Kind::Touch:
      player.QueueTouch({action.finger, action.point, action.phase});
      break;
    case Kind::Screenshot:
      // onScreenshot is optional: without it the entry logs an error and the script carries on.
      if (onScreenshot)
        onScreenshot(action.path);
      else
        engine::EngineLog::Error(where + "screenshot: this run takes no pictures");
      break;
    case Kind::Tree:
      engine::EngineLog::Info("scene tree at frame " + std::to_string(player.frameCount()) + ":\n" +
                              SceneTree(player.scene()));
      break;
    case Kind::Quit:
      player.Quit();
      break;
  }
}

// Finds the object now and not when the script is read, since the scene only exists during the
// run. An object that is missing or cannot be aimed at logs an error and queues nothing.
void PlayScript::Click(engine::Player& player, const PlayAction& action, const std::string& where) const {
  engine::GameObject* target = engine::GameObject::Find(action.path);
  if (target == nullptr) {
    std::string nearest;
    // Paths close to the wanted one are listed to help correct the script.
    for (const std::string& p : NearestPaths(player.scene(), action.path))
      nearest += (nearest.empty() ? "" : ", ") + p;
    engine::EngineLog::Error(where + "click: no active object at " + action.path +
                             (nearest.empty() ? "" : "; nearest: " + nearest));
    return;
  }
  engine::PointerClick::Aim aim;
  try {
    // Works out where on the screen the press would land and what it would hit there.
    aim = engine::PointerClick::AimAt(*target);
  } catch (const std::runtime_error& e) {
    std::string message = where;
    message.append("click ").append(action.path).append(": ").append(e.what());
    engine::EngineLog::Error(message);
    return;
  }
  // The touch goes where the finger lands, as on a device; say so when that is not the target.
  if (!aim.ReachesTarget()) {
    std::string message = where + "click " + action.path + ": ";
    std::string at = "(";
    at.append(std::to_string(static_cast<int>(aim.screenPoint.x))).append(", ");
    at.append(std::to_string(static_cast<int>(aim.screenPoint.y))).append(")");
    if (aim.hit)
      message.append(PathOf(aim.hit.Get()))
          .append(" is on top at ")
          .append(at)
          .append(" and takes the press");
    else
      message.append("nothing at ").append(at).append(" takes the press");
    engine::EngineLog::Warning(message);
  }
  // Also reached after the warning: a covered target does not cancel the click, and whatever lies
  // on top receives it.
  engine::PointerClick::Queue(aim);
}

}  // namespace quarle::app
