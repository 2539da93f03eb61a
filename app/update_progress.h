#pragma once
// The launcher's terminal read-out of the resource update: one compact status line (files
// done / total, bytes, speed) that redraws in place on a terminal and prints plain lines
// when the output is not one, and a last line saying what the check decided.
//
//   UpdateProgressLine::Install();   // before the first frame of `quarle play`

namespace quarle::app {

struct UpdateProgressLine {
  static void Install();
};

}  // namespace quarle::app
