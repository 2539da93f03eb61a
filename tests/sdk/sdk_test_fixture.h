#pragma once
// A player with a fresh simulated device, a log capture, and a stand-in hot-fix host that
// records every callback the SDK bridge makes. The SDK bridges start as in a new process.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/android/simulated_device.h"
#include "engine/core/clipboard.h"
#include "engine/core/player.h"
#include "engine/log/engine_log.h"
#include "sdk/csj_sdk_mgr.h"
#include "sdk/hot_fix_callback.h"
#include "sdk/orvane_sdk.h"
#include "sdk/sdk_manager.h"
#include "sdk/tap_tap_sdk_mgr.h"
#include "shell/app_setting.h"
#include "shell/clog.h"
#include "shell/edition_seam.h"

namespace quarle::testing {

struct HotFixCall {
  std::string name;
  std::vector<std::string> args;
  bool operator==(const HotFixCall&) const = default;
};

inline void PrintTo(const HotFixCall& call, std::ostream* out) {
  *out << call.name << "(";
  for (std::size_t i = 0; i < call.args.size(); ++i) *out << (i ? ", " : "") << '"' << call.args[i] << '"';
  *out << ")";
}

class SdkTest : public ::testing::Test {
 protected:
  SdkTest() {
    engine::EngineLog::SetConsole(false);
    engine::SimulatedDevice::Reset();
    ResetBridges();
    AppSetting::ResetForTests();
    CLog::isShowLog = true;
    testing_seams::ReplaceHotFixHost([this](const std::string& name, const std::vector<std::string>& args) {
      calls.push_back({name, args});
    });
  }
  ~SdkTest() override {
    testing_seams::ReplaceHotFixHost(nullptr);
    testing_seams::OverridePlatformType(std::nullopt);
    AppSetting::ResetForTests();
    ResetBridges();
  }

  static void ResetBridges() {
    SDKManager::ResetForTests();
    CSJSdkMgr::ResetForTests();
    TapTapSdkMgr::ResetForTests();
    OrvaneSDK::ResetForTests();
    engine::Clipboard::SetText("");
  }

  // Steps `frames` frames, in which the device's answers and the reports they lead to arrive.
  void Frames(int frames) {
    for (int i = 0; i < frames; ++i) player.Step(0.02f);
  }

  // Lines of one severity that contain `fragment`.
  int Count(engine::LogType type, std::string_view fragment) const {
    int n = 0;
    for (const auto& line : log.Lines(type)) n += line.find(fragment) != std::string::npos;
    return n;
  }

  // Every line so far, for the message of a failed expectation.
  std::string AllLines() const {
    std::string text;
    for (const auto& e : log.Entries())
      text += std::string(engine::LogTypeName(e.type)) + ": " + e.text + "\n";
    return text;
  }

  engine::Player player;
  engine::LogCapture log;
  std::vector<HotFixCall> calls;
};

}  // namespace quarle::testing
