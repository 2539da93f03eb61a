#pragma once
// The script of `quarle play --script FILE`: what the device and its user do to a headless
// run, one frame-stamped entry a line. Frames are the player's frame numbers, the first
// frame being 1.
//   # a comment (a line whose first non-blank character is '#'); blank lines are skipped
//   <frame> [<object>.]<handler> [<text>]      a native message, as the device sends one
//   on [<class>.]<method>[#<n>] [<object>.]<handler> [<text>]
//                                              the device's answer to every call of <method>,
//                                              or to its n-th call only
//       (both forms as engine/android/native_message_script.h reads them)
//   <frame> key down <key>                     a key goes down; <key> is escape (or back:
//   <frame> key up <key>                       the Android back key), return, space, backspace
//   <frame> focus lost                         the application loses or gains focus
//   <frame> focus gained
//   <frame> click <path>                       a finger presses and releases on the centre of
//                                              the UI object at <path>, a path from a root as
//                                              GameObject::Find takes it; the event system's
//                                              raycast decides what the touch reaches
//   <frame> touch down|move|up <x> <y> [<f>]   finger <f> (0 to 9, default 0) goes down, moves
//                                              or lifts at screen pixel (x, y), from the
//                                              bottom-left corner: drags, long presses, pinches
//   <frame> screenshot <file>                  a picture of the screen as this frame leaves it,
//                                              saved as a PNG file (relative to the working
//                                              folder; missing folders are made)
//   <frame> tree                               the object hierarchy as this frame starts: each
//                                              object's path as click takes it, inactive ones
//                                              marked, its components (app/scene_tree.h)
//   <frame> quit                               the application quits after this frame
// Keys: escape (or back), return, space, backspace and the arrows uparrow, downarrow,
// leftarrow, rightarrow (they move the UI's selection). A finger stays down, where it was,
// in the frames between its lines.
// After a frame number the words key, focus, click, touch, screenshot, tree and quit start an
// action; a native message to a handler of one of those names is written with its object
// ("12 SDKMgr.quit").
// Actions take effect at the start of their frame, before the frame reads its input: a key
// that goes down in frame 30 is down for frame 30's components. A click whose path names no
// active object in its frame, or that cannot be aimed, is a logged error naming the nearest
// active paths, and the run goes on.
//   30 key down escape
//   31 key up escape
//   40 focus lost
//   41 focus gained
//   90 click UICanvas/UIRoot(Clone)/UITop/VersionCheckUI(Clone)/goConfirm/btnConfirm
//   120 touch down 540 960
//   121 touch move 600 960
//   122 touch move 660 960
//   150 touch up 660 960
//   120 screenshot shots/version-check.png
//   200 quit

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/android/native_message_script.h"
#include "engine/core/player.h"

namespace quarle::app {

struct PlayAction {
  enum class Kind { KeyDown, KeyUp, FocusLost, FocusGained, Click, Touch, Screenshot, Tree, Quit };
  int line = 0;
  int frame = 0;
  Kind kind = Kind::Quit;
  engine::KeyCode key = engine::KeyCode::None;
  std::string path;  // Click: the object; Screenshot: the file
  // Touch: the finger, its phase and where on the screen.
  int finger = 0;
  engine::TouchPhase phase = engine::TouchPhase::Began;
  engine::Vector2 point{};
};

class PlayScript {
 public:
  // Throws engine::NativeMessageScriptError, "<source>:<line>: <reason>", for an unreadable
  // file (line 0) or for the first malformed line.
  static PlayScript Load(const std::string& path);
  static PlayScript Parse(std::string_view text, const std::string& source = "<script>");

  // In the order they take effect: by frame, then by line.
  const std::vector<PlayAction>& actions() const { return actions_; }
  const engine::NativeMessageScript& messages() const { return messages_; }

  // Runs the script on `player`, which this script must outlive: the native messages and
  // answers go to the device, the actions to the player's frame-input hook.
  void Start(engine::Player& player);
  // Takes the picture of a screenshot line at the end of the current frame; without it such
  // a line is a logged error.
  std::function<void(const std::string& file)> onScreenshot;

 private:
  void TakeEffect(engine::Player& player, const PlayAction& action) const;
  void Click(engine::Player& player, const PlayAction& action, const std::string& where) const;

  std::string source_;
  engine::NativeMessageScript messages_;
  std::vector<PlayAction> actions_;
  std::size_t next_ = 0;
};

}  // namespace quarle::app
