/*
 * Gives tests a temporary folder, whole-file reading and the locations of the build and source
 * trees. TempDir creates two nested folders, Write fills the inner one, and destruction removes
 * the outer one with its contents. The location functions prefer an environment variable to the
 * path compiled in.
 */
#include "tests/support/test_support.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace quarle::testing {

TempDir::TempDir(const std::string& leaf) {
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate = std::filesystem::temp_directory_path() / ("quarle-test-" + std::to_string(rd()));
    // False when the folder already exists, so a name in use leads to another random number
    // instead of a shared folder.
    if (std::filesystem::create_directory(candidate)) {
      // The folder a test sees sits inside a parent of its own, so a fixture that writes
      // "../x" (a path escaping its root, on purpose) still writes nothing shared.
      parent_ = candidate;
      path_ = candidate / leaf;
      std::filesystem::create_directory(path_);
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(parent_, ec);
}

std::filesystem::path TempDir::Write(const std::string& relative, const std::string& content) const {
  auto path = path_ / relative;
  std::filesystem::create_directories(path.parent_path());
  // The stream closes on return, so the caller finds the content written out.
  std::ofstream out(path, std::ios::binary);
  out << content;
  return path;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::filesystem::path BuildDir() {
  const char* dir = std::getenv("QUARLE_BUILD_DIR");
  return dir != nullptr ? std::filesystem::path(dir) : std::filesystem::path(QUARLE_DEFAULT_BUILD_DIR);
}

std::filesystem::path SourceDir() {
  const char* dir = std::getenv("QUARLE_SOURCE_DIR");
  return dir != nullptr ? std::filesystem::path(dir) : std::filesystem::path(QUARLE_DEFAULT_SOURCE_DIR);
}

}  // namespace quarle::testing
