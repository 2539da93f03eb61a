#pragma once
// The pictures a `quarle play` run takes: `--screenshot FILE[@FRAME]` options and the
// script's `screenshot FILE` lines. A picture shows the screen as its frame leaves it (the
// player's frame-end hook), drawn off-screen at the device's screen size and saved as PNG;
// without a frame it is taken when the run ends. The renderer is made at the first picture,
// so a run without pictures never draws.
//
//   Screenshots shots;
//   shots.Add(Screenshots::Parse("start.png@60"));
//   player.onFrameEnd = [&](int frame) { shots.FrameEnded(frame); };
//   player.Run(...);
//   shots.RunEnded(player.frameCount());

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/screen_renderer.h"

namespace quarle::app {

struct ScreenshotRequest {
  std::string file;
  std::optional<int> frame;  // none: when the run ends
};

class Screenshots {
 public:
  // "FILE@FRAME" (frames count from 1) or "FILE". Throws std::invalid_argument for an empty
  // file or frame 0.
  static ScreenshotRequest Parse(const std::string& option);

  void Add(ScreenshotRequest request) { requests_.push_back(std::move(request)); }
  // A picture of the current frame, taken when it ends.
  void TakeAtFrameEnd(std::string file) { now_.push_back(std::move(file)); }

  // Saves the pictures due at `frame`; a picture that cannot be saved is a logged error.
  void FrameEnded(int frame);
  // Saves the pictures that wait for the end, and says which frames never came.
  void RunEnded(int lastFrame);
  // The pictures asked for that were not saved: their frame never came, or drawing or
  // writing failed.
  int notSaved() const { return notSaved_; }

 private:
  void Save(const std::vector<std::string>& files, int frame);

  std::vector<ScreenshotRequest> requests_;
  std::vector<std::string> now_;
  std::unique_ptr<engine::ScreenRenderer> screen_;
  int notSaved_ = 0;
};

}  // namespace quarle::app
