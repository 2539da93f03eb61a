/*
 * Builds a game's C# sources into a hot-fix assembly with an external compiler, and offers that as
 * a subcommand. HotFixMain turns arguments into options; BuildHotFix checks them, gathers the
 * sources, compiles into a staging folder through Run and moves the results into place. A failed
 * compile comes back as a result carrying the compiler's output, while missing inputs or a
 * compiler that cannot be started are exceptions, which HotFixMain turns into messages and exit
 * statuses. The output folder is touched only after the input checks have passed.
 */
#include "tools/hotfix_build.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include "engine/clr/clr_domain.h"
#include "tools/command_usage.h"

// POSIX leaves this declaration to the program. It is passed on so that the compiler inherits this
// process's environment.
extern char** environ;

namespace quarle::tools {
namespace {

namespace fs = std::filesystem;

const char* kHelp =
    "usage: quarle hotfix build --source DIR --out DIR [--define SYMBOL]...\n"
    "\n"
    "Compiles every .cs file below DIR (a game's hot-fix project) into OUT/HotFix_Quarle.dll and\n"
    "its symbols OUT/HotFix_Quarle.dll.mdb, against the Quarle.Framework.dll beside this\n"
    "executable. Compiler messages are printed as file(line,col): message. A failed compile\n"
    "leaves the last good assembly in OUT untouched.\n"
    "\n"
    "options:\n"
    "  --source DIR      the hot-fix project's folder\n"
    "  --out DIR         where the assembly and its symbols go (created when missing)\n"
    "  --define SYMBOL   a conditional compilation symbol; may be repeated\n"
    "  --framework DIR   the folder of Quarle.Framework.dll (default: this executable's folder)\n"
    "  --help            show this text\n"
    "\n"
    "exit status: 0 built, 1 the compile failed, 2 a usage error\n";

// The project's sources in a fixed order (so a build is repeatable); build output folders of
// an IDE are not sources.
std::vector<fs::path> Sources(const fs::path& dir) {
  std::vector<fs::path> sources;
  for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it) {
    const std::string name = it->path().filename().string();
    if (it->is_directory() && (name == "obj" || name == "bin" || name.starts_with("."))) {
      // Keeps the iterator from entering the folder; `continue` alone would only pass over its
      // entry. The starting folder is never tested, so a project may itself be called bin.
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file() && it->path().extension() == ".cs") sources.push_back(it->path());
  }
  std::sort(sources.begin(), sources.end());
  return sources;
}

// Runs the compiler without a shell (paths with spaces or quotes stay one argument) and keeps
// what it printed on both streams.
int Run(const std::vector<std::string>& args, std::string& output) {
  int pipeFds[2];
  // Close-on-exec keeps the original pipe ends out of the compiler. The copies made for its stdout
  // and stderr do not inherit the flag and stay open.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("cannot create a pipe for the compiler");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end has to go before reading starts, or the read loop would never see the
  // end of the output.
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    throw std::runtime_error("cannot run the C# compiler '" + args[0] + "' (install mono-mcs)");
  }
  char buffer[4096];
  // Everything is read before the wait below: a compiler with more to print than the pipe holds
  // would otherwise block, and so would the wait.
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    output.append(buffer, static_cast<std::size_t>(n));
  }
  close(pipeFds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // An exit status is returned as it is; death by a signal gives 128 plus its number, so signal 9
  // yields 137 and counts as a failure.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

HotFixBuildResult BuildHotFix(const HotFixBuildOptions& options) {
  // "A;B" is refused, so one --define stays one symbol. The exception type matters: HotFixMain
  // reports invalid_argument as a usage error with status 2, the runtime errors below with status
  // 1.
  for (const std::string& d : options.defines)
    if (d.empty() || !std::all_of(d.begin(), d.end(), [](char c) {
          return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
        }))
      throw std::invalid_argument("--define " + d + ": a symbol is letters, digits and _");
  if (!fs::is_directory(options.source))
    throw std::runtime_error("no hot-fix project at " + options.source.string());
  const fs::path frameworkDir =
      options.framework.empty() ? engine::ClrDomain::ExecutableDir() : options.framework;
  const fs::path framework = frameworkDir / "Quarle.Framework.dll";
  if (!fs::is_regular_file(framework))
    throw std::runtime_error("no Quarle.Framework.dll in " + frameworkDir.string());
  std::vector<fs::path> sources = Sources(options.source);
  if (sources.empty()) throw std::runtime_error("no .cs files below " + options.source.string());
  // The framework's side sources ship beside its assembly; a project that carries its own
  // copy of one keeps its own.
  for (const char* side : {"CTaskMethodBuilder.cs"}) {
    // Only the file name is compared, so the project's copy may sit in any subfolder. Compiling
    // both would define the same types twice.
    const bool own =
        std::any_of(sources.begin(), sources.end(), [&](const fs::path& p) { return p.filename() == side; });
    if (!own) {
      if (!fs::is_regular_file(frameworkDir / side))
        throw std::runtime_error("no " + std::string(side) + " beside " + framework.string());
      sources.push_back(frameworkDir / side);
    }
  }

  fs::create_directories(options.out);
  const std::string name = kHotFixAssemblyName;
  const fs::path target = options.out / (name + ".dll");
  // Compiled into a folder beside the target (the file name gives the assembly its name), then
  // renamed over it: a failed build keeps the last good assembly, and a reader never sees a
  // half-written one.
  const fs::path stage = options.out / (".building-" + std::to_string(getpid()));
  // The process id keeps two builds into the same folder apart. The leading dot makes Sources()
  // skip the stage if OUT lies inside the project.
  fs::create_directories(stage);
  const fs::path staged = stage / (name + ".dll");
  // QUARLE_MCS names another compiler, and an empty value counts as unset. It becomes the program
  // name as a whole, so it cannot carry options.
  const char* mcs = std::getenv("QUARLE_MCS");
  std::vector<std::string> args = {mcs != nullptr && *mcs != '\0' ? mcs : "mcs",
                                   "-nologo",
                                   "-target:library",
                                   "-debug",
                                   "-out:" + staged.string(),
                                   "-r:" + framework.string()};
  for (const std::string& d : options.defines) args.push_back("-define:" + d);
  for (const fs::path& s : sources) args.push_back(s.string());

  HotFixBuildResult result;
  const int status = Run(args, result.output);
  std::error_code ignored;
  fs::path stagedMdb = staged;
  stagedMdb += ".mdb";
  // A compiler that reports success but leaves no assembly counts as failed too. The cleanup
  // ignores its own errors, so the compiler's output still reaches the caller.
  if (status != 0 || !fs::is_regular_file(staged)) {
    fs::remove_all(stage, ignored);
    return result;
  }
  fs::path targetMdb = target;
  targetMdb += ".mdb";
  // The symbols move first, so whoever sees the new assembly finds its symbols already in place.
  fs::rename(stagedMdb, targetMdb);
  fs::rename(staged, target);
  fs::remove_all(stage, ignored);
  result.ok = true;
  result.assembly = target;
  return result;
}

int HotFixMain(int argc, char** argv) {
  const auto usage = [](const std::string& message) { return UsageError("hotfix", message, kHelp); };
  if (argc >= 1 && (std::string(argv[0]) == "--help" || std::string(argv[0]) == "-h")) {
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (argc < 1 || std::string(argv[0]) != "build")
    return usage(argc < 1 ? "give a command: build" : "unknown command '" + std::string(argv[0]) + "'");
  HotFixBuildOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kHelp, stdout);
      return 0;
    }
    if (arg != "--source" && arg != "--out" && arg != "--define" && arg != "--framework")
      return usage(arg.starts_with("--") ? "unknown option: " + arg : "unexpected argument '" + arg + "'");
    if (i + 1 >= argc) return usage(arg + " needs a value");
    // Steps over the value, so it is never taken for an option. A repeated --source, --out or
    // --framework replaces the earlier one, while each --define is added.
    const std::string value = argv[++i];
    if (arg == "--source") options.source = value;
    if (arg == "--out") options.out = value;
    if (arg == "--define") options.defines.push_back(value);
    if (arg == "--framework") options.framework = value;
  }
  if (options.source.empty() || options.out.empty()) return usage("--source and --out are required");
  try {
    const HotFixBuildResult result = BuildHotFix(options);
    std::fputs(result.output.c_str(), result.ok ? stdout : stderr);
    if (!result.ok) {
      std::fprintf(stderr, "quarle hotfix build: the compile failed; %s is unchanged\n",
                   options.out.string().c_str());
      return 1;
    }
    std::printf("built %s\n", result.assembly.string().c_str());
    return 0;
  } catch (const std::invalid_argument& e) {
    // invalid_argument is itself a std::exception, so this handler has to stand before the general
    // one, which would otherwise turn a usage error into status 1.
    return usage(e.what());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quarle hotfix build: %s\n", e.what());
    return 1;
  }
}

}  // namespace quarle::tools
