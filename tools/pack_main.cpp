// The command line of `quarle pack`.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "engine/io/file_io.h"
#include "tools/command_usage.h"
#include "tools/pack.h"
#include "tools/pack_report.h"

namespace quarle::tools {
namespace {

// Printed by --help and also handed to the usage error helper. A new option needs its text here as
// well as its handling in PackMain.
const char* kHelp =
    "usage: quarle pack --source DIR --out DIR [options]\n"
    "\n"
    "Builds the bundles that DIR/bundles.json describes, the manifest bundle and ABFiles.txt\n"
    "into the output folder. The same input always gives the same bytes.\n"
    "\n"
    "options:\n"
    "  --source DIR          the source folder, holding bundles.json\n"
    "  --out DIR             the output folder (a platform folder such as StreamingAssets/Android)\n"
    "  --platform NAME       name of the manifest bundle (default: bundles.json's \"platform\", else "
    "Android)\n"
    "  --form package|remote the form of ABFiles.txt: package (File|MD5|Size, for the game's\n"
    "                        StreamingAssets) or remote (File|MD5|Size|False|Version, for a host);\n"
    "                        default package\n"
    "  --res-version N       the resource version in the list's header (default 1)\n"
    "  --version-data TEXT   the second field of the list's header (default empty)\n"
    "  --file REL=PATH       read the asset file REL of bundles.json from PATH instead (for built\n"
    "                        files such as the hot-fix assembly); may be repeated. An asset\n"
    "                        marked \"built\": true in bundles.json must be given this way\n"
    "  --report FILE         write a JSON report: each bundle's size and dependencies (and, with\n"
    "                        --previous, its change); the same as a table unless --quiet\n"
    "  --previous DIR        an earlier output: report what is new, changed and removed, and the\n"
    "                        bytes a client at that version downloads\n"
    "  --sign KEY.pem        sign ABFiles.txt with this Ed25519 private key (quarle keygen makes\n"
    "                        one): ABFiles.txt.sig goes beside the list; the key must lie outside\n"
    "                        --source and --out\n"
    "  --quiet               print nothing but errors\n"
    "  --help                show this text\n";

int Usage(const std::string& message) { return UsageError("pack", message, kHelp); }

}  // namespace

// Reads the options from left to right, then packs, then reports. The first malformed option ends
// the command before anything is packed. A repeated option replaces its earlier value, except that
// --file collects one entry for each REL.
int PackMain(int argc, char** argv) {
  PackOptions options;
  bool quiet = false;
  // Unset means the option was not given, which decides below whether a report is made and whether
  // it compares.
  std::optional<std::filesystem::path> report, previous;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kHelp, stdout);
      return 0;
    }
    if (arg == "--quiet") {
      quiet = true;
      continue;
    }
    // With a start position of 0, rfind can match only at the beginning, so this is a prefix test.
    // The short form -h has been handled above.
    if (arg.rfind("--", 0) != 0) return Usage("unexpected argument '" + arg + "'");
    // Options that take a value. Each one needs a branch in the chain below: the final else
    // belongs to --previous, so a name added only here would set that path.
    static const char* const kValued[] = {"--source",      "--out",          "--platform", "--form",
                                          "--res-version", "--version-data", "--file",     "--report",
                                          "--previous",    "--sign"};
    if (std::find(std::begin(kValued), std::end(kValued), arg) == std::end(kValued))
      return Usage("unknown option '" + arg + "'");
    if (i + 1 >= argc) return Usage(arg + " needs a value");
    // Takes the next argument as it stands and moves past it, so a value may itself begin with
    // dashes.
    const std::string value = argv[++i];
    if (arg == "--source") {
      options.source = value;
    } else if (arg == "--out") {
      options.out = value;
    } else if (arg == "--platform") {
      options.platform = value;
    } else if (arg == "--form") {
      if (value == "package")
        options.form = ResourceListForm::Package;
      else if (value == "remote")
        options.form = ResourceListForm::Remote;
      else
        return Usage("--form is package or remote, not '" + value + "'");
    } else if (arg == "--res-version") {
      // Receives how many characters stoi used, since stoi stops quietly at the first character
      // that does not fit: "12a" gives 12 with 2 of 3 characters used and is refused.
      std::size_t used = 0;
      try {
        options.resVersion = std::stoi(value, &used);
      } catch (const std::exception&) {
        used = 0;
      }
      // An empty value leaves used at 0, which equals its size, so it needs the separate test.
      if (used != value.size() || value.empty())
        return Usage("--res-version needs a whole number, not '" + value + "'");
    } else if (arg == "--version-data") {
      options.versionData = value;
    } else if (arg == "--file") {
      // Splits at the first '=', so the path may hold more of them: "a.bytes=out/x=1" reads
      // a.bytes from "out/x=1". Both sides must be non-empty.
      const std::size_t eq = value.find('=');
      if (eq == std::string::npos || eq == 0 || eq + 1 == value.size()) return Usage("--file needs REL=PATH");
      options.files[value.substr(0, eq)] = value.substr(eq + 1);
    } else if (arg == "--sign") {
      options.signingKey = value;
    } else if (arg == "--report") {
      report = value;
    } else {
      previous = value;
    }
  }
  if (options.source.empty() || options.out.empty()) return Usage("--source and --out are required");

  // On a terminal one line is rewritten as bundles are done; otherwise one plain line each.
  const bool terminal = isatty(fileno(stdout)) != 0;
  const auto progress = [&](int done, int total, const std::string& name) {
    if (quiet) return;
    if (terminal)
      std::printf("\r\033[K[%d/%d] %s", done, total, name.c_str());
    else
      std::printf("packed %s\n", name.c_str());
    // The terminal form ends without a newline, so without the flush a line-buffered stdout would
    // hold it back.
    std::fflush(stdout);
  };
  try {
    // Stays unset without --previous, and the report then makes no comparison. An earlier folder
    // without a list throws here, before any packing work.
    std::optional<std::vector<ResourceFile>> earlier;
    if (previous) earlier = PackReport::ReadPrevious(*previous);  // before the pack: it may be --out
    const PackResult result = Pack(options, progress);
    if (!quiet) {
      // Clears the last progress line so that the summary does not run into its remains.
      if (terminal) std::printf("\r\033[K");
      std::printf("wrote %zu files and ABFiles.txt to %s\n", result.files.size(),
                  options.out.string().c_str());
    }
    if (report || previous) {
      const PackReport made = PackReport::Of(result, earlier);
      if (!quiet) std::fputs(made.Table().c_str(), stdout);
      // Comes last, so an exception here makes the command return 1 although Pack has already
      // finished.
      if (report) engine::FileIO::WriteAtomic(*report, made.ToJson().dump(2) + "\n");
    }
  } catch (const std::exception& e) {
    // The progress line is still open on a terminal; the newline keeps the error from being
    // written onto its end.
    if (terminal && !quiet) std::printf("\n");
    std::fprintf(stderr, "quarle pack: %s\n", e.what());
    return 1;
  }
  return 0;
}

}  // namespace quarle::tools
