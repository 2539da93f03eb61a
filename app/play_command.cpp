/*
 * Runs one game session from the command line and turns its outcome into an exit status. PlayMain
 * checks the options first, then sets process-wide state (network limits, the run key, the server
 * override, the log, the plan mode), and only then builds the player, hooks script, window and
 * pictures into its frame callbacks, loads the first scene and runs the frames. Settings the start
 * reads must be in place before the scene loads. The order of the locals matters too: the
 * callbacks hold references to them, and they are destroyed in reverse.
 */
#include "app/play_command.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/command_line.h"
#include "app/play_script.h"
#include "app/scene_tree.h"
#include "app/screenshots.h"
#include "app/start_report.h"
#include "app/update_progress.h"
#include "app/watch_run.h"
#include "engine/android/java_call_log.h"
#include "engine/android/native_message_script.h"
#include "engine/android/simulated_device.h"
#include "engine/core/player.h"
#include "engine/io/file_io.h"
#include "engine/log/engine_log.h"
#include "engine/net/web_request.h"
#include "engine/net/web_request_system.h"
#include "engine/render/render_window.h"
#include "engine/text/trim.h"
#include "hotfix/ilr_mgr.h"
#include "sdk/log_redaction.h"
#include "shell/app_setting.h"
#include "shell/game_channel.h"
#include "shell/main/game_components.h"
#include "shell/main/main.h"
#include "update/list_signature.h"
#include "update/version_check_mgr.h"

namespace quarle::app {
namespace {

// Shown on stdout for --help and on stderr after a refused command line. The option names are
// repeated in the two lists PlayMain gives CommandLine, which refuses names it does not know, so
// an option has to be added in both places.
const char* kPlayHelp =
    "usage: quarle play --game DIR --data DIR [--editor] [--frames N | --seconds S] [--fps F] [--log FILE]\n"
    "                   [--script FILE] [--server URL] [--trust-ca FILE] [--jit] [--max-delta-time S]\n"
    "                   [--watch SRC]\n"
    "                   [--screenshot FILE[@FRAME]]... [--window] [--tree FRAME]... [--log-level LEVEL]\n"
    "                   [--log-java] [--connect-timeout S] [--stall-timeout S]\n"
    "\n"
    "Runs the player headless on a game folder: loads its first scene (DIR/Scenes/), runs frames\n"
    "in real time and prints the log.\n"
    "  --game DIR     the game folder (app.json, Scenes/, Resources/, StreamingAssets/)\n"
    "  --data DIR     the persistent data folder (created when missing)\n"
    "  --editor       development mode, as inside the editor: bundles and the hot-fix assembly are\n"
    "                 read from ../Product/AssetBundles/ and ../Product/ILR/ beside the working folder\n"
    "  --frames N     stop after N frames\n"
    "  --seconds S    stop after S seconds (default 5 when neither is given, none with --window or\n"
    "                 --watch)\n"
    "  --fps F        target frame rate (default 30)\n"
    "  --max-delta-time S\n"
    "                 the longest step of game time in one frame, in seconds (default 0.333): a\n"
    "                 slower frame advances game time by S only; unscaled time stays real\n"
    "  --log FILE     also append the log to FILE\n"
    "  --plan         ask the version server, compare the lists and log what the update would\n"
    "                 download (\"plan: FILE BYTES bytes (new|changed|header 0|missing locally)\"\n"
    "                 and a total), then exit 0 without downloading: the run uses a copy of --data,\n"
    "                 which is never changed\n"
    "  --log-level debug|info|warning|error\n"
    "                 the least severity the console and --log FILE show (default info: every line;\n"
    "                 debug is the same, the log has nothing below info). On a terminal colour tags\n"
    "                 (<color=#FF8000>...</color>) show as colours; files and pipes get the text as logged\n"
    "  --tree FRAME   print the object hierarchy as frame FRAME ends: each object's path as click\n"
    "                 takes it, inactive ones marked, its components; may be repeated\n"
    "  --jit          run the hot-fix assembly under the JIT instead of the interpreter\n"
    "  --log-java     log every call the game makes through the Java bridge, with its arguments\n"
    "                 (\"quarle play: java <class>.<method>(<arguments>)\"); receipts, tokens and the\n"
    "                 SDK credentials read \"***\"\n"
    "  --screenshot FILE[@FRAME]\n"
    "                 save a PNG picture of the screen (the device's size) as frame FRAME leaves it,\n"
    "                 or as the run ends without @FRAME; frames count from 1; may be repeated\n"
    "  --window       show the screen in a window (scaled to fit the desktop) and play it with the\n"
    "                 mouse: a press, drag and release is a touch; Escape is the back key, the\n"
    "                 arrows move the selection, closing the window quits\n"
    "  --server URL   use this version server instead of the channel's, for this run: an absolute\n"
    "                 http(s) URL ending in \"/\"; a production channel takes https only\n"
    "  --trust-ca FILE  trust the certificate authorities of this PEM file for this run's https\n"
    "                 requests (a local server's own authority); verification stays on\n"
    "  --update-key FILE  check resource lists against this publisher's public key (the .pub file\n"
    "                 quarle keygen makes) instead of the build's: on a production channel a remote\n"
    "                 ABFiles.txt is used only when its ABFiles.txt.sig verifies\n"
    "  --script FILE  play what the device and its user do, one entry a line (frames count from 1):\n"
    "                   <frame> [<object>.]<handler> [text]     a native message (object: SDKMgr)\n"
    "                   on [<class>.]<method>[#<n>] [<object>.]<handler> [text]\n"
    "                                                           answers every device call of <method>,\n"
    "                                                           or with #<n> its n-th call only\n"
    "                   <frame> key down|up <key>               escape (or back), return, space, backspace,\n"
    "                                                           uparrow, downarrow, leftarrow, rightarrow\n"
    "                   <frame> focus lost|gained\n"
    "                   <frame> click <path>                    press and release on the UI object at\n"
    "                                                           <path> (e.g. "
    "UICanvas/UIRoot(Clone)/UITop/Ok)\n"
    "                   <frame> touch down|move|up <x> <y> [<finger>]\n"
    "                                                           a finger (0-9) at screen pixel x, y from\n"
    "                                                           the bottom left; it stays down between\n"
    "                   <frame> screenshot <file>               save a picture as this frame ends\n"
    "                   <frame> tree                            print the object hierarchy (see --tree)\n"
    "                   <frame> quit                            quit after this frame\n"
    "                 # starts a comment; write a message to a handler named key, focus, click,\n"
    "                 touch, screenshot, tree or quit with its object (12 SDKMgr.quit). A bad line stops "
    "the\n"
    "                 run before its first frame with FILE:LINE: reason. A device call the script does\n"
    "                 not answer gets a working phone's answer: logins succeed, purchases go through,\n"
    "                 ads play (samples/demo/scripts/ has examples).\n"
    "  --native-messages FILE\n"
    "                 the same as --script\n"
    "  --connect-timeout S\n"
    "                 a connection (TCP and TLS) not made within S seconds fails the request, which the\n"
    "                 update then retries as any transport error (default 15)\n"
    "  --stall-timeout S\n"
    "                 a transfer that receives less than 1 byte a second for S whole seconds fails the\n"
    "                 same way (default 15)\n"
    "  --watch SRC    a development run (--editor) of the game's source folder SRC: SRC/hotfix/ (the\n"
    "                 hot-fix C# project) is compiled with symbols into ../Product/ILR/ and\n"
    "                 SRC/bundles/ (bundles.json) packed into ../Product/AssetBundles/Android/, then\n"
    "                 SRC is watched: a saved .cs compiles the project again and reloads the game's\n"
    "                 code in the running player (its tasks, tweens and screens go; the start runs\n"
    "                 again from the UI root); a saved bundle file repacks the bundles and reloads the\n"
    "                 changed ones with the code. A compile error is printed and the running code\n"
    "                 stays. Each reload prints one line: \"reloaded HotFix_Quarle in 0.42 s: Main.cs\n"
    "                 (compile ..., pack ..., unload ..., load ..., start ...)\". Ctrl-C or SIGTERM\n"
    "                 ends the run after its frame, as its time would (end pictures are taken)\n"
    "  -h, --help     show this text\n"
    "\n"
    "Exit status, with a closing line unless it is 0:\n"
    "  0  the start completed (the hot-fix entry point ran) and nothing failed\n"
    "  1  something failed: the channel could not be chosen, a start stage ended with an error\n"
    "     (the version check, the asset bundles, the UI root, the hot-fix load), a screenshot was\n"
    "     not saved, or the player itself failed\n"
    "  2  the command line was refused; nothing ran\n"
    "  3  the run ended before the start completed; the closing line says where it stands:\n"
    "     waiting on the dialog \"...\", downloading N of M files, or the stage it was in\n";

// A development run goes on until its time ends, the window closes or the developer stops it
// (Ctrl-C, SIGTERM): then it ends as at its time, pictures taken and the game told it quits.
volatile std::sig_atomic_t endRequested = 0;

// Installs the handler for both signals. It stays installed, so a second Ctrl-C only sets the flag
// again and does not kill the process.
void EndOnSignal() {
  // The empty braces zero the struct, so sa_flags holds no options: the handler is not reset after
  // its first signal, and a blocking system call may return early with EINTR.
  struct sigaction action {};
  // The handler only stores to a volatile sig_atomic_t, because very little else is allowed inside
  // a signal handler. The frame-end callback in PlayMain reads the flag and asks the player to
  // quit.
  action.sa_handler = [](int) { endRequested = 1; };
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

// Sits outside the unnamed namespace because main.cpp calls it too, for the components command.
// PlayMain calls it before it makes the player, so the types are known when the first scene loads.
void RegisterComponents() { RegisterGameComponents(); }

namespace {

// The data folder a plan runs on: a copy of the device's, removed when the run ends.
class PlanCopy {
 public:
  // An empty `from` means the run is not a plan: path_ stays empty and neither the constructor nor
  // the destructor touches the disk.
  explicit PlanCopy(const std::string& from) {
    if (from.empty()) return;
    // The process id keeps plans that run at the same time in separate folders.
    path_ = (std::filesystem::temp_directory_path() / ("quarle-plan-" + std::to_string(::getpid()))).string();
    // A run that was killed may have left a folder under the same process id. It has to go first,
    // because the copy below fails on files that already exist.
    std::filesystem::remove_all(path_);
    // A device without a data folder yet gets an empty one, so the player finds an existing folder
    // either way.
    if (std::filesystem::is_directory(from))
      std::filesystem::copy(from, path_, std::filesystem::copy_options::recursive);
    else
      std::filesystem::create_directories(path_);
  }
  ~PlanCopy() {
    // The error_code overload keeps a failed removal from throwing; an exception leaving a
    // destructor would end the process.
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  // The object owns the folder on disk: with two copies, the first one destroyed would remove the
  // folder under the other.
  PlanCopy(const PlanCopy&) = delete;
  PlanCopy& operator=(const PlanCopy&) = delete;
  const std::string& path() const { return path_; }

 private:
  // Empty when there is no copy, which the destructor takes as nothing to remove.
  std::string path_;
};

}  // namespace

// Returns the exit status. Refused input travels as std::invalid_argument or a script error to the
// handlers at the end and gives 2; other standard exceptions give 1. Locals that the player's
// callbacks use must outlive its last frame, so keep the order of the declarations when adding to
// them.
int PlayMain(int argc, char** argv) {
  // Help is looked for before the options are parsed, so it works without --game and --data and
  // next to options that would be refused.
  for (int i = 0; i < argc; ++i)
    if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
      std::fputs(kPlayHelp, stdout);
      return 0;
    }
  try {
    // argv has no program name or command here, so parsing starts at argv[0]. The first set lists
    // options that take a value, the second those that stand alone.
    CommandLine cl(argc, argv,
                   {"game", "data", "frames", "seconds", "fps", "log", "script", "native-messages", "server",
                    "trust-ca", "screenshot", "tree", "log-level", "max-delta-time", "connect-timeout",
                    "stall-timeout", "update-key", "watch"},
                   {"editor", "jit", "window", "log-java", "plan"});
    // From here on both options are known to be present, which is why they are dereferenced below
    // without another test.
    if (!cl.Get("game") || !cl.Get("data")) throw std::invalid_argument("--game and --data are required");
    if (cl.Has("frames") && cl.Has("seconds"))
      throw std::invalid_argument("give --frames or --seconds, not both");
    if (cl.Has("script") && cl.Has("native-messages"))
      throw std::invalid_argument("give --script or --native-messages, not both");
    const std::string game = *cl.Get("game");
    if (!std::filesystem::is_directory(game)) throw std::invalid_argument("no game folder at " + game);
    if (auto ca = cl.Get("trust-ca")) {
      if (!std::filesystem::is_regular_file(*ca))
        throw std::invalid_argument("no certificate file at " + *ca);
      // The path is made absolute so that it still names the same file if the working folder
      // changes before a request opens it.
      engine::WebRequest::SetTrustedCaFile(std::filesystem::absolute(*ca).string());
    }
    if (auto keyFile = cl.Get("update-key")) {
      // No text means the file could not be read, which is refused as a usage error instead of
      // running with the build's key.
      const auto text = engine::FileIO::ReadText(*keyFile);
      if (!text) throw std::invalid_argument("no public key file at " + *keyFile);
      try {
        // Trimming drops the line break that usually ends a text file, so that only the key itself
        // is passed on.
        ListSignature::SetRunKey(std::string(engine::Trim(*text)));
      } catch (const std::invalid_argument& e) {
        // The key's own error does not say where the key came from. The option and the file name
        // are put in front, and the type is kept so that the outer handler still returns 2.
        throw std::invalid_argument("--update-key " + *keyFile + ": " + e.what());
      }
    }
    // Starts from the limits in force, so an option that is not given leaves its limit as it was.
    engine::WebRequest::Limits limits = engine::WebRequest::GetLimits();
    if (auto connect = cl.GetNumber("connect-timeout")) {
      // The range is tested in the positive and then negated, so a NaN, for which every comparison
      // is false, is refused as well.
      if (!(*connect > 0 && *connect <= 3600))
        throw std::invalid_argument("--connect-timeout takes 0 < S <= 3600");
      // Kept in milliseconds so that fractions of a second count: 2.5 becomes 2500 ms.
      limits.connect = std::chrono::milliseconds(static_cast<long>(*connect * 1000));
    }
    if (auto stall = cl.GetNumber("stall-timeout")) {
      // The range tests come first, so the cast to long only sees values that fit. The last test
      // refuses fractions: 2.5 is cast to 2, which is not equal to 2.5.
      if (!(*stall >= 1 && *stall <= 3600 && *stall == static_cast<long>(*stall)))
        throw std::invalid_argument("--stall-timeout takes whole seconds from 1 to 3600");
      limits.lowSpeedTime = std::chrono::seconds(static_cast<long>(*stall));
    }
    engine::WebRequest::SetLimits(limits);
    const std::optional<std::string> server = cl.Get("server");
    std::optional<int> frames;
    std::optional<double> seconds;
    if (auto n = cl.GetNumber("frames")) frames = static_cast<int>(*n);
    seconds = cl.GetNumber("seconds");
    // A window runs until the person closes it, a watched run until the developer stops it.
    if (!frames && !seconds && !cl.Has("window") && !cl.Has("watch")) seconds = 5.0;
    Screenshots shots;
    // Parsed before anything starts, so a value that Parse refuses with an exception stops the
    // command before the data folder is touched.
    for (const std::string& option : cl.GetAll("screenshot")) shots.Add(Screenshots::Parse(option));
    const float fps = static_cast<float>(cl.GetNumber("fps").value_or(30.0));
    // The default is a third of a second, which the help rounds to 0.333.
    const float maxDelta = static_cast<float>(cl.GetNumber("max-delta-time").value_or(1.0 / 3.0));
    // Refuses zero and negative steps, and NaN through the negated test.
    if (!(maxDelta > 0)) throw std::invalid_argument("--max-delta-time needs a positive number of seconds");
    std::vector<int> trees;
    for (const std::string& frame : cl.GetAll("tree")) {
      int n = 0;
      const auto [end, ec] = std::from_chars(frame.data(), frame.data() + frame.size(), n);
      // The whole text has to be a number: for "5x" parsing stops before the end, for "0" the
      // value is below the first frame, and a number too large for int sets ec.
      if (ec != std::errc() || end != frame.data() + frame.size() || n < 1)
        throw std::invalid_argument("--tree needs a frame number from 1, not '" + frame + "'");
      trees.push_back(n);
    }
    // Stays empty without --log-level, and the logger then keeps the level it has.
    std::optional<engine::LogType> level;
    if (auto text = cl.Get("log-level")) {
      if (*text == "debug" || *text == "info")
        level = engine::LogType::Info;
      else if (*text == "warning")
        level = engine::LogType::Warning;
      else if (*text == "error")
        level = engine::LogType::Error;
      else
        throw std::invalid_argument("--log-level is debug, info, warning or error, not '" + *text + "'");
    }
    std::optional<PlayScript> script;
    // At most one of the two names is present, as checked above, so the choice between them never
    // hides a script. Load reads and parses the whole file now, so a bad line ends the command
    // before the first frame.
    if (auto file = cl.Get("script") ? cl.Get("script") : cl.Get("native-messages"))
      script = PlayScript::Load(*file);

    // Every option is checked by now: only a run that will start touches the data folder.
    const std::string data = std::filesystem::absolute(*cl.Get("data")).lexically_normal().string();
    // The path is absolute and free of "." and ".." parts by now: "/srv/a/../data" reads
    // "/srv/data". A folder that does not exist yet is accepted.
    if (std::filesystem::exists(data) && !std::filesystem::is_directory(data))
      throw std::invalid_argument("--data " + data + " is not a folder");
    // A plan runs on a copy of the data folder, so that nothing the start writes reaches it.
    const bool plan = cl.Has("plan");
    // Declared before the player, so the copy is removed only after the player is destroyed and no
    // longer uses the folder.
    PlanCopy planCopy(plan ? data : std::string());
    // Skipped for a plan, so that planning on a missing data folder does not create it.
    if (!plan) std::filesystem::create_directories(data);
    const std::string runData = plan ? planCopy.path() : data;
    // Static state that the update reads, so it is set before the first scene can start a version
    // check.
    VersionCheckMgr::planOnly = plan;
    // The file is opened before the player exists, so the log of the start is in it from the
    // beginning.
    if (auto log = cl.Get("log"); log && !engine::EngineLog::SetFile(*log))
      throw std::invalid_argument("cannot open log file " + *log);
    // Only recorded here. Whether the channel accepts the server is known once the first scene has
    // loaded, and that is checked after LoadFirstScene.
    if (server) AppSetting::OverrideHttpServer(*server);
    if (level) engine::EngineLog::SetLevel(*level);

    // The development loop: built from the sources before the player reads them.
    std::unique_ptr<WatchRun> watch;
    // Declared before the player and so destroyed after it. The pointer stays null without
    // --watch, and the tests on it below rely on that.
    if (auto source = cl.Get("watch")) {
      watch = std::make_unique<WatchRun>(*source);
      watch->Prepare();
    }

    // Devices interpret the hot-fix code; the JIT is for development.
    if (cl.Has("jit")) ILRMgr::Execution = engine::ClrExecution::Jit;
    RegisterComponents();
    // The device the player holds: its store, ad networks and logins answer.
    engine::SimulatedDevice::SetWorkingPhone(true);
    if (cl.Has("log-java"))
      engine::JavaCallLog::onCall = [](const engine::JavaCall& call) {
        // The call passes through LoggableJavaCall first, so that secrets among its arguments do
        // not reach the log.
        engine::EngineLog::Info("quarle play: java " + LoggableJavaCall(call));
      };
    // The script is declared before the player, which calls into it every frame.
    engine::Player player({.gameDir = game,
                           .dataDir = runData,
                           .editor = cl.Has("editor") || watch != nullptr,
                           .maximumDeltaTime = maxDelta});
    if (script) {
      // A scripted picture is handed to the same Screenshots object as the --screenshot option, so
      // both kinds count in the final report.
      script->onScreenshot = [&shots](const std::string& shot) { shots.TakeAtFrameEnd(shot); };
      // Sets the player's onFrameInput, so it has to come before the window wraps that callback
      // below.
      script->Start(player);
    }
    // Stays null without --window. The frame callbacks capture the pointer by reference, so it
    // must stay in scope until Run returns.
    std::unique_ptr<engine::RenderWindow> window;
    if (cl.Has("window")) {
      try {
        window = engine::RenderWindow::Open("Quarle - " + game, player.device().screenWidth,
                                            player.device().screenHeight);
      } catch (const std::runtime_error& e) {
        // A window that cannot be opened is a failure of the machine and not of the command line:
        // status 1, and no help text.
        std::cerr << "quarle play: " << e.what() << "\n";
        return 1;
      }
      // The window's input joins the script's, after it.
      player.onFrameInput = [scripted = std::move(player.onFrameInput), &window, &player](int frame) {
        if (scripted) scripted(frame);
        window->PumpInput(player);
      };
    }
    // Other runs do not install these handlers.
    if (watch) EndOnSignal();
    // Runs after each frame. The signal flag is looked at here, so a run stopped by Ctrl-C still
    // finishes the frame it is in and has its pictures taken. A frame number given twice to --tree
    // prints once, since the list is only searched for a match.
    player.onFrameEnd = [&shots, &window, &trees, &player](int frame) {
      shots.FrameEnded(frame);
      if (endRequested) player.Quit();
      if (std::find(trees.begin(), trees.end(), frame) != trees.end())
        engine::EngineLog::Info("scene tree at the end of frame " + std::to_string(frame) + ":\n" +
                                SceneTree(player.scene()));
      if (window) window->Present();
    };
    // Must follow all the settings above: the start-up component runs in here, applies the server
    // override and chooses the channel.
    player.LoadFirstScene();
    // The start-up component applied the server in its creation step, or refused it there
    // (and chose no channel): a refused server is a usage error of this command.
    if (server && !AppSetting::channel) {
      std::shared_ptr<GameChannel> named;
      try {
        // The channel is loaded again only to ask why none was chosen. If this yields no refusal,
        // the run goes on and ReportStart describes where the start ended.
        named = GameChannel::LoadChannel({});
      } catch (const std::runtime_error&) {
        // No preset: the creation step logged it, and the start goes no further.
      }
      if (std::string refusal = named ? AppSetting::HttpServerOverrideRefusal(*named) : std::string();
          !refusal.empty()) {
        std::cerr << "quarle play: " << refusal << "\n";
        return 2;
      }
    }
    UpdateProgressLine::Install();
    WatchUpdateProgress();
    // The run may end with transfers in flight: the network stops with it, before exit.
    struct NetworkStop {
      // As the last local declared, networkStop is destroyed first, on a normal return as well as
      // on an exception, so the transfers stop while the player, the window and the script still
      // exist.
      ~NetworkStop() { engine::WebRequestSystem::Stop(); }
    } networkStop;
    if (watch) watch->Start();
    // Both limits may be empty, as with --window alone; the run then lasts until something calls
    // Quit. The result is the number of frames run.
    const int run = player.Run(fps, seconds, frames);
    // Takes the pictures meant for the end of the run, so it must come before notSaved() is read
    // for the report.
    shots.RunEnded(player.frameCount());
    engine::EngineLog::Info("quarle play: " + std::to_string(run) + " frames");
    const StartReport report = ReportStart(shots.notSaved());
    // The report is logged even for a plan, but once the plan itself was logged the command
    // returns 0 whatever the report says.
    if (report.status == kStatusFailed) engine::EngineLog::Error(report.line);
    if (report.status == kStatusNotStarted) engine::EngineLog::Warning(report.line);
    // A game that quit with a status of its own says so when the start has nothing to report.
    if (plan && VersionCheckMgr::planLogged) return 0;
    // A problem with the start takes precedence over the game's own exit status.
    return report.status != 0 ? report.status : player.exitStatus();
  } catch (const std::invalid_argument& e) {
    // This handler has to stand before the one for std::exception, which would also match and
    // return 1. The help follows the message because the options themselves were wrong.
    std::cerr << "quarle play: " << e.what() << "\n\n" << kPlayHelp;
    return 2;
  } catch (const engine::NativeMessageScriptError& e) {
    // The message already names the script and its line, so the long help is left out.
    std::cerr << "quarle play: " << e.what() << "\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "quarle play: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace quarle::app
