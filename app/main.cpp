// The quarle executable: the launcher's subcommands.

#include <cstdio>
#include <cstring>

#include "app/play_command.h"
#include "engine/core/document.h"
#include "engine/core/local_time_zone.h"
#include "tools/hotfix_build.h"
#include "tools/keygen.h"
#include "tools/pack.h"
#include "tools/serve.h"

namespace {

// Goes to stdout when help is asked for and to stderr after a missing or unknown command. A
// subcommand added to main needs its line here by hand, since nothing ties the two together.
const char* kHelp =
    "usage: quarle <command> [options]\n"
    "\n"
    "commands:\n"
    "  play   run a game folder: update it, start its hot-fix code (headless, or --window)\n"
    "  pack   build bundles, the manifest bundle and ABFiles.txt from a source folder\n"
    "  serve  serve a packed folder and a version reply over http or https, with scripted faults\n"
    "  hotfix build   compile a game's hot-fix C# project against the framework\n"
    "  keygen DIR     make the Ed25519 key pair that signs resource lists (pack --sign)\n"
    "  components     list the component types templates and scenes may use\n"
    "\n"
    "Run 'quarle <command> --help' for the options of a command.\n";

}  // namespace

int main(int argc, char** argv) {
  quarle::engine::LocalTimeZone::Pin();  // before any thread starts
  // argc is tested first, so argv[1] is read only when a command was given.
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "help") == 0) {
    // Asking for help succeeds with status 0; giving no command is a usage error with status 2.
    std::fputs(kHelp, argc < 2 ? stderr : stdout);
    return argc < 2 ? 2 : 0;
  }
  const char* command = argv[1];
  // Each subcommand gets the arguments after its own name: for "quarle play --game g", PlayMain
  // sees argc 2 and argv[0] "--game".
  if (std::strcmp(command, "play") == 0) return quarle::app::PlayMain(argc - 2, argv + 2);
  if (std::strcmp(command, "pack") == 0) return quarle::tools::PackMain(argc - 2, argv + 2);
  if (std::strcmp(command, "serve") == 0) return quarle::tools::ServeMain(argc - 2, argv + 2);
  // The word "build" is not consumed here: HotFixMain receives it as its argv[0].
  if (std::strcmp(command, "hotfix") == 0) return quarle::tools::HotFixMain(argc - 2, argv + 2);
  if (std::strcmp(command, "components") == 0) {
    // The same registry `quarle play` and `quarle pack` use.
    quarle::app::RegisterComponents();
    for (const std::string& name : quarle::engine::ComponentRegistry::Names())
      std::printf("%s\n", name.c_str());
    return 0;
  }
  if (std::strcmp(command, "keygen") == 0) return quarle::tools::KeygenMain(argc - 2, argv + 2);
  std::fprintf(stderr, "quarle: unknown command '%s'\n\n%s", command, kHelp);
  return 2;
}
