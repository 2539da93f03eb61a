/*
 * Makes an Ed25519 key pair in the folder given on the command line and prints the public key as a
 * build setting. KeygenMain settles help and usage first, refuses a folder that holds either file,
 * then writes the private key through WritePrivate before the public one; exceptions on the way
 * become a message on stderr and status 1.
 */
#include "tools/keygen.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/crypto/ed25519.h"
#include "engine/io/file_io.h"
#include "tools/command_usage.h"

namespace quarle::tools {
namespace {

namespace fs = std::filesystem;

const char* kHelp =
    "usage: quarle keygen DIR\n"
    "\n"
    "Makes an Ed25519 key pair for signing resource lists (quarle pack --sign):\n"
    "  DIR/update-signing.pem   the private key, readable by its owner only; keep it outside the\n"
    "                           game folder and the pack output\n"
    "  DIR/update-signing.pub   the public key: give it to the build as\n"
    "                           -DQUARLE_UPDATE_PUBLIC_KEY=<its text>\n"
    "An existing key in DIR is never overwritten.\n";

// Created with owner-only permissions from the start, and only when no such file exists.
void WritePrivate(const fs::path& path, const std::string& pem) {
  // O_EXCL joins the existence test and the creation in one step, so a file that appears after
  // KeygenMain's own check is still refused.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("cannot create " + path.string() + ": " + std::strerror(errno));
  // A short write counts as failure, and fsync must succeed before KeygenMain goes on to the
  // public key.
  const bool written =
      ::write(fd, pem.data(), pem.size()) == static_cast<ssize_t>(pem.size()) && ::fsync(fd) == 0;
  ::close(fd);
  // A partial file left behind would make the next run refuse the folder as holding a key.
  if (!written) {
    fs::remove(path);
    throw std::runtime_error("cannot write " + path.string());
  }
}

}  // namespace

int KeygenMain(int argc, char** argv) {
  if (argc == 1 && (std::string(argv[0]) == "--help" || std::string(argv[0]) == "-h")) {
    std::fputs(kHelp, stdout);
    return 0;
  }
  // With argc 0 the test stops before argv[0] is read.
  if (argc != 1 || std::string(argv[0]).starts_with("--"))
    return UsageError("keygen", argc == 1 ? "unknown option: " + std::string(argv[0]) : "give one folder",
                      kHelp);
  const fs::path dir = argv[0];
  const fs::path privatePath = dir / "update-signing.pem", publicPath = dir / "update-signing.pub";
  try {
    // Either file alone is enough to refuse, since WritePrivate guards only the private one.
    if (fs::exists(privatePath) || fs::exists(publicPath))
      throw std::runtime_error(dir.string() + " holds a key already; remove it first to make a new one");
    fs::create_directories(dir);
    const engine::Ed25519::KeyPair keys = engine::Ed25519::Generate();
    WritePrivate(privatePath, keys.privatePem);
    engine::FileIO::WriteAtomic(publicPath, keys.publicBase64 + "\n");
    std::printf("private key %s\npublic key  %s\n  -DQUARLE_UPDATE_PUBLIC_KEY=%s\n", privatePath.c_str(),
                publicPath.c_str(), keys.publicBase64.c_str());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quarle keygen: %s\n", e.what());
    return 1;
  }
}

}  // namespace quarle::tools
