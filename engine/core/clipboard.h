#pragma once
// The system clipboard, as the engine's GUIUtility.systemCopyBuffer reaches it: one plain
// text for the whole process, which outlives players the way the phone's clipboard outlives
// the game. Main thread.
//   Clipboard::SetText("QRL-7F3A");   // what a "copy" button puts there
//   std::string pasted = Clipboard::Text();

#include <string>

namespace quarle::engine {

class Clipboard {
 public:
  static void SetText(std::string text);
  // "" until something is copied.
  static const std::string& Text();
};

}  // namespace quarle::engine
