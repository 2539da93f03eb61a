#pragma once
// The hot-fix host of the benchmarks that call into the hot-fix suite's C# fixture: a player, the
// task manager and Mgr.ILR with the fixture loaded from a development folder under `work`, on a
// production channel (no symbols, no debugger), in the given execution engine.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/clr/clr_domain.h"
#include "engine/core/player.h"
#include "hotfix/ilr_mgr.h"
#include "shell/app_setting.h"
#include "shell/mgr.h"
#include "tasks/error_text.h"
#include "tasks/tasks.h"

namespace quarle::bench {

struct HotFixHost {
  std::unique_ptr<engine::Player> player;
  ILRMgr* ilr = nullptr;
};

inline HotFixHost& TheHotFixHost() {
  static HotFixHost host;
  return host;
}

// False, with the reason on stderr, when the fixture is missing or does not load.
inline bool LoadHotFixFixture(engine::ClrExecution execution, const std::filesystem::path& work) {
  const std::filesystem::path build = engine::ClrDomain::ExecutableDir() / "..";
  const std::filesystem::path fixture = build / "tests" / "fixtures" / "hotfix" / "HotFix_Quarle.dll";
  if (!std::filesystem::exists(fixture)) {
    std::fprintf(stderr, "missing %s: build the target quarle_hotfix_fixtures first\n", fixture.c_str());
    return false;
  }
  std::filesystem::create_directories(work / "Product" / "ILR");
  std::filesystem::create_directories(work / "bin");
  std::filesystem::copy_file(fixture, work / "Product" / "ILR" / "HotFix_Quarle.dll",
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::current_path(work / "bin");

  engine::PlayerOptions options;
  options.dataDir = (work / "data").string();
  HotFixHost& host = TheHotFixHost();
  host.player = std::make_unique<engine::Player>(options);
  AppSetting::channel = std::make_shared<GameChannel>(GameChannel::Taptap());
  ILRMgr::Execution = execution;
  ILRMgr::FrameworkDir = build / "app";
  Mgr::Task = CTaskMgr::Create();
  host.ilr = ILRMgr::Create();
  Mgr::ILR = host.ilr;
  bool done = false;
  std::string failure = "it did not finish within 5 s";
  Mgr::Task->Run(host.ilr->Initialize(), [&](std::exception_ptr error) {
    done = !error;
    if (error) failure = ErrorText(error);
  });
  // The file is read on the network thread; frames deliver it once it is there.
  for (int frame = 0; frame < 5000 && !done; ++frame) {
    host.player->Step(1.0f / 60);
    usleep(1000);
  }
  if (!done) std::fprintf(stderr, "the fixture did not load: %s\n", failure.c_str());
  return done;
}

}  // namespace quarle::bench
