#pragma once
// Maps the part of a request path after "/res/" to a file of the served folder, so that no
// request ever reads outside it: parent and current folder segments, empty segments (an
// absolute path), backslashes and control bytes are refused outright, and a symbolic link that
// leads out of the folder counts as a missing file. The path arrives percent-decoded, so an
// encoded "%2e%2e" is refused like "..".
//
//   ResolvedPath found = ResolveResourcePath(canonicalRoot, "ui/a.brund3d");
//   if (found.verdict == PathVerdict::Found) Send(found.file);

#include <filesystem>
#include <string>
#include <string_view>

namespace quarle::tools {

enum class PathVerdict {
  Found,      // `file` is a regular file inside the root
  Malformed,  // the path is not one a client may ask for (answered 400)
  Missing,    // no such file inside the root (answered 404)
};

struct ResolvedPath {
  PathVerdict verdict = PathVerdict::Missing;
  // Found: canonical, free of symbolic links.
  std::filesystem::path file;
  // Malformed: why, for the answer's body.
  std::string reason;
};

// `root` must be canonical (std::filesystem::canonical).
ResolvedPath ResolveResourcePath(const std::filesystem::path& root, std::string_view relative);

}  // namespace quarle::tools
