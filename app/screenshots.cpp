/*
 * Collects picture requests and serves them at two moments: FrameEnded takes those bound to the
 * current frame, RunEnded those without one. Both pass their file names to Save, which draws once
 * and writes that image to each file. FrameEnded has to be called for every frame, since RunEnded
 * takes requests for frames up to the last one as served. Failures in Save are logged and added to
 * notSaved_ instead of being thrown.
 */
#include "app/screenshots.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <stdexcept>

#include "engine/core/time.h"
#include "engine/log/engine_log.h"

namespace quarle::app {

ScreenshotRequest Screenshots::Parse(const std::string& option) {
  ScreenshotRequest request{option, std::nullopt};
  // A file name may hold '@' itself: only digits after the last one make a frame.
  const auto at = option.rfind('@');
  if (at != std::string::npos && at + 1 < option.size() &&
      std::all_of(option.begin() + static_cast<long>(at) + 1, option.end(),
                  [](char c) { return c >= '0' && c <= '9'; })) {
    int frame = 0;
    const auto [end, ec] = std::from_chars(option.data() + at + 1, option.data() + option.size(), frame);
    // Only digits get here, so ec reports a number too large for int; 0 parses and is caught by
    // frame < 1.
    if (ec != std::errc() || end != option.data() + option.size() || frame < 1)
      throw std::invalid_argument("--screenshot " + option + ": frames count from 1");
    request.file = option.substr(0, at);
    request.frame = frame;
  }
  // Tested after the split, so "@60" is refused as well as an empty option.
  if (request.file.empty()) throw std::invalid_argument("--screenshot needs a file: FILE or FILE@FRAME");
  return request;
}

void Screenshots::FrameEnded(int frame) {
  std::vector<std::string> due = std::move(now_);
  // A moved-from vector has no guaranteed content; clearing it keeps this frame's files from being
  // saved again.
  now_.clear();
  // A request without a frame compares unequal to every number and so waits for RunEnded.
  for (const ScreenshotRequest& r : requests_)
    if (r.frame == frame) due.push_back(r.file);
  if (!due.empty()) Save(due, frame);
}

void Screenshots::RunEnded(int lastFrame) {
  std::vector<std::string> atEnd;
  for (const ScreenshotRequest& r : requests_) {
    if (!r.frame)
      atEnd.push_back(r.file);
    else if (*r.frame > lastFrame) {
      engine::EngineLog::Warning("quarle play: no screenshot " + r.file + ": the run ended at frame " +
                                 std::to_string(lastFrame) + ", before frame " + std::to_string(*r.frame));
      ++notSaved_;
    }
  }
  if (!atEnd.empty()) Save(atEnd, lastFrame);
}

void Screenshots::Save(const std::vector<std::string>& files, int frame) {
  try {
    const int w = engine::Screen::width(), h = engine::Screen::height();
    // The renderer is kept between pictures and made anew only when the screen size has changed.
    if (!screen_ || screen_->width() != w || screen_->height() != h)
      screen_ = engine::ScreenRenderer::Offscreen(w, h);
    screen_->Render();
  } catch (const std::exception& e) {
    engine::EngineLog::Error(std::string("quarle play: no screenshot of frame ") + std::to_string(frame) +
                             ": " + e.what());
    // Without a drawn frame no file can be written, so the whole batch counts.
    notSaved_ += static_cast<int>(files.size());
    return;
  }
  for (const std::string& file : files) {
    try {
      screen_->SavePng(file);
      engine::EngineLog::Info("quarle play: screenshot of frame " + std::to_string(frame) + " saved to " +
                              std::filesystem::absolute(file).lexically_normal().string());
    } catch (const std::exception& e) {
      engine::EngineLog::Error("quarle play: screenshot " + file + " not saved: " + e.what());
      ++notSaved_;
    }
  }
}

}  // namespace quarle::app
