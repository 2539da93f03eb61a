#include "app/play_command.h"

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "app/command_line.h"
#include "assets/atlas_loader.h"
#include "assets/sprite_atlas_list.h"
#include "assets/sprite_atlas_souce.h"
#include "engine/android/native_message_script.h"
#include "engine/core/player.h"
#include "engine/log/engine_log.h"
#include "engine/ui/ui_components.h"
#include "hotfix/ilr_mgr.h"
#include "shell/main/main.h"
#include "tasks/routine_manager_behavior.h"
#include "ui/framework_ui_components.h"

namespace quarle::app {
namespace {

const char* kPlayHelp =
    "usage: quarle play --game DIR --data DIR [--editor] [--frames N | --seconds S] [--fps F] [--log FILE]\n"
    "                   [--native-messages FILE] [--jit]\n"
    "\n"
    "Runs the player headless on a game folder: loads its first scene (DIR/Scenes/), runs frames\n"
    "in real time and prints the log.\n"
    "  --game DIR     the game folder (app.json, Scenes/, Resources/, StreamingAssets/)\n"
    "  --data DIR     the persistent data folder (created when missing)\n"
    "  --editor       development mode, as inside the editor\n"
    "  --frames N     stop after N frames\n"
    "  --seconds S    stop after S seconds (default 5 when neither is given)\n"
    "  --fps F        target frame rate (default 30)\n"
    "  --log FILE     also append the log to FILE\n"
    "  --jit          run the hot-fix assembly under the JIT instead of the interpreter\n"
    "  --native-messages FILE\n"
    "                 deliver native SDK messages from FILE, one per line:\n"
    "                   <frame> [<object>.]<handler> [text]     (object defaults to SDKMgr)\n"
    "                   on [<class>.]<method> [<object>.]<handler> [text]\n"
    "                 the second form answers every device call of <method>; # starts a comment\n";

}  // namespace

void RegisterComponents() {
  engine::RegisterUiComponents();
  RegisterFrameworkUiComponents();
  AtlasLoader::Register();
  SpriteAtlasList::Register();
  SpriteAtlasSouce::Register();
  RoutineManagerBehavior::Register();
  Main::Register();
}

int PlayMain(int argc, char** argv) {
  for (int i = 0; i < argc; ++i)
    if (std::string(argv[i]) == "--help") {
      std::fputs(kPlayHelp, stdout);
      return 0;
    }
  try {
    CommandLine cl(argc, argv, {"game", "data", "frames", "seconds", "fps", "log", "native-messages"},
                   {"editor", "jit"});
    if (!cl.Get("game") || !cl.Get("data")) throw std::invalid_argument("--game and --data are required");
    if (cl.Has("frames") && cl.Has("seconds"))
      throw std::invalid_argument("give --frames or --seconds, not both");
    const std::string game = *cl.Get("game");
    if (!std::filesystem::is_directory(game)) throw std::invalid_argument("no game folder at " + game);
    const std::string data = std::filesystem::absolute(*cl.Get("data")).lexically_normal().string();
    std::filesystem::create_directories(data);
    if (auto log = cl.Get("log"); log && !engine::EngineLog::SetFile(*log))
      throw std::invalid_argument("cannot open log file " + *log);

    std::optional<int> frames;
    std::optional<double> seconds;
    if (auto n = cl.GetNumber("frames")) frames = static_cast<int>(*n);
    seconds = cl.GetNumber("seconds");
    if (!frames && !seconds) seconds = 5.0;
    const float fps = static_cast<float>(cl.GetNumber("fps").value_or(30.0));

    // Devices interpret the hot-fix code; the JIT is for development.
    if (cl.Has("jit")) ILRMgr::Execution = engine::ClrExecution::Jit;
    RegisterComponents();
    engine::Player player({.gameDir = game, .dataDir = data, .editor = cl.Has("editor")});
    if (auto script = cl.Get("native-messages"))
      engine::NativeMessageScript::Install(engine::NativeMessageScript::Load(*script));
    player.LoadFirstScene();
    const int run = player.Run(fps, seconds, frames);
    engine::EngineLog::Info("quarle play: " + std::to_string(run) + " frames");
    return 0;
  } catch (const std::invalid_argument& e) {
    std::cerr << "quarle play: " << e.what() << "\n\n" << kPlayHelp;
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "quarle play: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace quarle::app
